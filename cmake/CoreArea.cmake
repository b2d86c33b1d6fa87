# keyvane_add_area(<name> [DEPS <area targets>...])
# One static library per folder of src/ (kv_<name>), built from every .cpp below it. Areas are split so
# that a layer can be built and tested on its own; keyvane_core gathers them all.
function(keyvane_add_area name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(NOT sources)
    set(sources "${PROJECT_SOURCE_DIR}/cmake/empty_area.cpp")
  endif()
  add_library(kv_${name} STATIC ${sources})
  target_include_directories(kv_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(kv_${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
  add_dependencies(kv_${name} keyvane_no_qt_check)
endfunction()

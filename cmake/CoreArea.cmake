# keyvane_add_area(<name> [DEPS <area targets>...] [SYSTEM_LIBS <libraries>...])
# One static library per folder of src/ (kv_<name>), built from every .cpp below it. Areas are split so
# that a layer can be built and tested on its own; keyvane_core gathers them all.
#
# An area sees only its own folder and the folders of the areas it names: its include path is a
# folder of links to exactly those, so including a header of a higher layer (session/ from
# keyboard_data/, say) fails to build. Areas it reaches through those areas are visible too, as they
# are below it.
function(keyvane_add_area name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(NOT sources)
    set(sources "${PROJECT_SOURCE_DIR}/cmake/empty_area.cpp")
  endif()

  set(visible "${CMAKE_BINARY_DIR}/layers/${name}")
  file(REMOVE_RECURSE "${visible}")
  file(MAKE_DIRECTORY "${visible}")
  set(areas ${name})
  foreach(dep IN LISTS ARG_DEPS)
    string(REGEX REPLACE "^kv_" "" area "${dep}")
    list(APPEND areas ${area})
  endforeach()
  foreach(area IN LISTS areas)
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${area}" "${visible}/${area}" SYMBOLIC)
  endforeach()

  add_library(kv_${name} STATIC ${sources})
  target_include_directories(kv_${name} PUBLIC "${visible}")
  target_link_libraries(kv_${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_LIBS})
  add_dependencies(kv_${name} keyvane_no_qt_check)
endfunction()

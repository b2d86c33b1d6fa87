# Warnings for every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
# clang has no -Wshadow=local (it would warn about the unknown option on every file).
add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(KEYVANE_WERROR)
  add_compile_options(-Werror)
endif()

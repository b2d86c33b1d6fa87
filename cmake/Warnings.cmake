# Warnings for every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
if(KEYVANE_WERROR)
  add_compile_options(-Werror)
endif()

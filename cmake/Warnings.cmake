# textorra_warnings(<target>): the project's warning set. Whether warnings are errors is the
# target's COMPILE_WARNING_AS_ERROR, set from TEXTORRA_WERROR.
function(textorra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
endfunction()

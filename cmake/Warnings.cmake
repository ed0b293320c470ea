# textorra_warnings(<target>): the project's warning set, errors when TEXTORRA_WERROR is on.
function(textorra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                           $<$<BOOL:${TEXTORRA_WERROR}>:-Werror>)
endfunction()

# Warnings are errors everywhere, for our own targets. Third-party sources (SQLite, GoogleTest)
# get their warnings switched off through jw_third_party().
add_compile_options(-Wall -Wextra -Wpedantic -Werror)

function(jw_third_party target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE -w -Wno-error)
  if(JW_SANITIZE)
    # Not our code: keep it fast and out of the sanitizers' reports.
    target_compile_options(${target} PRIVATE -O2 -fno-sanitize=all)
  endif()
endfunction()

# jw_generate_cloud_options(<output.cpp>)
#
# Turns the cloud project's options file (JOTWELL_CLOUD_OPTIONS_FILE, a JSON object of six texts)
# into a C++ source defining jotwell::cloudProjectOptions(). Every byte of every value is written
# as a hexadecimal escape, so no value can change the generated code.
set(JOTWELL_CLOUD_OPTIONS_FILE ${CMAKE_CURRENT_LIST_DIR}/cloud_options.json
    CACHE FILEPATH "The cloud project's options for this deployment (JSON)")

function(jw_generate_cloud_options output)
  set(file ${JOTWELL_CLOUD_OPTIONS_FILE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "JOTWELL_CLOUD_OPTIONS_FILE: ${file} does not exist")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} json)
  foreach(key apiKey appId messagingSenderId projectId authDomain storageBucket)
    string(JSON type ERROR_VARIABLE error TYPE "${json}" ${key})
    if(error OR NOT type STREQUAL "STRING")
      message(FATAL_ERROR "${file}: \"${key}\" must be a text")
    endif()
    string(JSON value GET "${json}" ${key})
    string(HEX "${value}" hex)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
    set(JW_CLOUD_${key} "\"${escaped}\"")
  endforeach()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/cloud_options.cpp.in ${output} @ONLY)
endfunction()

# jw_add_test(<name> LABEL <label> SOURCES <files...> [LIBS <targets...>] [NATIVE_ONLY] [WINDOWS_ONLY]
#             [NEEDS_DISPLAY] [RUN_WITH <command...>])
#
# One GoogleTest executable per call, registered as one ctest test carrying the area's label.
# In the windows build the test runs through CMAKE_CROSSCOMPILING_EMULATOR (Wine); with
# NEEDS_DISPLAY (tests that open windows) on a private virtual X display (cmake/with-xvfb);
# with RUN_WITH, as the arguments of that command (one that sets up what the test needs).
if(WIN32)
  if(NOT TARGET gtest)
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    foreach(t gtest gtest_main gmock gmock_main)
      jw_third_party(${t})
    endforeach()
  endif()
  set(JW_GTEST_LIBS gmock gtest)
else()
  find_package(GTest REQUIRED)
  set(JW_GTEST_LIBS GTest::gmock GTest::gtest)
endif()

add_library(jw_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/../tests/support/test_main.cpp)
target_link_libraries(jw_test_main PUBLIC ${JW_GTEST_LIBS})
# Parsing the test framework's headers is a large share of every test file's compile time: one
# precompiled header, shared by every test executable of the build.
# The executables reusing it must compile with its flags, so neither adds -fPIC/-fPIE (the
# compiler's own default applies to both).
target_precompile_headers(jw_test_main PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
set_target_properties(jw_test_main PROPERTIES POSITION_INDEPENDENT_CODE OFF)

function(jw_add_test name)
  cmake_parse_arguments(T "NATIVE_ONLY;WINDOWS_ONLY;NEEDS_DISPLAY" "LABEL" "SOURCES;LIBS;RUN_WITH"
                        ${ARGN})
  if(T_NATIVE_ONLY AND WIN32)
    return()
  endif()
  if(T_WINDOWS_ONLY AND NOT WIN32)
    return()
  endif()
  if(NOT T_LABEL)
    message(FATAL_ERROR "jw_add_test(${name}): LABEL is required")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} jw_test_main)
  target_precompile_headers(${name} REUSE_FROM jw_test_main)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  if(T_NEEDS_DISPLAY)
    list(PREPEND T_RUN_WITH ${PROJECT_SOURCE_DIR}/cmake/with-xvfb)
  endif()
  if(T_RUN_WITH)
    add_test(NAME ${name} COMMAND ${T_RUN_WITH} ${CMAKE_CROSSCOMPILING_EMULATOR}
             $<TARGET_FILE:${name}> --gtest_brief=1)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" TIMEOUT 600)
endfunction()

# Checks every fetched artefact against its pinned SHA-256 before anything is built from it.
set(JW_EXTERNAL_DIR ${CMAKE_CURRENT_LIST_DIR}/../external CACHE PATH "Fetched third-party artefacts")
get_filename_component(JW_EXTERNAL_DIR ${JW_EXTERNAL_DIR} ABSOLUTE)

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/artefacts.sha256 jw_artefact_lines REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/artefacts.sha256)
foreach(line IN LISTS jw_artefact_lines)
  separate_arguments(fields UNIX_COMMAND "${line}")
  list(GET fields 0 package)
  list(GET fields 2 expected)
  list(GET fields 3 destination)
  set(path ${JW_EXTERNAL_DIR}/${destination})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "Artefact ${destination} (from ${package}) is missing: run scripts/setup")
  endif()
  file(SHA256 ${path} actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "Artefact ${destination} (from ${package}) fails its checksum: "
                        "expected ${expected}, got ${actual}. Delete it and run scripts/setup.")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
endforeach()

set(JW_SQLITE_DIR ${JW_EXTERNAL_DIR}/sqlite3)
set(JW_MATERIAL_ICONS_DIR ${JW_EXTERNAL_DIR}/material-icons)

add_library(jw_sqlite3 STATIC EXCLUDE_FROM_ALL ${JW_SQLITE_DIR}/sqlite3.c)
target_include_directories(jw_sqlite3 SYSTEM PUBLIC ${JW_SQLITE_DIR})
target_compile_definitions(jw_sqlite3 PRIVATE
  SQLITE_THREADSAFE=1 SQLITE_DQS=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_FOREIGN_KEYS=1
  SQLITE_OMIT_DEPRECATED SQLITE_DEFAULT_MEMSTATUS=0)
jw_third_party(jw_sqlite3)
if(NOT WIN32)
  find_package(Threads REQUIRED)
  target_link_libraries(jw_sqlite3 PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
endif()

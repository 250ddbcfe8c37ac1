# Shared build rules of the deliverables: every library and test program goes through these.

set(MEROVAST_COMMON_DEFINITIONS QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_FOREACH QT_NO_KEYWORDS)

# Sources of a library folder: every .cpp below it except its tests/ folder.
function(merovast_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER found EXCLUDE REGEX "/tests/")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(merovast_target_defaults target)
  target_compile_definitions(${target} PRIVATE ${MEROVAST_COMMON_DEFINITIONS})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # Sources are globbed, and moc's step only reruns when a file it scanned before changes:
  # when the list of sources changes, drop the step's time stamp so a new header is seen.
  get_target_property(sources ${target} SOURCES)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL "${sources}")
    file(WRITE ${list_file} "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# One GoogleTest program per library, registered with CTest. Tests run headless, in
# temporary XDG folders set up by the shared test main; GUI picks the main that makes
# a QApplication.
function(merovast_add_tests name)
  cmake_parse_arguments(ARG "GUI" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources})
  merovast_target_defaults(${name})
  if(ARG_GUI)
    set(main merovast_testmain_gui)
  else()
    set(main merovast_testmain_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${main} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QString>)
  # Test files share most of their headers: compiling them in batches parses those once per
  # batch, which is most of a clean build's time on few cores.
  # Test fixtures sit in anonymous namespaces, which gcc flags once their file is included.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300)
endfunction()

# A second CTest entry running the cases of `filter` in a test program under Xvfb with the
# xcb platform, for what only a real window system shows. Skipped when no X server starts;
# once it runs, MEROVAST_REQUIRE_GL turns a case skipped for want of an OpenGL
# context into a failure.
function(merovast_add_xvfb_test name target filter)
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/run-under-xvfb.sh $<TARGET_FILE:${target}> --gtest_filter=${filter}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8;MEROVAST_SOURCE_DIR=${CMAKE_SOURCE_DIR};MEROVAST_REQUIRE_GL=1"
    RESOURCE_LOCK xvfb SKIP_RETURN_CODE 77 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" TIMEOUT 300)
endfunction()

function(merovast_add_bench name)
  add_executable(${name} ${ARGN})
  merovast_target_defaults(${name})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench AUTOMOC OFF)
endfunction()

# Compiles the program's version into `target` and into its ELF section ".vlversion", where
# platform::readFileVersion finds it in the file (the updater compares installed versions so).
# VERSION defaults to the project's four-part version.
function(merovast_embed_version target)
  cmake_parse_arguments(ARG "" "VERSION" "" ${ARGN})
  if(NOT ARG_VERSION)
    set(tweak ${PROJECT_VERSION_TWEAK})
    if(NOT tweak)
      set(tweak 0)
    endif()
    set(ARG_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${tweak}")
  endif()
  if(NOT ARG_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "merovast_embed_version: ${target} needs a version of four numbers, not '${ARG_VERSION}'")
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_vlversion.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT
    "// Generated: the version of ${target}.\nextern \"C\" __attribute__((used, section(\".vlversion\"))) const char merovast_program_version[] = \"${ARG_VERSION}\";\n")
  target_sources(${target} PRIVATE ${source})
endfunction()

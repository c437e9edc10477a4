# Helpers shared by every library of the tree.
#
# Sources are collected by glob so that adding a file needs no edit here:
#   <dir>/**/*.cpp            library sources (tests/, fuzz/ excluded)
#   <dir>/tests/*Test.cpp     one test program each, run by CTest
#   <dir>/tests/support/*.cpp helpers linked into every test program of <dir>

function(ko_collect_sources out dir)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  list(FILTER _all EXCLUDE REGEX "/(tests|fuzz|build[^/]*)/")
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

# The test programs' own code: unoptimised with KO_TEST_CODE_O0, so a build of the libraries in
# the program's optimised configuration spends its time on the code that ships.
function(ko_test_code_flags target)
  if(KO_TEST_CODE_O0)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# ko_add_tests(<prefix> LIBS <libs...> [PCH <headers...>] [MERGED])
# PCH names headers most test programs of <dir> parse: they are precompiled once, with the
# shared test headers, for every test program of <dir> (same libraries, so the same flags).
# MERGED builds the tests of <dir> into one program, <prefix>_tests, compiled in batches of
# KO_TEST_BATCH files (the headers and the template code they share are compiled once per
# batch, the program linked once). CTest still runs each file's tests as a process of its own,
# <prefix>_<file name>, selected by their suite names; so a suite name belongs to one file,
# and file-scope names (anonymous namespaces included) must be unique among the test files.
# <prefix>_tests_all_selected checks that every test of the program belongs to some file.
# A test file that holds the text KO_UNDER_WINDOW_MANAGER runs on an X server of its own under a
# window manager (tools/test_main/under_window_manager.sh, QT_QPA_PLATFORM=xcb): its focus and
# key tests go through the window system. Such a file is not SPLIT.
# SPLIT names test files (without .cpp) whose tests each run as a process of their own,
# <prefix>_<file name>.<test name>: the long walks through the program, so that each process
# fits the time-out with room to spare on a busy machine. SPLIT_PROPERTIES are set on those
# tests (a resource lock, say). Their names are listed when CTest runs them.
include(GoogleTest)
set(KO_UNDER_WINDOW_MANAGER "${CMAKE_CURRENT_LIST_DIR}/../tools/test_main/under_window_manager.sh")
# ko_add_one_test(<name> <source text> <command...>): offscreen, or under a window manager when
# the source asks for it.
function(ko_add_one_test name text)
  if(text MATCHES "KO_UNDER_WINDOW_MANAGER")
    add_test(NAME ${name} COMMAND "${KO_UNDER_WINDOW_MANAGER}" ${ARGN})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" LABELS window_manager)
  else()
    add_test(NAME ${name} COMMAND ${ARGN})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
function(ko_refuse_split_under_window_manager src text)
  if(text MATCHES "KO_UNDER_WINDOW_MANAGER")
    message(FATAL_ERROR "${src}: a test file run under a window manager cannot be SPLIT")
  endif()
endfunction()
function(ko_split_tests target name filter properties)
  set(_args "")
  if(filter)
    set(_args TEST_FILTER "${filter}")
  endif()
  gtest_discover_tests(${target} ${_args} TEST_PREFIX "${name}." NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" COST 60 ${properties})
endfunction()

function(ko_add_tests prefix)
  cmake_parse_arguments(ARG "MERGED" "" "LIBS;PCH;SPLIT;SPLIT_PROPERTIES" ${ARGN})
  set(_dir "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  file(GLOB _support CONFIGURE_DEPENDS "${_dir}/support/*.cpp" "${_dir}/support/*.h")
  set(_support_lib "")
  if(_support)
    add_library(${prefix}_test_support STATIC ${_support})
    ko_test_code_flags(${prefix}_test_support)
    target_include_directories(${prefix}_test_support PUBLIC "${_dir}")
    target_link_libraries(${prefix}_test_support PUBLIC ${ARG_LIBS} GTest::gmock)
    set(_support_lib ${prefix}_test_support)
  endif()
  set(_pch_owner "")
  if(ARG_PCH AND KO_TEST_PCH AND TARGET ko_test_pch)
    set(_pch_owner ${prefix}_test_pch)
    add_executable(${_pch_owner} "${PROJECT_SOURCE_DIR}/tools/test_main/PchAnchor.cpp")
    target_include_directories(${_pch_owner} PRIVATE "${_dir}")
    target_link_libraries(${_pch_owner} PRIVATE ${_support_lib} ${ARG_LIBS} ko_qt_test_main)
    get_target_property(_shared ko_test_pch PRECOMPILE_HEADERS)
    target_precompile_headers(${_pch_owner} PRIVATE ${_shared} ${ARG_PCH})
    ko_test_code_flags(${_pch_owner})
    set_target_properties(${_pch_owner} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF
      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/pch")
  elseif(TARGET ko_test_pch)
    set(_pch_owner ko_test_pch)
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS "${_dir}/*Test.cpp")
  if(ARG_MERGED)
    ko_add_merged_tests(${prefix} "${_dir}" "${_support_lib}" "${_pch_owner}" "${ARG_LIBS}" "${_tests}"
                        "${ARG_SPLIT}" "${ARG_SPLIT_PROPERTIES}")
    return()
  endif()
  foreach(_src ${_tests})
    get_filename_component(_name "${_src}" NAME_WE)
    set(_exe "${prefix}_${_name}")
    add_executable(${_exe} "${_src}")
    # Most test programs declare no QObject classes of their own: skip moc for them.
    file(READ "${_src}" _text)
    if(NOT _text MATCHES "Q_OBJECT|Q_GADGET")
      set_target_properties(${_exe} PROPERTIES AUTOMOC OFF)
    endif()
    target_include_directories(${_exe} PRIVATE "${_dir}")
    ko_test_code_flags(${_exe})
    target_link_libraries(${_exe} PRIVATE ${_support_lib} ${ARG_LIBS} ko_qt_test_main)
    set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    if(_pch_owner)
      target_precompile_headers(${_exe} REUSE_FROM ${_pch_owner})
    endif()
    if(_name IN_LIST ARG_SPLIT)
      ko_refuse_split_under_window_manager("${_src}" "${_text}")
      ko_split_tests(${_exe} ${_exe} "" "${ARG_SPLIT_PROPERTIES}")
    else()
      ko_add_one_test(${_exe} "${_text}" $<TARGET_FILE:${_exe}>)
    endif()
  endforeach()
endfunction()

function(ko_add_merged_tests prefix dir support_lib pch_owner libs tests split split_properties)
  set(_exe ${prefix}_tests)
  add_executable(${_exe} ${tests})
  target_include_directories(${_exe} PRIVATE "${dir}")
  ko_test_code_flags(${_exe})
  target_link_libraries(${_exe} PRIVATE ${support_lib} ${libs} ko_qt_test_main)
  set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    UNITY_BUILD ${KO_UNITY} UNITY_BUILD_BATCH_SIZE ${KO_TEST_BATCH} AUTOMOC OFF)
  if(pch_owner)
    target_precompile_headers(${_exe} REUSE_FROM ${pch_owner})
  endif()
  set(_all "")
  foreach(_src ${tests})
    get_filename_component(_name "${_src}" NAME_WE)
    file(READ "${_src}" _text)
    if(_text MATCHES "Q_OBJECT|Q_GADGET")
      set_target_properties(${_exe} PROPERTIES AUTOMOC ON)
    endif()
    string(REGEX MATCHALL "(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t\r\n]*[A-Za-z_][A-Za-z0-9_]*"
           _uses "${_text}")
    set(_suites "")
    foreach(_use ${_uses})
      string(REGEX REPLACE "^[A-Z_]+\\([ \t\r\n]*" "" _suite "${_use}")
      list(APPEND _suites ${_suite})
    endforeach()
    list(REMOVE_DUPLICATES _suites)
    if(NOT _suites)
      message(FATAL_ERROR "${_src}: no test suite found")
    endif()
    set(_patterns "")
    foreach(_suite ${_suites})
      get_property(_owner GLOBAL PROPERTY "KO_TEST_SUITE_${prefix}_${_suite}")
      if(_owner AND NOT _owner STREQUAL _src)
        message(FATAL_ERROR "${_src}: test suite ${_suite} is also in ${_owner}; rename one")
      endif()
      set_property(GLOBAL PROPERTY "KO_TEST_SUITE_${prefix}_${_suite}" "${_src}")
      # Plain, parameterised (Prefix/Suite.Name/N) and typed (Suite/N.Name) test names.
      list(APPEND _patterns "${_suite}.*" "${_suite}/*" "*/${_suite}.*" "*/${_suite}/*")
    endforeach()
    string(JOIN ":" _filter ${_patterns})
    list(APPEND _all ${_patterns})
    if(_name IN_LIST split)
      ko_refuse_split_under_window_manager("${_src}" "${_text}")
      ko_split_tests(${_exe} ${prefix}_${_name} "${_filter}" "${split_properties}")
    else()
      ko_add_one_test(${prefix}_${_name} "${_text}" $<TARGET_FILE:${_exe}> "--gtest_filter=${_filter}")
    endif()
  endforeach()
  string(JOIN ":" _all_filter ${_all})
  add_test(NAME ${prefix}_tests_all_selected
           COMMAND ${CMAKE_COMMAND} "-DPROGRAM=$<TARGET_FILE:${_exe}>" "-DFILTER=${_all_filter}"
                   -P "${PROJECT_SOURCE_DIR}/cmake/CheckTestSelection.cmake")
  set_tests_properties(${prefix}_tests_all_selected PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# ko_static_library(<name> <dir>): a static library of the sources under <dir>, or an
# interface target while the folder has none yet. Sets KO_SCOPE for follow-up calls.
macro(ko_static_library name dir)
  ko_collect_sources(_ko_src "${dir}")
  set(_ko_cpp ${_ko_src})
  list(FILTER _ko_cpp INCLUDE REGEX "\\.cpp$")
  if(_ko_cpp)
    add_library(${name} STATIC ${_ko_src})
    set(KO_SCOPE PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(KO_SCOPE INTERFACE)
  endif()
  target_include_directories(${name} ${KO_SCOPE} "${dir}")
endmacro()

# ko_add_fuzzers(<lib>): one libFuzzer program per fuzz/*_fuzz.cpp of the current
# folder, linked against <lib>, written to <build>/fuzz (scripts/test runs them).
function(ko_add_fuzzers lib)
  file(GLOB _fuzzers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*_fuzz.cpp")
  foreach(_src ${_fuzzers})
    get_filename_component(_name "${_src}" NAME_WE)
    add_executable(${_name} "${_src}")
    target_link_libraries(${_name} PRIVATE ${lib})
    target_link_options(${_name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  endforeach()
endfunction()

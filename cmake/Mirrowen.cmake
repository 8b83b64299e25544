# One library target per source folder, its feature sub-folders included. Sources are picked up
# by glob so that a new file needs no edit here; a folder without sources yet becomes an interface target.

# Every target builds without a warning, the tests and benchmarks as the program, so a new one
# fails the build; the dependencies' headers are system headers, never warned about. Off where
# instrumentation makes the compiler warn of code it does not warn of in the plain build
# (scripts/sanitize.sh).
option(MIRROWEN_WERROR "Fail the build on a warning" ON)
set(MIRROWEN_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(MIRROWEN_WERROR)
  list(APPEND MIRROWEN_WARNINGS -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 warns of overlapping copies inside std::string's operator+ that cannot happen (its bug
  # 105329), and only where an optimised build happens to inline them: the same line warns or not
  # as unrelated code in its unity batch changes.
  list(APPEND MIRROWEN_WARNINGS -Wno-restrict)
endif()

# Build speed. Most of the compiler's time goes to the same headers (the JSON library, Qt,
# GoogleTest) parsed and optimised again in every file, so the heavy targets are built in unity
# batches and the tests read those headers precompiled. MIRROWEN_UNITY=OFF builds file by file.
option(MIRROWEN_UNITY "Build the heavy targets in unity batches" ON)
set(MIRROWEN_UNITY_BATCH 24 CACHE STRING "Source files per unity batch")
# The tests are compiled with less optimisation than the program: what they call is the
# program's own code, built with the release flags it ships with.
set(MIRROWEN_TEST_OPTIMISATION -O0 -fPIC -Winvalid-pch)

# A faster linker and a compiler cache when the machine has them; neither is required.
if(NOT DEFINED CACHE{MIRROWEN_LINKER})
  find_program(MIRROWEN_MOLD mold)
  find_program(MIRROWEN_LLD ld.lld)
  if(MIRROWEN_MOLD)
    set(linker mold)
  elseif(MIRROWEN_LLD)
    set(linker lld)
  else()
    set(linker "")
  endif()
  set(MIRROWEN_LINKER "${linker}" CACHE STRING "Linker passed to -fuse-ld (empty: the compiler's default)")
endif()
if(MIRROWEN_LINKER)
  add_link_options(-fuse-ld=${MIRROWEN_LINKER})
endif()
find_program(MIRROWEN_CCACHE ccache)
if(MIRROWEN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${MIRROWEN_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${MIRROWEN_CCACHE})
endif()

function(mirrowen_unity target)
  if(MIRROWEN_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MIRROWEN_UNITY_BATCH})
  endif()
endfunction()

# Runs moc only for a target whose folder declares Qt meta-objects: a moc pass over a folder
# without any still costs a job and an empty source to compile.
function(mirrowen_automoc target)
  file(GLOB_RECURSE files ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(found)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

function(mirrowen_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  # Sub-folders that are targets of their own.
  foreach(dir ${ARG_EXCLUDE_DIRS})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${MIRROWEN_WARNINGS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    mirrowen_unity(${name})
    mirrowen_automoc(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# What every test target shares: warnings, the tests' optimisation, the include roots.
function(mirrowen_test_target name)
  target_compile_options(${name} PRIVATE ${MIRROWEN_WARNINGS} ${MIRROWEN_TEST_OPTIMISATION})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# Time zones far from UTC, either side of it, with daylight saving in one of them.
set(MIRROWEN_TEST_ZONES Karachi NewYork)
set(MIRROWEN_TZ_Karachi Asia/Karachi)
set(MIRROWEN_TZ_NewYork America/New_York)
# A locale that writes numbers with a decimal comma (scripts/setup.sh makes it available).
set(MIRROWEN_TEST_LOCALE es_ES.UTF-8)
set(MIRROWEN_TEST_LOCALE_SUFFIX es)

# One GoogleTest executable per test folder; every TEST becomes its own CTest case.
# ZONES: every case runs once more in each zone of MIRROWEN_TEST_ZONES (suffix _Karachi, ...).
# LOCALE: every case runs once more with LC_ALL=MIRROWEN_TEST_LOCALE (suffix _es).
# ONCE: a GoogleTest filter of the cases that run in the first run only: cases that neither
# reckon days nor read or write numbers, and cost seconds (killing a process at many moments).
function(mirrowen_gtest name)
  cmake_parse_arguments(ARG "ZONES;LOCALE" "ONCE" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  mirrowen_test_target(${name})
  # Qt6::Core for the same macros as the precompiled headers', whether the folder uses Qt or not.
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} mirrowen_testsupport GTest::gtest GTest::gmock mirrowen_gtest_main
    Qt6::Core)
  target_precompile_headers(${name} REUSE_FROM mirrowen_gtest_pch)
  mirrowen_unity(${name})
  mirrowen_automoc(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  set(again "")
  if(ARG_ONCE)
    set(again TEST_FILTER "-${ARG_ONCE}")
  endif()
  if(ARG_ZONES)
    foreach(suffix ${MIRROWEN_TEST_ZONES})
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_SUFFIX _${suffix} ${again}
        PROPERTIES ENVIRONMENT "TZ=${MIRROWEN_TZ_${suffix}}" ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
    endforeach()
  endif()
  if(ARG_LOCALE)
    # One variable per property: gtest_discover_tests splits a property's value at ";".
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_SUFFIX _${MIRROWEN_TEST_LOCALE_SUFFIX} ${again}
      PROPERTIES ENVIRONMENT "LC_ALL=${MIRROWEN_TEST_LOCALE}" ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  endif()
endfunction()

# One Qt Test program for every tst_*.cpp below the folder (each registers its class with
# MIRROWEN_QTEST_MAIN); each file stays a CTest case of its own name, run in its own process.
# ENVIRONMENT: the cases' environment. COMMA: every case once more over a shop that writes
# amounts with a decimal comma (suffix _comma, no screenshots); NOCOMMA: a pattern of the cases
# (file names) that skip it, as pictures are taken once.
# ZONES: the cases (file names) that run once more in each zone of MIRROWEN_TEST_ZONES.
# LOCALE: the folders (below this one; "." for all) whose cases run once more with
# LC_ALL=MIRROWEN_TEST_LOCALE (suffix _es).
function(mirrowen_qttests name)
  cmake_parse_arguments(ARG "COMMA" "NOCOMMA" "LINKS;ENVIRONMENT;ZONES;LOCALE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp)
  mirrowen_test_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} mirrowen_testsupport Qt6::Test)
  # No precompiled header: in unity batches each program reads Qt's headers only a few times,
  # fewer than it would take to pay for building one.
  mirrowen_unity(${name})
  set(base "QT_QPA_PLATFORM=offscreen;MIRROWEN_SHOTS_DIR=${PROJECT_BINARY_DIR}/screenshots")
  foreach(src ${sources})
    get_filename_component(test ${src} NAME_WE)
    file(STRINGS ${src} main REGEX "^MIRROWEN_QTEST_[A-Z_]*MAIN\\(")
    string(REGEX REPLACE "^MIRROWEN_QTEST_[A-Z_]*MAIN\\(([A-Za-z0-9_]+)\\).*" "\\1" class "${main}")
    if(NOT class OR class STREQUAL main)
      message(FATAL_ERROR "${src}: no MIRROWEN_QTEST_MAIN(Class) line")
    endif()
    add_test(NAME ${test} COMMAND ${name} ${class})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${base};${ARG_ENVIRONMENT}")
    set(comma ${ARG_COMMA})
    if(ARG_NOCOMMA AND test MATCHES "${ARG_NOCOMMA}")
      set(comma OFF)
    endif()
    if(comma)
      add_test(NAME ${test}_comma COMMAND ${name} ${class})
      set_tests_properties(${test}_comma PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT};MIRROWEN_TEST_COMMA_SHOP=1")
    endif()
    if(test IN_LIST ARG_ZONES)
      foreach(suffix ${MIRROWEN_TEST_ZONES})
        add_test(NAME ${test}_${suffix} COMMAND ${name} ${class})
        set_tests_properties(${test}_${suffix} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=${MIRROWEN_TZ_${suffix}}")
      endforeach()
    endif()
    foreach(dir ${ARG_LOCALE})
      get_filename_component(root ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ABSOLUTE)
      string(FIND "${src}" "${root}/" at)
      if(at EQUAL 0)
        add_test(NAME ${test}_${MIRROWEN_TEST_LOCALE_SUFFIX} COMMAND ${name} ${class})
        set_tests_properties(${test}_${MIRROWEN_TEST_LOCALE_SUFFIX} PROPERTIES
          ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT};LC_ALL=${MIRROWEN_TEST_LOCALE}")
        break()
      endif()
    endforeach()
  endforeach()
  # Every case carries its program's name as a label, so a run can leave a program out
  # (scripts/sanitize.sh runs the screens only when asked).
  get_property(cases DIRECTORY PROPERTY TESTS)
  set_tests_properties(${cases} PROPERTIES LABELS ${name})
endfunction()

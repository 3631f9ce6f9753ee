# Helpers shared by the subsystem, test and benchmark folders.

# sorvanta_add_subsystem(<name> [DEPENDS <targets>...] [EXCLUDE <base names>...])
# One static library per subsystem from every source file in its folder,
# less the files (.cpp, .h, .ui) of the EXCLUDE base names, which the folder
# builds into a library of its own. Its include directory is its own folder
# only, so a subsystem reaches another one's headers only through the
# libraries it links.
function(sorvanta_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  foreach(_base ${ARG_EXCLUDE})
    list(FILTER _all EXCLUDE REGEX "/${_base}\\.(cpp|h|ui)$")
  endforeach()
  add_library(sv_${name} STATIC ${_all})
  target_include_directories(sv_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(sv_${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# sorvanta_add_sibling(<target> <base names>... DEPENDS <targets>...)
# A second library <target> (sv_<subsystem>_<part>) of the calling subsystem's folder, from the
# files (.cpp, .h, .ui) of the base names that sorvanta_add_subsystem
# excluded: the part of a subsystem that needs more of Qt (widgets, devices)
# than the rest, so that what links only the rest stays free of it. Same
# include directory as the subsystem's.
function(sorvanta_add_sibling name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(_files)
  foreach(_base ${ARG_UNPARSED_ARGUMENTS})
    foreach(_ext cpp h ui)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_base}.${_ext})
        list(APPEND _files ${CMAKE_CURRENT_SOURCE_DIR}/${_base}.${_ext})
      endif()
    endforeach()
  endforeach()
  add_library(${name} STATIC ${_files})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# sorvanta_add_test(<subsystem> LIBS <targets>... [TIMEOUT <s>] [E2E_TIMEOUT <s>] [SOURCES <extra>...]
#                   [SHARDS <n>] [FAST_DEATH])
# One GoogleTest executable per subsystem from every .cpp in tests/<subsystem>,
# registered as one CTest entry labelled with the subsystem (two with death
# tests, see below).
# Tests that run real components in real time (a private sound server, a
# child process recording for seconds) lie in tests/<subsystem>/e2e: they
# become a second executable test_<subsystem>_e2e with the same libraries,
# one entry <subsystem>_e2e labelled e2e, so that the unit entries stay quick.
function(sorvanta_add_test sub)
  # SHARDS: the tests (other than the death tests) run in that many entries
  # <subsystem>_1 .. <subsystem>_<n>, each taking every n-th test (GoogleTest's
  # sharding), so that no entry of a large suite nears its time limit on a
  # slow build or a loaded machine; a new test joins one of them by itself.
  cmake_parse_arguments(ARG "FAST_DEATH" "TIMEOUT;E2E_TIMEOUT;SHARDS" "LIBS;SOURCES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    # The analysis tests take about 20 s alone and 100 s on a machine loaded
    # three times over; a slow CI runner gets that much again before a hang
    # is called one.
    set(ARG_TIMEOUT 600)
  endif()
  if(NOT ARG_E2E_TIMEOUT)
    set(ARG_E2E_TIMEOUT 600)
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
  if(NOT _sources)
    return()
  endif()
  _sorvanta_test_executable(test_${sub} ${sub} ${_sources} ${ARG_SOURCES})
  # Death tests (suites named *DeathTest) start the executable once more for
  # every assertion, about a third of a second of processor time each: they
  # run in an entry of their own, <subsystem>_death, beside the others.
  # FAST_DEATH: no death test of the subsystem starts a thread, so a plain
  # fork serves each assertion.
  set(_death FALSE)
  foreach(_file ${_sources})
    file(STRINGS ${_file} _hits REGEX "^TEST(_F)?\\([A-Za-z0-9_]*DeathTest," LIMIT_COUNT 1)
    if(_hits)
      set(_death TRUE)
    endif()
  endforeach()
  set(_filter)
  if(_death)
    set(_filter --gtest_filter=-*DeathTest.*)
    set(_style)
    if(ARG_FAST_DEATH)
      # Death tests that start no thread: a plain fork for each assertion.
      set(_style --gtest_death_test_style=fast)
    endif()
    add_test(NAME ${sub}_death COMMAND test_${sub} --gtest_filter=*DeathTest.* ${_style})
    set_tests_properties(${sub}_death PROPERTIES LABELS ${sub} TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(ARG_SHARDS)
    foreach(_shard RANGE 1 ${ARG_SHARDS})
      math(EXPR _index "${_shard} - 1")
      add_test(NAME ${sub}_${_shard} COMMAND test_${sub} ${_filter})
      set_tests_properties(${sub}_${_shard} PROPERTIES LABELS ${sub} TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT
                           "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_index}")
    endforeach()
  else()
    add_test(NAME ${sub} COMMAND test_${sub} ${_filter})
    set_tests_properties(${sub} PROPERTIES LABELS ${sub} TIMEOUT ${ARG_TIMEOUT})
  endif()

  file(GLOB _e2e CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/e2e/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/e2e/*.h)
  if(_e2e)
    _sorvanta_test_executable(test_${sub}_e2e ${sub} ${_e2e})
    target_include_directories(test_${sub}_e2e PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/e2e)
    add_test(NAME ${sub}_e2e COMMAND test_${sub}_e2e)
    set_tests_properties(${sub}_e2e PROPERTIES LABELS e2e TIMEOUT ${ARG_E2E_TIMEOUT})
  endif()
endfunction()

# A test executable of tests/<sub> with the shared main, linked with the
# caller's LIBS (read from the calling function's scope).
macro(_sorvanta_test_executable target sub)
  add_executable(${target} ${ARGN})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${sub}
                             ${CMAKE_CURRENT_SOURCE_DIR}/common)
  target_link_libraries(${target} PRIVATE sv_testmain sv_resources ${ARG_LIBS})
  target_compile_definitions(${target} PRIVATE
    SORVANTA_MODULE_DIR="${SORVANTA_TEST_MODULE_DIR}"
    SORVANTA_BUILD_MODULE_DIR="${SORVANTA_MODULE_DIR}"
    SORVANTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SORVANTA_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/tests/testdata"
    SORVANTA_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${sub}/fixtures")
endmacro()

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
  set(_sources ${_all})
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  if(NOT _sources)
    # A subsystem not yet written: a header-only placeholder.
    add_library(sv_${name} INTERFACE)
    target_include_directories(sv_${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(sv_${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(sv_${name} STATIC ${_all})
  target_include_directories(sv_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(sv_${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# sorvanta_add_test(<subsystem> LIBS <targets>... [TIMEOUT <s>] [SOURCES <extra>...])
# One GoogleTest executable per subsystem from every .cpp in tests/<subsystem>,
# registered as one CTest entry labelled with the subsystem.
function(sorvanta_add_test sub)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;SOURCES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    # The analysis tests take about 20 s alone and 100 s on a machine loaded
    # three times over; a slow CI runner gets that much again before a hang
    # is called one.
    set(ARG_TIMEOUT 600)
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
  if(NOT _sources)
    return()
  endif()
  add_executable(test_${sub} ${_sources} ${ARG_SOURCES})
  set_target_properties(test_${sub} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(test_${sub} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${sub}
                             ${CMAKE_CURRENT_SOURCE_DIR}/common)
  target_link_libraries(test_${sub} PRIVATE sv_testmain sv_resources ${ARG_LIBS})
  target_compile_definitions(test_${sub} PRIVATE
    SORVANTA_MODULE_DIR="${SORVANTA_MODULE_DIR}"
    SORVANTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SORVANTA_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/tests/testdata"
    SORVANTA_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${sub}/fixtures")
  add_test(NAME ${sub} COMMAND test_${sub})
  set_tests_properties(${sub} PROPERTIES LABELS ${sub} TIMEOUT ${ARG_TIMEOUT})
endfunction()

# sorvanta_add_pictures(<Generator> RCC <collection> WHAT <text> [ARGS <args>...])
# Pictures drawn at build time by a small Qt program, gui/<Generator>.cpp,
# built as sv_<generator> and run offscreen on the build machine. It writes
# the pictures into <build>/<generator> and a resource collection naming them,
# which rcc compiles into sv_resources as <collection>. ARGS follow the
# program's two arguments (picture folder, collection file). WHAT names the
# pictures in the build's messages. Included by resources/CMakeLists.txt.
function(sorvanta_add_pictures generator)
  cmake_parse_arguments(ARG "" "RCC;WHAT" "ARGS" ${ARGN})
  string(TOLOWER ${generator} _name)
  set(_exe sv_${_name})
  add_executable(${_exe} ${CMAKE_CURRENT_SOURCE_DIR}/gui/${generator}.cpp)
  target_link_libraries(${_exe} PRIVATE Qt5::Gui)
  set_target_properties(${_exe} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)

  # In a sanitizer build the program runs instrumented: Qt's own leaks at
  # exit must not fail the build.
  set(_env QT_QPA_PLATFORM=offscreen)
  if(SORVANTA_ASAN)
    list(APPEND _env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:fast_unwind_on_malloc=0")
  endif()

  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${_name})
  set(_qrc ${CMAKE_CURRENT_BINARY_DIR}/${ARG_RCC}.qrc)
  set(_cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${ARG_RCC}.cpp)
  add_custom_command(
    OUTPUT ${_qrc}
    COMMAND ${CMAKE_COMMAND} -E env ${_env} $<TARGET_FILE:${_exe}> ${_dir} ${_qrc} ${ARG_ARGS}
    DEPENDS ${_exe}
    COMMENT "Drawing ${ARG_WHAT}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${_cpp}
    COMMAND Qt5::rcc -name ${ARG_RCC} -o ${_cpp} ${_qrc}
    DEPENDS ${_qrc}
    COMMENT "Compiling ${ARG_WHAT}"
    VERBATIM)
  set_source_files_properties(${_cpp} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
  target_sources(sv_resources PRIVATE ${_cpp})
endfunction()

# The icons of the sound tool bar, the sound panel and the MIDI sound
# dialogs (prefixes "/gui/icons" and "/include/icons"), drawn at build time
# by a small Qt program into the build tree, with their own resource
# collection compiled into sv_resources. Included by resources/CMakeLists.txt.

add_executable(sv_soundpictures ${CMAKE_CURRENT_SOURCE_DIR}/gui/SoundPictures.cpp)
target_link_libraries(sv_soundpictures PRIVATE Qt5::Gui)
set_target_properties(sv_soundpictures PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)

set(_soundPicEnv QT_QPA_PLATFORM=offscreen)
if(SORVANTA_ASAN)
  list(APPEND _soundPicEnv "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:fast_unwind_on_malloc=0")
endif()

set(_soundPicDir ${CMAKE_CURRENT_BINARY_DIR}/soundpictures)
set(_soundPicQrc ${CMAKE_CURRENT_BINARY_DIR}/gui_sound.qrc)
set(_soundPicCpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_gui_sound.cpp)
add_custom_command(
  OUTPUT ${_soundPicQrc}
  COMMAND ${CMAKE_COMMAND} -E env ${_soundPicEnv}
          $<TARGET_FILE:sv_soundpictures> ${_soundPicDir} ${_soundPicQrc}
  DEPENDS sv_soundpictures
  COMMENT "Drawing the sound controls' icons"
  VERBATIM)
add_custom_command(
  OUTPUT ${_soundPicCpp}
  COMMAND Qt5::rcc -name gui_sound -o ${_soundPicCpp} ${_soundPicQrc}
  DEPENDS ${_soundPicQrc}
  COMMENT "Compiling the sound controls' icons"
  VERBATIM)
set_source_files_properties(${_soundPicCpp} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
target_sources(sv_resources PRIVATE ${_soundPicCpp})

# The sound set-up wizard's pictures and action icons (prefix "/gui"), drawn
# at build time by a small Qt program into the build tree, with their own
# resource collection compiled into sv_resources. Included by
# resources/CMakeLists.txt.

add_executable(sv_wizardpictures ${CMAKE_CURRENT_SOURCE_DIR}/gui/WizardPictures.cpp)
target_link_libraries(sv_wizardpictures PRIVATE Qt5::Gui)
set_target_properties(sv_wizardpictures PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)

set(_wizardPicEnv QT_QPA_PLATFORM=offscreen)
if(SORVANTA_ASAN)
  list(APPEND _wizardPicEnv "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:fast_unwind_on_malloc=0")
endif()

set(_wizardPicDir ${CMAKE_CURRENT_BINARY_DIR}/wizardpictures)
set(_wizardPicQrc ${CMAKE_CURRENT_BINARY_DIR}/gui_wizard.qrc)
set(_wizardPicCpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_gui_wizard.cpp)
add_custom_command(
  OUTPUT ${_wizardPicQrc}
  COMMAND ${CMAKE_COMMAND} -E env ${_wizardPicEnv}
          $<TARGET_FILE:sv_wizardpictures> ${_wizardPicDir} ${_wizardPicQrc}
  DEPENDS sv_wizardpictures
  COMMENT "Drawing the sound set-up wizard's pictures and icons"
  VERBATIM)
add_custom_command(
  OUTPUT ${_wizardPicCpp}
  COMMAND Qt5::rcc -name gui_wizard -o ${_wizardPicCpp} ${_wizardPicQrc}
  DEPENDS ${_wizardPicQrc}
  COMMENT "Compiling the sound set-up wizard's pictures and icons"
  VERBATIM)
set_source_files_properties(${_wizardPicCpp} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
target_sources(sv_resources PRIVATE ${_wizardPicCpp})

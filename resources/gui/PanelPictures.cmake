# The icons of the display and notation panels (prefix "/gui/icons"), drawn
# at build time by a small Qt program into the build tree, with their own
# resource collection compiled into sv_resources. Included by
# resources/CMakeLists.txt.

add_executable(sv_panelpictures ${CMAKE_CURRENT_SOURCE_DIR}/gui/PanelPictures.cpp)
target_link_libraries(sv_panelpictures PRIVATE Qt5::Gui)
set_target_properties(sv_panelpictures PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)

set(_panelPicEnv QT_QPA_PLATFORM=offscreen)
if(SORVANTA_ASAN)
  list(APPEND _panelPicEnv "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:fast_unwind_on_malloc=0")
endif()

set(_panelPicDir ${CMAKE_CURRENT_BINARY_DIR}/panelpictures)
set(_panelPicQrc ${CMAKE_CURRENT_BINARY_DIR}/gui_panels.qrc)
set(_panelPicCpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_gui_panels.cpp)
add_custom_command(
  OUTPUT ${_panelPicQrc}
  COMMAND ${CMAKE_COMMAND} -E env ${_panelPicEnv}
          $<TARGET_FILE:sv_panelpictures> ${_panelPicDir} ${_panelPicQrc}
  DEPENDS sv_panelpictures
  COMMENT "Drawing the display and notation panels' icons"
  VERBATIM)
add_custom_command(
  OUTPUT ${_panelPicCpp}
  COMMAND Qt5::rcc -name gui_panels -o ${_panelPicCpp} ${_panelPicQrc}
  DEPENDS ${_panelPicQrc}
  COMMENT "Compiling the display and notation panels' icons"
  VERBATIM)
set_source_files_properties(${_panelPicCpp} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
target_sources(sv_resources PRIVATE ${_panelPicCpp})

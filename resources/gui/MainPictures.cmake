# The program's own pictures (icon in eight sizes, the About box's picture,
# splash screen, publisher's logo), drawn at build time by a small Qt
# program into the build tree, with their own resource collection compiled
# into sv_resources. Included by resources/CMakeLists.txt.

# The general icons come from Debian's breeze-icon-theme (LGPL 3, KDE).
set(SORVANTA_BREEZE_DIR /usr/share/icons/breeze CACHE PATH "Breeze icon theme folder")

add_executable(sv_mainpictures ${CMAKE_CURRENT_SOURCE_DIR}/gui/MainPictures.cpp)
target_link_libraries(sv_mainpictures PRIVATE Qt5::Gui)
set_target_properties(sv_mainpictures PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)

set(_mainPicEnv QT_QPA_PLATFORM=offscreen)
if(SORVANTA_ASAN)
  list(APPEND _mainPicEnv "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:fast_unwind_on_malloc=0")
endif()

set(_mainPicDir ${CMAKE_CURRENT_BINARY_DIR}/mainpictures)
set(_mainPicQrc ${CMAKE_CURRENT_BINARY_DIR}/gui_main.qrc)
set(_mainPicCpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_gui_main.cpp)
add_custom_command(
  OUTPUT ${_mainPicQrc}
  COMMAND ${CMAKE_COMMAND} -E env ${_mainPicEnv}
          $<TARGET_FILE:sv_mainpictures> ${_mainPicDir} ${_mainPicQrc} ${SORVANTA_BREEZE_DIR}
  DEPENDS sv_mainpictures
  COMMENT "Drawing the program's own pictures"
  VERBATIM)
add_custom_command(
  OUTPUT ${_mainPicCpp}
  COMMAND Qt5::rcc -name gui_main -o ${_mainPicCpp} ${_mainPicQrc}
  DEPENDS ${_mainPicQrc}
  COMMENT "Compiling the program's own pictures"
  VERBATIM)
set_source_files_properties(${_mainPicCpp} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
target_sources(sv_resources PRIVATE ${_mainPicCpp})

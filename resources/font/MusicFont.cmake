# The music font "miradon3" and the music-symbol icons, both made at build
# time: the font from Noto Music by a fontforge script into the module
# folder's "font" folder, the icons rendered from that font into the build
# tree with their own resource collection (prefix "/include/icons"), compiled
# into sv_resources. Included by resources/CMakeLists.txt after sv_resources.

# fontforge's Python module serves Debian's own interpreter, which need not
# be the first python3 on PATH.
set(SV_FONTFORGE_PYTHON /usr/bin/python3 CACHE FILEPATH "Python interpreter with the fontforge module")
find_file(SV_NOTO_MUSIC_TTF NotoMusic-Regular.ttf
          PATHS /usr/share/fonts/truetype/noto /usr/share/fonts/opentype/noto NO_DEFAULT_PATH REQUIRED)
find_file(SV_NOTO_SERIF_BI_TTF NotoSerif-BoldItalic.ttf
          PATHS /usr/share/fonts/truetype/noto /usr/share/fonts/opentype/noto NO_DEFAULT_PATH REQUIRED)

set(_fontDir ${CMAKE_CURRENT_SOURCE_DIR}/font)
set(SV_MIR_FONT_FILE ${SORVANTA_MODULE_DIR}/font/miradon3.ttf)
add_custom_command(
  OUTPUT ${SV_MIR_FONT_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SORVANTA_MODULE_DIR}/font
  COMMAND ${SV_FONTFORGE_PYTHON} ${_fontDir}/make_mirfont.py
          --table ${_fontDir}/miradon3_glyphs.tsv --noto ${SV_NOTO_MUSIC_TTF}
          --digits ${SV_NOTO_SERIF_BI_TTF} --out ${SV_MIR_FONT_FILE}
  DEPENDS ${_fontDir}/make_mirfont.py ${_fontDir}/miradon3_glyphs.tsv
  COMMENT "Generating the music font miradon3.ttf"
  VERBATIM)
add_custom_target(sv_mirfont ALL DEPENDS ${SV_MIR_FONT_FILE})

# The icon renderer, a small Qt program run on the build machine.
add_executable(sv_musicicons ${_fontDir}/MusicIcons.cpp)
target_link_libraries(sv_musicicons PRIVATE Qt5::Gui)
set_target_properties(sv_musicicons PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)

# In a sanitizer build the renderer runs instrumented: Qt's own leaks at exit
# must not fail the build.
set(_iconEnv QT_QPA_PLATFORM=offscreen)
if(SORVANTA_ASAN)
  list(APPEND _iconEnv "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:fast_unwind_on_malloc=0")
endif()

set(_iconDir ${CMAKE_CURRENT_BINARY_DIR}/musicicons)
set(_iconQrc ${CMAKE_CURRENT_BINARY_DIR}/include_icons.qrc)
set(_iconCpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_include_icons.cpp)
add_custom_command(
  OUTPUT ${_iconQrc}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_iconDir}
  COMMAND ${CMAKE_COMMAND} -E env ${_iconEnv}
          $<TARGET_FILE:sv_musicicons> ${SV_MIR_FONT_FILE} ${_iconDir} ${_iconQrc}
  DEPENDS sv_musicicons ${SV_MIR_FONT_FILE}
  COMMENT "Rendering the music-symbol icons"
  VERBATIM)
add_custom_command(
  OUTPUT ${_iconCpp}
  COMMAND Qt5::rcc -name include_icons -o ${_iconCpp} ${_iconQrc}
  DEPENDS ${_iconQrc}
  COMMENT "Compiling the music-symbol icons"
  VERBATIM)
set_source_files_properties(${_iconCpp} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
target_sources(sv_resources PRIVATE ${_iconCpp})

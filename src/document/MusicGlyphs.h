#pragma once
// Character codes of the program's music font "miradon3" and the folder of
// the music-symbol icons. A sign is drawn as the character 0xF000 + code with
// its baseline at the y of its staff position; the font's pixel size is four
// staff spaces (createMirFont).

#include "LazyIcon.h"

#include <QChar>
#include <QIcon>
#include <QString>

const char* const MIR_FONT_FAMILY = "miradon3";

enum EMusicGlyph {
    GLYPH_DOT = 0x2E,
    GLYPH_CLEF_G = 0x41,
    GLYPH_CLEF_C = 0x43,
    GLYPH_CLEF_F = 0x45,
    GLYPH_CLEF_OCT = 0x48,
    GLYPH_REST_1 = 0x49, // ... 0x4E for 1/32
    GLYPH_DOUBLE_FLAT = 0x50,
    GLYPH_FLAT = 0x51,
    GLYPH_NATURAL = 0x52,
    GLYPH_SHARP = 0x53,
    GLYPH_DOUBLE_SHARP = 0x54,
    GLYPH_TRIPLET = 0xF9,
};

inline QChar musicGlyph(int nCode)
{
    return nCode == 0 ? QChar(0) : QChar(0xF000 + nCode);
}

// ":/include/icons/" + sFile.
inline QString musicIconPath(const QString& sFile)
{
    return QStringLiteral(":/include/icons/") + sFile;
}

// The icon of that resource; it draws nothing when the file does not exist.
// The picture is read when first drawn: combo boxes and menus hold many of
// these, and most are never opened.
inline QIcon musicIcon(const QString& sFile)
{
    return lazyIcon(musicIconPath(sFile));
}

/*
 * Sizes the music font in pixels; QFont needs a size above zero.
 */
#include "MirFont.h"

#include "MusicGlyphs.h"
#include "NumTools.h"

#include <algorithm>

QFont createMirFont(double dUnit)
{
    QFont font(MIR_FONT_FAMILY);
    font.setPixelSize(std::max(1, RND(4.0 * dUnit)));
    return font;
}

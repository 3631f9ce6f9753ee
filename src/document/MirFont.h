#pragma once
// The program's music font "miradon3" (registered from the module folder's
// "font/miradon3.ttf" by the GUI coordinator).

#include <QFont>

// A font of the music family whose pixel size is four staff spaces:
// RND(4 x dUnit), at least 1. dUnit is the staff's line spacing in pixels.
QFont createMirFont(double dUnit);

#pragma once
// The tutorial videos' player and picture through Qt Multimedia and its
// widgets live in a plugin of their own, libsorvanta-video.so in the module
// folder (PluginLib.h), loaded when the video dialog first needs them, so
// that the libraries they pull in are not loaded at the program's start.
//
// The plugin's entry points, each an extern "C" function of that name:
//   svNewVideoWidget(QWidget* pParent): a new video widget, a child of pParent;
//   svNewVideoPlayer(QWidget* pVideoWidget): a new player that shows its
//     picture in that widget (one of svNewVideoWidget's); the caller owns it.
//
// GUI thread only.

#include <QString>

class CVideoPlayer;
class QWidget;

#define SV_VIDEO_PLUGIN_FILE "libsorvanta-video.so"

using VideoNewWidgetFn = QWidget* (*)(QWidget*);
using VideoNewPlayerFn = CVideoPlayer* (*)(QWidget*);

// Null with the reason in sErr when the plugin cannot be loaded.
QWidget* newVideoWidget(QWidget* pParent, QString& sErr);
CVideoPlayer* newVideoPlayer(QWidget* pVideoWidget, QString& sErr);

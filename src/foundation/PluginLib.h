#pragma once
// Libraries of the program's own that it loads when it first needs them,
// not at its start: the audio devices and the video player, which link Qt
// Multimedia and some thirty more libraries (a sound server's client,
// codecs, Qt Network). They lie in the module folder; nothing links them.
//
// Threads: any. A library stays loaded until the process ends.

#include <QString>

// The folder the libraries are loaded from: the module folder
// (getModuleDirPath), unless a test program named another.
QString getPluginDirPath();
void setPluginDirPath(const QString& sDir);

// Loads the library sFile of the plugin folder (once; later calls find it
// loaded) and resolves the function szSymbol; null with the reason in sErr
// when either is missing (the loader's message, which names the library's
// path, or the path and the function). A library that failed is tried
// again on the next call.
using PluginFunction = void (*)();
PluginFunction resolvePluginFunction(const QString& sFile, const char* szSymbol, QString& sErr);

#pragma once
// The module folder: the program's read-only data (translations, help,
// examples, sounds, the score library).

#include <QDir>
#include <QString>
#include <QStringList>

// With bUseArg, the rest of the first command-line argument that begins with
// "-moduleDir=" (case-sensitive, taken as written, possibly empty or relative).
// Otherwise the executable's folder moved up nLevelsUp parent folders (none
// for 0 or less). (true, 1) is the module folder, so build/module for
// build/module/bin/sorvanta. Checks nothing. Needs the QCoreApplication.
QString getModuleDirPath(bool bUseArg = true, int nLevelsUp = 1);
QDir getModuleDir(bool bUseArg = true, int nLevelsUp = 1);

// The rule above on explicit arguments and executable folder.
QString calcModuleDirPath(const QStringList& args, const QString& sExeDir, bool bUseArg, int nLevelsUp);

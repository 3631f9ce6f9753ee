/*
 * Finds the module folder by taking a command-line override as written or else climbing from the
 * executable's folder, with the rule kept apart from the application object.
 */
#include "ModuleDir.h"

#include <QCoreApplication>

QString calcModuleDirPath(const QStringList& args, const QString& sExeDir, bool bUseArg, int nLevelsUp)
{
    static const QString s_sPrefix = QStringLiteral("-moduleDir=");
    if (bUseArg) {
        for (const QString& sArg : args) {
            if (sArg.startsWith(s_sPrefix, Qt::CaseSensitive))
                return sArg.mid(s_sPrefix.size());
        }
    }
    QDir dir(sExeDir);
    for (int i = 0; i < nLevelsUp; ++i)
        dir.cdUp(); // at the root cdUp fails; the root stays
    // With one level, /a/module/bin gives /a/module; with none, the folder is returned exactly as
    // passed in.
    return nLevelsUp > 0 ? dir.path() : sExeDir;
}

QString getModuleDirPath(bool bUseArg, int nLevelsUp)
{
    return calcModuleDirPath(QCoreApplication::arguments(), QCoreApplication::applicationDirPath(), bUseArg, nLevelsUp);
}

QDir getModuleDir(bool bUseArg, int nLevelsUp)
{
    return QDir(getModuleDirPath(bUseArg, nLevelsUp));
}

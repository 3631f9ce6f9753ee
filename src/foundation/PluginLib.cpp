#include "PluginLib.h"

#include "ModuleDir.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <dlfcn.h>

#include <map>

namespace {

QMutex s_mutex;
QString s_sDir;                       // empty: the module folder
std::map<QString, void*> s_libraries; // path -> handle, never closed

QString dlError(const QString& sPath)
{
    const char* sz = dlerror();
    return sz ? QString::fromLocal8Bit(sz) : sPath;
}

} // namespace

QString getPluginDirPath()
{
    {
        QMutexLocker lock(&s_mutex);
        if (!s_sDir.isEmpty())
            return s_sDir;
    }
    return getModuleDirPath();
}

void setPluginDirPath(const QString& sDir)
{
    QMutexLocker lock(&s_mutex);
    s_sDir = sDir;
}

PluginFunction resolvePluginFunction(const QString& sFile, const char* szSymbol, QString& sErr)
{
    const QString sPath = QDir(getPluginDirPath()).filePath(sFile);
    QMutexLocker lock(&s_mutex); // dlerror belongs to the call before it
    void*& pLib = s_libraries[sPath];
    if (!pLib) {
        dlerror();
        // Local: nothing else of the program resolves against it by accident.
        pLib = dlopen(QFile::encodeName(sPath).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!pLib) {
            sErr = dlError(sPath);
            return nullptr;
        }
    }
    const auto fn = reinterpret_cast<PluginFunction>(dlsym(pLib, szSymbol));
    if (!fn)
        sErr = QStringLiteral("%1: %2").arg(sPath, QString::fromLatin1(szSymbol));
    return fn;
}

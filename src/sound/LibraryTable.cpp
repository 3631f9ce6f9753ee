/*
 * Wraps dlopen, dlsym and dlclose for the table template in the header, so that a failed load or
 * lookup gives null with a text.
 */
#include "LibraryTable.h"

#include <QFile>

#include <dlfcn.h>

void* openLibraryLocal(const QString& sFile, QString& sErr)
{
    // Clears an older error, so the dlerror below speaks of this dlopen.
    dlerror();
    void* pLib = dlopen(QFile::encodeName(sFile).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!pLib) {
        const char* sz = dlerror();
        sErr = sz ? QString::fromLocal8Bit(sz) : QString();
        if (sErr.isEmpty())
            sErr = sFile;
    }
    return pLib;
}

void* libraryFunction(void* pLib, const QString& sFile, const char* szName, QString& sErr)
{
    void* p = dlsym(pLib, szName);
    if (!p)
        sErr = QStringLiteral("%1: %2").arg(sFile, QString::fromLatin1(szName));
    return p;
}

void closeLibrary(void* pLib)
{
    dlclose(pLib);
}

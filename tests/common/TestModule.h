#pragma once
// The tests' module folder. The build's own (SORVANTA_BUILD_MODULE_DIR)
// carries a distribution file that follows the builder's locale, so its
// language differs from one machine to the next. The tests use a folder of
// links to it instead (SORVANTA_MODULE_DIR) whose distribution file says
// German; a test that needs English makes a folder of its own the same way.
// Every test program brings the links up to date at its start: links are
// made once and never replaced, and the distribution file is written to a
// temporary name and renamed, so programs starting side by side agree.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryFile>

#include <cstdio>

// Links every entry of sBuildDir but "language" into sTestDir, the language
// folders too, and writes "language=<sLanguage>" as its distribution file.
inline bool makeLanguageModuleDir(const QString& sBuildDir, const QString& sTestDir, const char* pszLanguage)
{
    const QDir src(sBuildDir);
    if (!src.exists() || !QDir().mkpath(sTestDir + "/language"))
        return false;
    auto link = [](const QString& sTarget, const QString& sLink) {
        return QFileInfo(sLink).isSymLink() || QFile::link(sTarget, sLink) || QFileInfo(sLink).isSymLink();
    };
    bool bOk = true;
    for (const QString& s : src.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (s != QLatin1String("language"))
            bOk = link(src.filePath(s), sTestDir + "/" + s) && bOk;
    for (const QString& s : QDir(src.filePath("language")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        bOk = link(src.filePath("language/" + s), sTestDir + "/language/" + s) && bOk;
    const QByteArray content = QByteArray("language=") + pszLanguage + "\n";
    const QString sDistrib = sTestDir + "/language/distrib.ini";
    QFile old(sDistrib);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == content)
        return bOk;
    QTemporaryFile tmp(sDistrib + ".XXXXXX");
    if (!tmp.open() || tmp.write(content) != content.size() || !tmp.flush())
        return false;
    tmp.setAutoRemove(false);
    tmp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray from = QFile::encodeName(tmp.fileName()), to = QFile::encodeName(sDistrib);
    tmp.close();
    return std::rename(from.constData(), to.constData()) == 0 && bOk;
}

#if defined(SORVANTA_BUILD_MODULE_DIR) && defined(SORVANTA_MODULE_DIR)
// The German module folder of the tests; a test program calls it first.
inline bool prepareTestModuleDir()
{
    const bool bOk =
        makeLanguageModuleDir(QStringLiteral(SORVANTA_BUILD_MODULE_DIR), QStringLiteral(SORVANTA_MODULE_DIR), "de");
    if (!bOk)
        std::fprintf(stderr, "Cannot make the tests' module folder %s\n", SORVANTA_MODULE_DIR);
    return bOk;
}
#endif

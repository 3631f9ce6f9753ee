#pragma once
// The help viewer: Qt Assistant as a separate process, started on the first
// request for help and then driven through its remote-control commands on
// its standard input. The program never reads the viewer's output; it is
// kept (standard output and error together) for a report on a viewer that
// ended by itself.

#include <QString>
#include <QUrl>

class QProcess;

// The help folder in sModuleDir: "help" + HELP_DIR_PLATFORM_SUFFIX where that
// folder exists (pages made for this platform), else "help", not tested.
QString calcHelpDir(const QString& sModuleDir);
// The address of the help page of this version and language at an anchor.
QString calcHelpUrl(int nVersionMajor, const QString& sGuiLanguage, const QString& sTarget);
// The local-file address of sFile in sHelpDir for the desktop (the PDF
// manual, the book's sample pages): blanks and "#" in the folder stay part
// of the path.
QUrl calcHelpFileUrl(const QString& sHelpDir, const QString& sFile);
// The folder of Qt Assistant: the one chosen when the program was built
// (SORVANTA_ASSISTANT_DIR), else the binaries folder of the Qt it runs on.
QString defaultAssistantDir();

class QtAssistant
{
public:
    QtAssistant();
    ~QtAssistant();
    QtAssistant(const QtAssistant&) = delete;
    QtAssistant& operator=(const QtAssistant&) = delete;

    void setDir(const QString& s) { m_sDir = s; }
    QString dir() const { return m_sDir; }
    void setGuiLanguage(const QString& s) { m_sGuiLanguage = s; }
    QString guiLanguage() const { return m_sGuiLanguage; }
    void setCollectionFile(const QString& s) { m_sCollectionFile = s; }
    QString collectionFile() const { return m_sCollectionFile; }
    void setWorkaroundCacheDir(const QString& s) { m_sWorkaroundCacheDir = s; }
    QString workaroundCacheDir() const { return m_sWorkaroundCacheDir; }
    void setWorkaroundKey(const QString& s) { m_sWorkaroundKey = s; }
    QString workaroundKey() const { return m_sWorkaroundKey; }

    void close();
    bool start();
    void sendCommand(const QString& sCommand);
    bool showContents();
    bool showIndex();
    bool showPage(const QString& sUrl);
    // The viewer's copy of the collection goes stale when the program moves:
    // delete it when the viewer folder or the help folder differs from the
    // last start's (the latter kept under the key + "_help"). Qt
    // Assistant keeps that copy (sorvanta-<major>-<lang>.qhc and its search
    // index ".sorvanta-<major>-<lang>/fts") in the collection's
    // cacheDirectory below the generic data location, so with HELP_CACHE_DIR
    // in ~/.local/share/miradon-software/Sorvanta/doc on Linux.
    void workaround12050();

    bool isRunning() const;
    // The viewer's process, read-only: how it ended (exit code and status,
    // error) once it no longer runs.
    const QProcess& process() const { return *m_pProcess; }
    // What the viewer wrote since its last start.
    QByteArray output() const;

private:
    QString m_sDir;
    QString m_sGuiLanguage;
    QString m_sCollectionFile;
    QString m_sWorkaroundCacheDir;
    QString m_sWorkaroundKey;
    QProcess* m_pProcess;
};

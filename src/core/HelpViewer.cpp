/*
 * Works out where the help lies and drives Qt Assistant as a child process. The show methods first
 * call start, which does nothing while the viewer runs and otherwise checks the settings, clears a
 * stale cache and launches it; only then do they write a command line to its standard input. The
 * viewer folder and the collection file must therefore be set before the first request.
 */
#include "HelpViewer.h"

#include "GlobalConst.h"
#include "UserBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>

namespace {
// Where the Mac version keeps "help_mac", this one looks for "help_linux".
const QString HELP_DIR_PLATFORM_SUFFIX = QStringLiteral("_linux");
// Beside the viewer folder's settings key: the help folder of the last start.
const QString HELP_FOLDER_KEY_SUFFIX = QStringLiteral("_help");

void showStartError(const QString& sText)
{
    showUserBox(EUserBox::Critical, nullptr, QCoreApplication::translate("QtAssistant", "Aufruf der Hilfe"), sText);
}
} // namespace

QString calcHelpDir(const QString& sModuleDir)
{
    const QDir moduleDir(sModuleDir);
    const QString sPlatform = moduleDir.filePath(HELP_DIR_PREFIX + HELP_DIR_PLATFORM_SUFFIX);
    if (QFileInfo(sPlatform).isDir())
        return sPlatform;
    return moduleDir.filePath(HELP_DIR_PREFIX);
}

QString calcHelpUrl(int nVersionMajor, const QString& sGuiLanguage, const QString& sTarget)
{
    // Each arg call fills the lowest-numbered marker still left, so the order version, language,
    // version, language has to follow the numbering in HELP_URL.
    return HELP_URL.arg(nVersionMajor).arg(sGuiLanguage).arg(nVersionMajor).arg(sGuiLanguage) + "#" + sTarget;
}

QUrl calcHelpFileUrl(const QString& sHelpDir, const QString& sFile)
{
    return QUrl::fromLocalFile(QDir(sHelpDir).filePath(sFile));
}

QString defaultAssistantDir()
{
#ifdef SORVANTA_ASSISTANT_DIR
    const QString sBuilt = QStringLiteral(SORVANTA_ASSISTANT_DIR);
    if (!sBuilt.isEmpty())
        return sBuilt;
#endif
    return QLibraryInfo::location(QLibraryInfo::BinariesPath);
}

QtAssistant::QtAssistant()
    : m_sWorkaroundKey(QStringLiteral("lastQtAssistantDir"))
    , m_pProcess(new QProcess)
{}

QtAssistant::~QtAssistant()
{
    close();
    delete m_pProcess;
}

bool QtAssistant::isRunning() const
{
    return m_pProcess->state() == QProcess::Running;
}

QByteArray QtAssistant::output() const
{
    // peek leaves the bytes in the buffer, so a repeated call returns them again.
    return m_pProcess->peek(m_pProcess->bytesAvailable());
}

void QtAssistant::close()
{
    if (isRunning()) {
        // terminate only asks the viewer to end. One that is still there after two seconds is
        // killed when the destructor deletes the QProcess.
        m_pProcess->terminate();
        m_pProcess->waitForFinished(2000);
    }
}

bool QtAssistant::start()
{
    // A running viewer keeps the folder, language and collection it was started with; changed
    // values count from the next start.
    if (isRunning())
        return true;
    if (m_sDir.isEmpty()) {
        showStartError(QCoreApplication::translate("QtAssistant", "Fehler: Verzeichnis wurde nicht gesetzt."));
        return false;
    }
    if (m_sCollectionFile.isEmpty()) {
        showStartError(QCoreApplication::translate("QtAssistant", "Fehler: Collection-Datei wurde nicht gesetzt."));
        return false;
    }
    // Has to come before the launch, while this viewer does not yet use the cached copy.
    workaround12050();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!m_sGuiLanguage.isEmpty())
        env.insert(QStringLiteral("LANG"), m_sGuiLanguage);
    m_pProcess->setProcessEnvironment(env);
    m_pProcess->setProcessChannelMode(QProcess::MergedChannels);

    const QString sProgram = QDir(m_sDir).filePath(QStringLiteral("assistant"));
    m_pProcess->start(sProgram,
                      {QStringLiteral("-collectionFile"), m_sCollectionFile, QStringLiteral("-enableRemoteControl")},
                      QIODevice::ReadWrite);
    // Blocks the caller until the process exists, for at most 30 seconds.
    if (!m_pProcess->waitForStarted(30000)) {
        showStartError(
            QCoreApplication::translate("QtAssistant", "Fehler beim Starten von Qt Assistant ('%1').").arg(sProgram));
        return false;
    }
    return true;
}

void QtAssistant::sendCommand(const QString& sCommand)
{
    if (!isRunning())
        return;
    // The newline ends the command for the viewer, which reads its input line by line.
    m_pProcess->write(sCommand.toLocal8Bit() + '\n');
}

bool QtAssistant::showContents()
{
    if (!start())
        return false;
    sendCommand(QStringLiteral("show contents"));
    return true;
}

bool QtAssistant::showIndex()
{
    if (!start())
        return false;
    sendCommand(QStringLiteral("show index"));
    return true;
}

bool QtAssistant::showPage(const QString& sUrl)
{
    if (!start())
        return false;
    sendCommand(QStringLiteral("setSource ") + sUrl);
    return true;
}

void QtAssistant::workaround12050()
{
    // Without a cache folder name the path below would be the general data location itself, and
    // all of it would be deleted.
    if (m_sWorkaroundCacheDir.isEmpty() || m_sWorkaroundKey.isEmpty())
        return;
    // The copy refers to the documentation files by their path, so it goes
    // stale when the help folder moves. The viewer here is the system's and
    // stays where it is when the program moves, so the help folder of the
    // last start is kept beside the viewer folder.
    const QString sHelpKey = m_sWorkaroundKey + HELP_FOLDER_KEY_SUFFIX;
    const QString sHelpDir = QFileInfo(m_sCollectionFile).absolutePath();
    QSettings settings;
    // At the first start both keys are missing and read as empty, which differs from the set
    // folder, so the cache is cleared then too.
    if (settings.value(m_sWorkaroundKey).toString() != m_sDir || settings.value(sHelpKey).toString() != sHelpDir) {
        const QString sData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!sData.isEmpty())
            QDir(sData + "/" + m_sWorkaroundCacheDir).removeRecursively();
    }
    settings.setValue(m_sWorkaroundKey, m_sDir);
    settings.setValue(sHelpKey, sHelpDir);
}

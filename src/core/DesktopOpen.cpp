#include "DesktopOpen.h"

#include "UserBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {

DesktopOpenFn g_openOverride = nullptr;

void showRefusal(QWidget* pParent, const QUrl& url)
{
    const QString sText =
        url.isLocalFile() ? QCoreApplication::translate("DesktopOpen", "Kein Programm konnte diese Datei öffnen:\n%1")
                                .arg(QDir::toNativeSeparators(url.toLocalFile()))
                          : QCoreApplication::translate("DesktopOpen", "Kein Programm konnte diese Adresse öffnen:\n%1")
                                .arg(url.toDisplayString());
    showUserBox(EUserBox::Warning, pParent, QCoreApplication::translate("Global", "Sorvanta"),
                sText + QStringLiteral("\n\n") +
                    QCoreApplication::translate("DesktopOpen", "Der Desktop kennt kein Programm dafür, oder es ließ "
                                                               "sich nicht starten."));
}

// The opener that Qt's desktop services hand everything to on an X11 or
// Wayland desktop; empty elsewhere (the offscreen platform opens nothing).
QString xdgOpener()
{
    const QString sPlatform = QGuiApplication::platformName();
    if (sPlatform != QLatin1String("xcb") && !sPlatform.startsWith(QLatin1String("wayland")))
        return QString();
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

// Qt starts the opener detached and counts that as success, although the
// opener may find no program for the file and end with an error a moment
// later. Started here instead, its end is watched, and a failure gets the
// box. The process is left to run when the program ends first (a viewer
// that the opener runs in the foreground stays open), as a detached one.
// The late box goes over the active window: the one that asked may be gone.
void openWithXdgOpener(const QUrl& url, const QString& sOpener)
{
    auto* pProcess = new QProcess;
    pProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    pProcess->setInputChannelMode(QProcess::ForwardedInputChannel);
    auto refuse = [pProcess, url] {
        pProcess->deleteLater();
        showRefusal(nullptr, url);
    };
    QObject::connect(pProcess, &QProcess::errorOccurred, pProcess, [refuse](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            refuse();
    });
    QObject::connect(pProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), pProcess,
                     [pProcess, refuse](int nCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || nCode != 0)
                             refuse();
                         else
                             pProcess->deleteLater();
                     });
    pProcess->start(sOpener, {QString::fromUtf8(url.toEncoded())});
}

} // namespace

bool openWithDesktop(QWidget* pParent, const QUrl& url)
{
    if (g_openOverride) {
        if (g_openOverride(url))
            return true;
    } else {
        const QString sOpener = xdgOpener();
        if (!sOpener.isEmpty()) {
            openWithXdgOpener(url, sOpener);
            return true;
        }
        if (QDesktopServices::openUrl(url))
            return true;
    }
    showRefusal(pParent, url);
    return false;
}

void setDesktopOpenOverride(DesktopOpenFn fn)
{
    g_openOverride = fn;
}

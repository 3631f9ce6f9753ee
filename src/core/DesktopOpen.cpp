#include "DesktopOpen.h"

#include "UserBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>

namespace {

DesktopOpenFn g_openOverride = nullptr;

} // namespace

bool openWithDesktop(QWidget* pParent, const QUrl& url)
{
    if (g_openOverride ? g_openOverride(url) : QDesktopServices::openUrl(url))
        return true;
    const QString sText =
        url.isLocalFile() ? QCoreApplication::translate("DesktopOpen", "Kein Programm konnte diese Datei öffnen:\n%1")
                                .arg(QDir::toNativeSeparators(url.toLocalFile()))
                          : QCoreApplication::translate("DesktopOpen", "Kein Programm konnte diese Adresse öffnen:\n%1")
                                .arg(url.toDisplayString());
    showUserBox(EUserBox::Warning, pParent, QCoreApplication::translate("Global", "Sorvanta"),
                sText + QStringLiteral("\n\n") +
                    QCoreApplication::translate("DesktopOpen", "Der Desktop kennt kein Programm dafür, oder es ließ "
                                                               "sich nicht starten."));
    return false;
}

void setDesktopOpenOverride(DesktopOpenFn fn)
{
    g_openOverride = fn;
}

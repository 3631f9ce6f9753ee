#include "Err.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

// A box can be shown only by the GUI thread of a QApplication on a real display.
bool canShowBox()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp || !qobject_cast<QApplication*>(pApp))
        return false;
    if (QThread::currentThread() != pApp->thread())
        return false;
    const QString sPlatform = QGuiApplication::platformName();
    return sPlatform != QLatin1String("offscreen") && sPlatform != QLatin1String("minimal");
}

} // namespace

void ERR(const QString& sMsg)
{
    const QString sTitle = QCoreApplication::translate("Tools_ERR", "Schwerer Fehler");
    const QString sText = QCoreApplication::translate("Tools_ERR",
        "Bei der Ausführung des Programms ist ein Fehler aufgetreten.\n\n%1\n\n"
        "Das Programm wird beendet.").arg(sMsg);

    // The error output always gets the text: it survives in logs and is all
    // a headless run or a worker thread can show.
    std::fprintf(stderr, "%s: %s\n", sTitle.toLocal8Bit().constData(),
                 sMsg.toLocal8Bit().constData());
    std::fflush(stderr);

    if (canShowBox()) {
        QMessageBox box(QMessageBox::Critical, sTitle, sText, QMessageBox::Ok, nullptr);
        box.setDefaultButton(QMessageBox::NoButton);
        box.exec();
        std::exit(1);
    }
    if (QCoreApplication::instance()
        && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        // Static destructors would run while the other threads still use the
        // objects they destroy; end at once so the status is surely 1.
        std::_Exit(1);
    }
    std::exit(1);
}

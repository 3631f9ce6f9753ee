#include "Err.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
// Set at start, read by ERR on any thread.
std::atomic<ErrBoxFn> g_errBox{nullptr};
} // namespace

void setErrBoxHandler(ErrBoxFn fn)
{
    g_errBox.store(fn);
}

void ERR(const QString& sMsg)
{
    const QString sTitle = QCoreApplication::translate("Tools_ERR", "Schwerer Fehler");
    const QString sText = QCoreApplication::translate(
                              "Tools_ERR", "Bei der Ausführung des Programms ist ein Fehler aufgetreten.\n\n%1\n\n"
                                           "Das Programm wird beendet.")
                              .arg(sMsg);

    // The error output always gets the text: it survives in logs and is all
    // a headless run or a worker thread can show.
    std::fprintf(stderr, "%s: %s\n", sTitle.toLocal8Bit().constData(), sMsg.toLocal8Bit().constData());
    std::fflush(stderr);

    QCoreApplication* pApp = QCoreApplication::instance();
    const bool bAppThread = pApp && QThread::currentThread() == pApp->thread();
    const ErrBoxFn showBox = g_errBox.load();
    if (bAppThread && showBox && showBox(sTitle, sText))
        std::exit(1);
    if (pApp && !bAppThread) {
        // Static destructors would run while the other threads still use the
        // objects they destroy; end at once so the status is surely 1.
        std::_Exit(1);
    }
    std::exit(1);
}

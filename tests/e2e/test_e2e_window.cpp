// The whole window as the program shows it after a start with a file on
// its command line, for the whole-window test (tests/mainwindow/
// window_xvfb.sh): the window's title, which names the opened file, the
// icon that the desktop gets, and a picture of the window (e2e_window.png
// in the screenshot folder). The start's dialogs are answered by the
// child's driver, as in every scenario.

#include "E2eChild.h"
#include "E2eDriver.h"

#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QVector>

#include <cstdio>

using namespace e2e;

namespace {

// What an X window manager reads as the window's icon (_NET_WM_ICON): for
// each size its width, height and ARGB pixels.
QVector<quint32> desktopIcon(MainWindow* pWin)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(pWin->winId()), QStringLiteral("-notype"),
                 QStringLiteral("-len"), QStringLiteral("100000000"), QStringLiteral("-f"),
                 QStringLiteral("_NET_WM_ICON"), QStringLiteral("32c"), QStringLiteral("_NET_WM_ICON")});
    QVector<quint32> v;
    if (!xprop.waitForFinished(30000) || xprop.exitCode() != 0)
        return v;
    const QString sOut = QString::fromLatin1(xprop.readAllStandardOutput());
    const int nEq = sOut.indexOf(QLatin1Char('='));
    if (nEq < 0)
        return v;
    for (const QString& s : sOut.mid(nEq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        v.push_back(s.trimmed().toUInt());
    return v;
}

// The same as Qt's X platform builds it from the icon of all eight files.
QVector<quint32> iconOfAllFiles()
{
    QIcon icon;
    for (int s : {16, 20, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/gui/icons/main/sorvanta%1.png").arg(s), QSize(s, s));
    QVector<quint32> v;
    for (const QSize& size : icon.availableSizes()) {
        const QImage img = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        v << quint32(img.width()) << quint32(img.height());
        for (int y = 0; y < img.height(); ++y) {
            const quint32* pLine = reinterpret_cast<const quint32*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                v << pLine[x];
        }
    }
    return v;
}

void showWindow()
{
    MainWindow* pWin = window();
    check(pWin && pWin->isVisible(), "the window shows");
    if (!pWin)
        return;
    // The driver counts the start as over once a message came (here the
    // missing sound devices' one); the command line's import may still be
    // on its way. Whether it opened is the script's check of the title.
    waitFor([pWin]() { return !g_pKernel->getDoc()->m_vSpTonePitch.empty() || !pWin->m_sCurrFile.isEmpty(); }, 60000);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QVector<quint32> vIcon = desktopIcon(pWin);
        check(!vIcon.isEmpty(), "xprop reads the window's icon (scripts/install-deps.sh installs x11-utils)");
        check(vIcon == iconOfAllFiles(), "the desktop gets every size of the window icon, pixel for pixel");
    }
    printf("window: %s\n", qPrintable(pWin->windowTitle()));
    fflush(stdout);
    screenshot("window");
}

const bool s_bWindow = addScenario("window", showWindow);

} // namespace

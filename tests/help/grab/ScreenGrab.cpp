// Writes a picture of one window of an X display (the help viewer under the
// help test's private Xvfb). Usage: sv_screengrab WINDOW_ID OUT.png
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    bool bOk = false;
    const WId id = argc == 3 ? QString::fromLocal8Bit(argv[1]).toULongLong(&bOk, 0) : 0;
    if (!bOk || !app.primaryScreen()) {
        std::fprintf(stderr, "usage: sv_screengrab WINDOW_ID OUT.png (on an X display)\n");
        return 2;
    }
    const QPixmap pic = app.primaryScreen()->grabWindow(id);
    return !pic.isNull() && pic.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}

#include "Clock.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    initTools(); // already run while loading; a second call changes nothing
    return 0;
}

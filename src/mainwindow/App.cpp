#include "App.h"

#include "WidgetBoxes.h"

#include <QFileOpenEvent>

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // ERR and the kernel's boxes show through the widgets from here on.
    installWidgetBoxes();
}

bool App::event(QEvent* e)
{
    if (e->type() == QEvent::FileOpen) {
        m_sLastFileOpen = static_cast<QFileOpenEvent*>(e)->file();
        emit si_fileOpen(m_sLastFileOpen);
    }
    return QApplication::event(e);
}

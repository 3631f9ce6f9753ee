#include "WidgetBoxes.h"

#include "Err.h"
#include "ErrorBox.h"
#include "UserBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// A fatal box only on a real display: offscreen and minimal platforms
// have nobody to close it, and the run must end rather than hang.
bool showErrBox(const QString& sTitle, const QString& sText)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString sPlatform = QGuiApplication::platformName();
    if (sPlatform == QLatin1String("offscreen") || sPlatform == QLatin1String("minimal"))
        return false;
    QMessageBox box(QMessageBox::Critical, sTitle, sText, QMessageBox::Ok, nullptr);
    box.setDefaultButton(QMessageBox::NoButton);
    box.exec();
    return true;
}

void showBox(EUserBox eKind, QWidget* pParent, const QString& sTitle, const QString& sText)
{
    if (!pParent)
        pParent = QApplication::activeWindow();
    switch (eKind) {
    case EUserBox::Information:
        showTextBox(pParent, QMessageBox::Information, sTitle, sText);
        break;
    case EUserBox::Warning:
        showTextBox(pParent, QMessageBox::Warning, sTitle, sText);
        break;
    case EUserBox::Critical:
        showTextBox(pParent, QMessageBox::Critical, sTitle, sText);
        break;
    }
}

} // namespace

void installWidgetBoxes()
{
    setErrBoxHandler(showErrBox);
    setUserBoxHandler(showBox);
}

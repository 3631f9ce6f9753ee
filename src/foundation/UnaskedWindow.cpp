#include "UnaskedWindow.h"

#include "ErrorBox.h"
#include "ErrorDetail.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace {

// The mark of a window that shows unasked: a child of this type, which no
// other code makes.
class CUnaskedMark final : public QObject
{
public:
    using QObject::QObject;
};

} // namespace

void prepareUnasked(QWidget* pWindow, EUnasked eKind)
{
    if (!isUnasked(pWindow))
        new CUnaskedMark(pWindow);
    // Qt tells the window manager a user time of 0: a window the user did
    // not ask for, which it does not activate.
    pWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    if (eKind != EUnasked::Note)
        return;
    // Nor does the window manager give it the activation on a click, and
    // no control of it takes the focus.
    pWindow->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    pWindow->setFocusPolicy(Qt::NoFocus);
    for (QWidget* p : pWindow->findChildren<QWidget*>())
        p->setFocusPolicy(Qt::NoFocus);
}

void showUnasked(QWidget* pWindow, EUnasked eKind)
{
    prepareUnasked(pWindow, eKind);
    pWindow->show();
}

bool isUnasked(const QWidget* pWindow)
{
    const QObjectList& children = pWindow->children();
    return std::any_of(children.begin(), children.end(),
                       [](const QObject* p) { return dynamic_cast<const CUnaskedMark*>(p); });
}

namespace {

// The same message (icon, title and text) showing over pParent, or null.
QMessageBox* openMessage(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText)
{
    const CErrorParts parts = splitErrorDetails(sText);
    const QWidgetList candidates = pParent ? pParent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                                           : QApplication::topLevelWidgets();
    for (QWidget* pWidget : candidates) {
        auto* pOpen = qobject_cast<QMessageBox*>(pWidget);
        if (pOpen && pOpen->isVisible() && pOpen->icon() == eIcon && pOpen->windowTitle() == sTitle &&
            pOpen->text() == parts.sText && pOpen->detailedText() == parts.sDetails)
            return pOpen;
    }
    return nullptr;
}

QMessageBox* newMessage(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText)
{
    auto* pBox = new QMessageBox(eIcon, sTitle, QString(), QMessageBox::Ok, pParent);
    setBoxText(pBox, sText);
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    pBox->setWindowModality(Qt::NonModal);
    return pBox;
}

} // namespace

QMessageBox* showUnaskedMessage(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText)
{
    // The same message still open says it already: a cause that comes again
    // and again must not pile up boxes that the user then has to click away
    // one by one.
    if (QMessageBox* pOpen = openMessage(pParent, eIcon, sTitle, sText))
        return pOpen;
    QMessageBox* pBox = newMessage(pParent, eIcon, sTitle, sText);
    showUnasked(pBox, EUnasked::Window);
    return pBox;
}

QMessageBox* showAnswerMessage(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText)
{
    // A window of the program still active: the user is here, waiting for
    // the answer to what they did.
    if (!QApplication::activeWindow())
        return showUnaskedMessage(pParent, eIcon, sTitle, sText);
    QMessageBox* pBox = openMessage(pParent, eIcon, sTitle, sText);
    if (!pBox) {
        pBox = newMessage(pParent, eIcon, sTitle, sText);
        pBox->show();
    }
    pBox->activateWindow();
    return pBox;
}

#include "UnaskedWindow.h"

#include "ErrorBox.h"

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

QMessageBox* showUnaskedMessage(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText)
{
    auto* pBox = new QMessageBox(eIcon, sTitle, QString(), QMessageBox::Ok, pParent);
    setBoxText(pBox, sText);
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    pBox->setWindowModality(Qt::NonModal);
    showUnasked(pBox, EUnasked::Window);
    return pBox;
}

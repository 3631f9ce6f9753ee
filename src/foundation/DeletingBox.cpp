#include "DeletingBox.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QString>

namespace {

// A message box's button row makes its first accepting button the default
// when it is shown and finds none: the box hears of its own showing after
// its children, so this takes that default back and puts the focus on the
// safe button, each time the box shows.
class CNoDefaultOnShow : public QObject
{
public:
    CNoDefaultOnShow(QMessageBox* pBox, QAbstractButton* pSafe)
        : QObject(pBox)
        , m_pBox(pBox)
        , m_pSafe(pSafe)
    {
        pBox->installEventFilter(this);
    }

    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (pObj == m_pBox && pEvent->type() == QEvent::Show) {
            clearDefaults(m_pBox);
            if (m_pSafe)
                m_pSafe->setFocus();
        }
        return QObject::eventFilter(pObj, pEvent);
    }

    static void clearDefaults(QMessageBox* pBox)
    {
        // In a dialog a push button with auto-default becomes the default as
        // soon as it has the focus, and the dialog makes the first one the
        // default when none is: switched off, Return presses nothing.
        for (QAbstractButton* pButton : pBox->buttons()) {
            if (auto* pPush = qobject_cast<QPushButton*>(pButton)) {
                pPush->setAutoDefault(false);
                pPush->setDefault(false);
            }
        }
    }

private:
    QMessageBox* m_pBox;
    QPointer<QAbstractButton> m_pSafe;
};

} // namespace

bool askBeforeDeleting(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText)
{
    QMessageBox box(eIcon, sTitle, sText, QMessageBox::Ok | QMessageBox::Cancel, pParent);
    guardDeletingBox(box);
    return box.exec() == QMessageBox::Ok;
}

void guardDeletingBox(QMessageBox& box, QMessageBox::StandardButton safe)
{
    CNoDefaultOnShow::clearDefaults(&box);
    QAbstractButton* pSafe = box.button(safe);
    if (pSafe)
        pSafe->setFocus();
    new CNoDefaultOnShow(&box, pSafe);
}

#include "FoldingWidgetAction.h"

#include <QToolBar>

FoldingWidgetAction::FoldingWidgetAction(QWidget* pBarWidget, MakeCopy makeCopy, Sync sync, QObject* pParent)
    : QWidgetAction(pParent)
    , m_pBarWidget(pBarWidget)
    , m_makeCopy(std::move(makeCopy))
    , m_sync(std::move(sync))
{}

void FoldingWidgetAction::syncCopies()
{
    for (QWidget* p : createdWidgets())
        if (p != m_pBarWidget)
            m_sync(p);
}

QWidget* FoldingWidgetAction::createWidget(QWidget* pParent)
{
    if (qobject_cast<QToolBar*>(pParent)) {
        m_pBarWidget->setParent(pParent);
        return m_pBarWidget;
    }
    QWidget* pCopy = m_makeCopy();
    pCopy->setParent(pParent);
    m_sync(pCopy);
    return pCopy;
}

void FoldingWidgetAction::deleteWidget(QWidget* pWidget)
{
    // The bar's widget goes with the bar.
    if (pWidget != m_pBarWidget)
        QWidgetAction::deleteWidget(pWidget);
}

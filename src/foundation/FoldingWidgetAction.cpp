#include "FoldingWidgetAction.h"

#include "WidgetTools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Marks a bar's menu whose opening already holds the bar's layout.
const char* const HOLDS_LAYOUT = "sorvantaHoldsBarLayout";

} // namespace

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
    if (auto* pBar = qobject_cast<QToolBar*>(pParent)) {
        holdLayoutWhileMenuOpen(pBar);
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

void FoldingWidgetAction::holdLayoutWhileMenuOpen(QToolBar* pBar)
{
    // Only a bar outside a main window has the menu (made with the bar).
    QToolButton* pExt = toolBarExtension(pBar);
    QMenu* pMenu = pExt ? pExt->menu() : nullptr;
    if (!pMenu || pMenu->property(HOLDS_LAYOUT).toBool())
        return;
    pMenu->setProperty(HOLDS_LAYOUT, true);
    // A disabled layout lets its requests and the bar's resizes pass.
    QObject::connect(pMenu, &QMenu::aboutToShow, pBar, [pBar]() {
        if (QLayout* pLayout = pBar->layout())
            pLayout->setEnabled(false);
    });
    QObject::connect(pMenu, &QMenu::aboutToHide, pBar, [pBar]() {
        QLayout* pLayout = pBar->layout();
        if (!pLayout)
            return;
        pLayout->setEnabled(true);
        // What changed meanwhile, the bar's size too, counts now; the
        // request, handled after the menu has hidden, lays the bar out even
        // when the layout asked already and was let pass.
        pLayout->invalidate();
        QCoreApplication::postEvent(pBar, new QEvent(QEvent::LayoutRequest));
    });
}

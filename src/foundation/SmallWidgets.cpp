#include "SmallWidgets.h"

#include "Graphics.h"

#include <QAbstractItemView>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

SpacerWidget::SpacerWidget(int nW, int nH, QWidget* pParent)
    : QWidget(pParent)
{
    setFixedSize(nW, nH);
}

SpacerWidget::SpacerWidget(const QSize& size, QWidget* pParent)
    : QWidget(pParent)
{
    setFixedSize(size);
}

SizeHintWidget::SizeHintWidget(int nW, int nH, QWidget* pParent)
    : QWidget(pParent)
    , m_sizeHint(nW, nH)
{}

SizeHintWidget::SizeHintWidget(const QSize& size, QWidget* pParent)
    : QWidget(pParent)
    , m_sizeHint(size)
{}

QComboBoxX::QComboBoxX(QWidget* pParent)
    : QComboBox(pParent)
{}

void QComboBoxX::showPopup()
{
    m_bOpen = true;
    // Qt widens the popup by the entries' text and icon as the closed box
    // measures them, but the popup's rows add their own margins (a menu row's
    // icon column), so long entries came out cut in the middle ("…").
    const int nNeeded = popupWidthNeeded();
    view()->setMinimumWidth(nNeeded);
    QComboBox::showPopup();
    // Device and voice names come from outside and can be of any length:
    // the popup stays within the screen the list is on, and its rows cut
    // what does not fit.
    QWidget* pPopup = view()->window();
    const QRect avail = screen() ? screen()->availableGeometry() : QRect();
    if (pPopup == this || avail.isEmpty() || pPopup->width() <= avail.width())
        return;
    view()->setMinimumWidth(std::max(0, nNeeded - (pPopup->width() - avail.width())));
    if (pPopup->layout())
        pPopup->layout()->activate(); // the popup's own minimum follows now
    pPopup->setGeometry(avail.left(), pPopup->y(), avail.width(), pPopup->height());
}

int QComboBoxX::popupWidthNeeded() const
{
    const QAbstractItemView* pView = view();
    // The row's delegate sizes a row around the content it is given: the
    // text's width is that content (a plain item delegate measures it itself).
    QStyleOptionViewItem opt;
    opt.initFrom(pView);
    opt.font = font();
    opt.fontMetrics = fontMetrics();
    opt.decorationSize = iconSize();
    int nW = 0, nH = 0;
    for (int i = 0; i < count(); ++i) {
        const QModelIndex ix = model()->index(i, modelColumn(), rootModelIndex());
        opt.rect = QRect(0, 0, fontMetrics().horizontalAdvance(itemText(i)), 0);
        const QSize s = pView->itemDelegate(ix)->sizeHint(opt, ix);
        nW = std::max(nW, s.width());
        nH += s.height();
    }
    nW += 2 * pView->frameWidth();
    // A popup-style list scrolls only when it is taller than the screen,
    // otherwise it scrolls beyond its maximum number of visible items.
    QStyleOptionComboBox optCombo;
    initStyleOption(&optCombo);
    const bool bScrolls = style()->styleHint(QStyle::SH_ComboBox_Popup, &optCombo, this)
                              ? (screen() && nH > screen()->availableGeometry().height())
                              : count() > maxVisibleItems();
    if (bScrolls)
        nW += pView->verticalScrollBar()->sizeHint().width();
    return nW;
}

void QComboBoxX::hidePopup()
{
    QComboBox::hidePopup();
    m_bOpen = false;
}

QTreeWidgetX::QTreeWidgetX(QWidget* pParent)
    : QTreeWidget(pParent)
{}

QSize QTreeWidgetX::sizeHint() const
{
    if (m_desiredSize.width() == -1 && m_desiredSize.height() == -1)
        return QTreeWidget::sizeHint();
    return m_desiredSize;
}

QWidgetX::QWidgetX(QWidget* pParent, Qt::WindowFlags f)
    : QWidget(pParent, f)
{}

void QWidgetX::paintEvent(QPaintEvent* pEvent)
{
    if (m_brush == QBrush()) {
        QWidget::paintEvent(pEvent);
        return;
    }
    QPainter p(this);
    AntiAlias aa(&p, true);
    p.fillRect(QRect(0, 0, width(), height()), m_brush);
}

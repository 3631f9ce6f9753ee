#include "SmallWidgets.h"

#include "Graphics.h"
#include "WidgetTools.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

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

QSize QComboBoxX::bounded(QSize hint) const
{
    // Qt sizes the box around its widest entry; the frame and the arrow
    // around it stay, only the entry's part is bounded.
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QFontMetrics fm = fontMetrics();
    const int nFrame = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(0, fm.height()), this).width();
    const int nText = m_nMaxTextChars * fm.averageCharWidth() + fm.horizontalAdvance(QChar(0x2026));
    hint.setWidth(std::min(hint.width(), nFrame + nText));
    return hint;
}

void QComboBoxX::setMaxTextChars(int nChars)
{
    m_nMaxTextChars = std::max(1, nChars);
    updateGeometry();
}

QSize QComboBoxX::sizeHint() const
{
    return bounded(QComboBox::sizeHint());
}

QSize QComboBoxX::minimumSizeHint() const
{
    return bounded(QComboBox::minimumSizeHint());
}

int QComboBoxX::textRoom() const
{
    // Where the style draws the entry (CE_ComboBoxLabel): the edit field,
    // less the icon and a pixel on either side.
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    int nRoom = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).width() - 2;
    if (!opt.currentIcon.isNull())
        nRoom -= opt.iconSize.width() + 4;
    return std::max(0, nRoom);
}

QString QComboBoxX::shownText() const
{
    return isEditable() ? currentText() : cutText(currentText());
}

QString QComboBoxX::cutText(const QString& sText) const
{
    // Qt sizes a box around its entries by their bounding boxes, which can
    // fall a pixel or two short of the text's advance (in italics): an
    // entry that misses so little shows whole, as before, its last pixels
    // clipped by the style.
    const QFontMetrics fm = fontMetrics();
    const int nRoom = textRoom();
    if (fm.horizontalAdvance(sText) <= nRoom + fm.averageCharWidth() / 2)
        return sText;
    return fm.elidedText(sText, Qt::ElideRight, nRoom);
}

void QComboBoxX::paintEvent(QPaintEvent* pEvent)
{
    if (isEditable()) {
        QComboBox::paintEvent(pEvent);
        return;
    }
    // As QComboBox paints itself, with the entry cut where it must be.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        opt.palette.setBrush(QPalette::ButtonText, opt.palette.placeholderText());
        opt.currentText = placeholderText();
    }
    opt.currentText = cutText(opt.currentText);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

bool QComboBoxX::event(QEvent* pEvent)
{
    if (pEvent->type() != QEvent::ToolTip || shownText() == currentText())
        return QComboBox::event(pEvent);
    showWholeTextTip(this, static_cast<QHelpEvent*>(pEvent)->globalPos(), currentText());
    return true;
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

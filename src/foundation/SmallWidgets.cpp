#include "SmallWidgets.h"

#include "Graphics.h"

#include <QPainter>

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
    QComboBox::showPopup();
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

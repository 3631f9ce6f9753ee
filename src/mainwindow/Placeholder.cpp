/*
 * Hands the object name to Qt and keeps the size hint for the layout.
 */
#include "Placeholder.h"

PlaceholderWidget::PlaceholderWidget(const QString& sObjectName, const QSize& sizeHint, QWidget* pParent)
    : QWidget(pParent), m_sizeHint(sizeHint)
{
    setObjectName(sObjectName);
}

#pragma once
// Stand-ins for the panels, the keyboard strip and the sound tool bar until
// they are built: an empty widget with the object name and the size hint of
// the real one, so that frame, docks and layout are complete. Replacing one
// is a one-line change where it is created.

#include <QSize>
#include <QString>
#include <QWidget>

class PlaceholderWidget : public QWidget
{
    Q_OBJECT

public:
    PlaceholderWidget(const QString& sObjectName, const QSize& sizeHint, QWidget* pParent = nullptr);
    QSize sizeHint() const override { return m_sizeHint; }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

private:
    QSize m_sizeHint;
};

#pragma once
// CWheelGuard: a list (combo box) or spin box of one window takes the wheel
// only while it has the keyboard focus. Otherwise the wheel passes it by and
// goes to what lies under it (the view behind a strip of controls, the
// panel that scrolls), so that moving the wheel over a control never
// changes a setting the user did not pick. Such a box gets the focus by a
// click or by Tab, not by the wheel.
//
// A slider whose value changes the rating or the score (marked by
// guardSliderWheel) is guarded as a box is; other sliders (volumes, zooms)
// keep the wheel.
//
// Installed on the application once; it guards the boxes of pRoot, of its
// docks and of its pop-ups, not those of dialogs. GUI thread.

#include <QObject>
#include <QPointer>

class QAbstractSlider;
class QWidget;

// Marks a slider whose value changes the rating or the score, before it is
// first shown: it takes the wheel only with the focus.
void guardSliderWheel(QAbstractSlider* pSlider);

class CWheelGuard : public QObject
{
public:
    // Becomes a child of pRoot and filters the application's events while
    // it lives.
    explicit CWheelGuard(QWidget* pRoot);
    ~CWheelGuard() override;

    // A combo box or spin box of pRoot, its docks or pop-ups.
    bool isGuarded(const QWidget* pBox) const;

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

private:
    // The wheel no longer moves the focus into the box.
    void takeWheelFocus(QWidget* pBox) const;

    QPointer<QWidget> m_pRoot;
};

#pragma once
// Small shared widgets: fixed-size spacers, widgets with a fixed size hint,
// a combo box that knows whether its list is open, a tree widget with a
// settable size hint and a plain widget that fills itself with a brush.
// GUI thread only.

#include <QBrush>
#include <QComboBox>
#include <QTreeWidget>
#include <QWidget>

// An empty widget of a fixed size: a gap in tool bars and layouts.
class SpacerWidget : public QWidget
{
    Q_OBJECT
public:
    SpacerWidget(int nW, int nH, QWidget* pParent = nullptr);
    SpacerWidget(const QSize& size, QWidget* pParent = nullptr);
};

// A plain widget whose size hint is the given size.
class SizeHintWidget : public QWidget
{
    Q_OBJECT
public:
    SizeHintWidget(int nW, int nH, QWidget* pParent = nullptr);
    SizeHintWidget(const QSize& size, QWidget* pParent = nullptr);
    QSize sizeHint() const override { return m_sizeHint; }

private:
    QSize m_sizeHint;
};

// The combo box of every list in the program: its popup is wide enough for
// its longest entry. Hover strips test isOpen so that they stay while a
// box's list is open.
//
// Entries can come from files (a score's voice names, a course's users) or
// from the system (devices), and be of any length. The closed box never
// asks for more room than about maxTextChars characters, so that no dialog
// or dock grows beyond the screen for a name; where it is narrower than its
// entry, it ends the entry in "…" and shows it whole in its tool tip, above
// the box's own tip.
class QComboBoxX : public QComboBox
{
    Q_OBJECT
public:
    explicit QComboBoxX(QWidget* pParent = nullptr);
    bool isOpen() const { return m_bOpen; }
    void showPopup() override;
    void hidePopup() override;
    // Pixels the popup's list needs for its widest row, its frame and,
    // where the rows will scroll, the scroll bar.
    int popupWidthNeeded() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The current entry as the closed box shows it: cut with "…" where it
    // does not fit (an editable box shows it in its line edit, uncut).
    QString shownText() const;

    static const int MAX_TEXT_CHARS = 40; // the default
    // A panel's list may ask for less, as much as usual names take.
    void setMaxTextChars(int nChars);
    int maxTextChars() const { return m_nMaxTextChars; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    QSize bounded(QSize hint) const;
    int textRoom() const; // pixels for the current entry's text
    QString cutText(const QString& sText) const;

    bool m_bOpen = false;
    int m_nMaxTextChars = MAX_TEXT_CHARS;
};

class QTreeWidgetX : public QTreeWidget
{
    Q_OBJECT
public:
    explicit QTreeWidgetX(QWidget* pParent = nullptr);
    // (-1, -1): the tree's own size hint.
    void setDesiredSize(const QSize& size) { m_desiredSize = size; }
    QSize sizeHint() const override;

private:
    QSize m_desiredSize{-1, -1};
};

// Fills itself with the brush; a default QBrush paints like a plain QWidget.
class QWidgetX : public QWidget
{
    Q_OBJECT
public:
    explicit QWidgetX(QWidget* pParent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    // Used at the next repaint.
    void setPaintBackground(const QBrush& brush) { m_brush = brush; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QBrush m_brush;
};

#pragma once
// CNumberBoxRule: every number box of the program (QSpinBox, QDoubleSpinBox)
// as the singer types into it. It shows its numbers as the GUI language
// writes them (German: a decimal comma), takes the comma and the point alike
// as the decimal separator, and a typed value that it cannot take (a
// fraction in a box of whole numbers, a value outside its range, more
// decimals than it shows, no number at all) is typed whole and then refused
// where it is confirmed: the box gets back the value it had before the
// typing, and a note beside it says why. A typed value is never read as
// another number (a dropped point, a decimal comma taken for a thousands
// separator), also not by a box that applies its value as it is typed: it
// applies only a text that it can take. Escape throws away what was typed.
// A refused value leaves everything of its window but the note as before
// (a list that a box applying as it is typed opened and scrolled). Another
// window, a menu, the menu bar, a list's popup, the window minimised or the
// box's panel floated or docked only interrupts the typing into a box that
// applies on confirm: nothing is read meanwhile, and the typed text waits.
// A click on a dialog's OK with a refused value does what Return does: the
// note, and the dialog stays open. GUI thread.

#include "ViewStates.h"

#include <QLocale>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QAbstractSpinBox;
class QLabel;
class QTimer;

class CNumberBoxRule : public QObject
{
    Q_OBJECT

public:
    // Makes sLanguage's locale ("de", "en", ...) the application's default,
    // for the boxes made from now on, and filters the application's events
    // while it lives: every box, made before or after, follows the rule.
    // The old default comes back with the rule's end.
    CNumberBoxRule(QObject* pParent, const QString& sLanguage);
    ~CNumberBoxRule() override;

    // Why pBox cannot take sText (its whole text, prefix and suffix
    // included); empty when it can, or when nothing was typed.
    static QString refusal(const QAbstractSpinBox* pBox, const QString& sText);

    // The note that says why, while it shows; empty otherwise.
    QString noteText() const;

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

private:
    class CEscapeWatch;

    // Gives a box the locale, the validator and the watch of its typing.
    void adopt(QAbstractSpinBox* pBox);
    // The singer edits the box's text (before the box reads it).
    void onEdited(QAbstractSpinBox* pBox, const QString& sText);
    // Where the typed text is confirmed (Return, a step, the focus leaving):
    // a text the box cannot take gives way to the value from before the
    // typing, and with bNote the note says why. True when it was refused.
    bool confirm(QAbstractSpinBox* pBox, bool bNote);
    // The value from before the typing, and its text, come back.
    void restore(QAbstractSpinBox* pBox);
    // A press on a dialog's button that accepts it; true when it is taken.
    bool onAcceptPress(QAbstractButton* pButton);
    void showNote(QAbstractSpinBox* pBox, const QString& sText);
    // Whether pBox waits for its typed text to be confirmed.
    bool waitsForConfirm(const QAbstractSpinBox* pBox) const;
    void hideNote();

    QLocale m_oldLocale;
    CEscapeWatch* m_pEscapeWatch; // a child
    QLabel* m_pNote = nullptr;    // a window of its own, made when first needed
    QTimer* m_pNoteTimer = nullptr;
    QPointer<QAbstractSpinBox> m_pNoteBox;
    QPointer<QAbstractSpinBox> m_pTyped;          // the box typed into since its value was last set
    double m_dBefore = 0.0;                       // and its value before the typing
    CViewStates m_viewsBefore;                    // and its window's lists
    QPointer<QAbstractSpinBox> m_pUntracked;      // a box whose tracking waits while it reads a refused text
    QPointer<QAbstractSpinBox> m_pRefusedByClick; // refused as a click took the focus from it
};

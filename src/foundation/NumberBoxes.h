#pragma once
// CNumberBoxRule: every number box of the program (QSpinBox, QDoubleSpinBox)
// as the singer types into it. It shows its numbers as the GUI language
// writes them (German: a decimal comma), takes the comma and the point alike
// as the decimal separator, and a typed value that it cannot take (a
// fraction in a box of whole numbers, a value outside its range, more
// decimals than it shows) is typed whole and then refused where it is
// confirmed: the box keeps its old value and a note beside it says why. A
// typed value is never read as another number (a dropped point, a decimal
// comma taken for a thousands separator). GUI thread.

#include <QLocale>
#include <QObject>
#include <QPointer>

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
    // Gives a box the locale and the validator of the rule.
    void adopt(QAbstractSpinBox* pBox) const;
    // Where the typed text is confirmed (Return, the focus leaving): a text
    // the box cannot take gives way to its value, and with bNote the note
    // says why. True when the text was refused.
    bool confirm(QAbstractSpinBox* pBox, bool bNote);
    void showNote(QAbstractSpinBox* pBox, const QString& sText);
    void hideNote();

    QLocale m_oldLocale;
    QLabel* m_pNote = nullptr; // a window of its own, made when first needed
    QTimer* m_pNoteTimer = nullptr;
    QPointer<QAbstractSpinBox> m_pNoteBox;
};

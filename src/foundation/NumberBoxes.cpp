#include "NumberBoxes.h"

#include "NotePlace.h"
#include "WidgetTools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace {

const int NOTE_MS = 6000; // the note stays this long, unless the box is typed into again

// What the rule needs to know of a box.
struct CBoxForm
{
    bool bNumber = false; // a QSpinBox or QDoubleSpinBox
    bool bWhole = true;   // takes whole numbers only
    int nDecimals = 0;
    double dMin = 0.0, dMax = 0.0;
    QString sPrefix, sSuffix;
};

CBoxForm formOf(const QAbstractSpinBox* pBox)
{
    CBoxForm f;
    if (auto* s = qobject_cast<const QSpinBox*>(pBox)) {
        f.bNumber = true;
        f.dMin = s->minimum(), f.dMax = s->maximum();
        f.sPrefix = s->prefix(), f.sSuffix = s->suffix();
    } else if (auto* d = qobject_cast<const QDoubleSpinBox*>(pBox)) {
        f.bNumber = true;
        f.bWhole = d->decimals() == 0;
        f.nDecimals = d->decimals();
        f.dMin = d->minimum(), f.dMax = d->maximum();
        f.sPrefix = d->prefix(), f.sSuffix = d->suffix();
    }
    return f;
}

// The indexes [nBegin, nEnd) of the number in a box's text.
void numberSpan(const QString& s, const CBoxForm& f, int& nBegin, int& nEnd)
{
    nBegin = !f.sPrefix.isEmpty() && s.startsWith(f.sPrefix) ? f.sPrefix.size() : 0;
    nEnd = !f.sSuffix.isEmpty() && s.endsWith(f.sSuffix) ? s.size() - f.sSuffix.size() : s.size();
    nEnd = std::max(nBegin, nEnd);
}

QString numberOf(const QString& s, const CBoxForm& f)
{
    int a = 0, b = 0;
    numberSpan(s, f, a, b);
    return s.mid(a, b - a).trimmed();
}

// A number as someone types it, whatever the box can take: a sign, digits
// and at most one separator.
bool looksLikeNumber(const QString& sNumber)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]*([.,][0-9]*)?$"));
    return re.match(sNumber).hasMatch();
}

double valueOf(const QAbstractSpinBox* pBox)
{
    if (auto* s = qobject_cast<const QSpinBox*>(pBox))
        return s->value();
    if (auto* d = qobject_cast<const QDoubleSpinBox*>(pBox))
        return d->value();
    return 0.0;
}

// Setting a box's value puts its text back, also when the value stays.
void setValueOf(QAbstractSpinBox* pBox, double dValue)
{
    if (auto* s = qobject_cast<QSpinBox*>(pBox))
        s->setValue(int(std::lround(dValue)));
    else if (auto* d = qobject_cast<QDoubleSpinBox*>(pBox))
        d->setValue(dValue);
}

// A key that makes the box read its text: confirming it, or stepping from it.
bool isReadingKey(int nKey)
{
    return nKey == Qt::Key_Return || nKey == Qt::Key_Enter || nKey == Qt::Key_Up || nKey == Qt::Key_Down ||
           nKey == Qt::Key_PageUp || nKey == Qt::Key_PageDown;
}

// A dialog's button that accepts it: OK, Yes, Apply, or the default one.
bool acceptsDialog(QAbstractButton* pButton)
{
    if (auto* pButtons = qobject_cast<QDialogButtonBox*>(pButton->parentWidget())) {
        const QDialogButtonBox::ButtonRole role = pButtons->buttonRole(pButton);
        return role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole ||
               role == QDialogButtonBox::ApplyRole;
    }
    auto* pPush = qobject_cast<QPushButton*>(pButton);
    return pPush && pPush->isDefault();
}

// The line edit's validator in a box: the box's own, with the comma and the
// point both read as the decimal separator, and a number that the box
// cannot take let in whole, so that the rule refuses it when it is
// confirmed instead of a keystroke dropped on the way (12.5 became 125).
class CNumberValidator : public QValidator
{
public:
    CNumberValidator(QAbstractSpinBox* pBox, QValidator* pOwn)
        : QValidator(pBox)
        , m_pBox(pBox)
        , m_pOwn(pOwn)
    {}

    State validate(QString& sInput, int& nPos) const override
    {
        const CBoxForm f = formOf(m_pBox);
        const QString sTyped = numberOf(sInput, f);
        if (!f.bWhole) {
            const QChar decimal = m_pBox->locale().decimalPoint();
            int a = 0, b = 0;
            numberSpan(sInput, f, a, b);
            for (int i = a; i < b; ++i)
                if (sInput[i] == QLatin1Char('.') || sInput[i] == QLatin1Char(','))
                    sInput[i] = decimal;
        }
        const QString sShown = numberOf(sInput, f);
        State st = m_pOwn ? m_pOwn->validate(sInput, nPos) : m_pBox->validate(sInput, nPos);
        if (st == Invalid)
            st = looksLikeNumber(numberOf(sInput, f)) ? Intermediate : Invalid;
        if (st != Invalid)
            noteTyped(sTyped, sShown, numberOf(sInput, f));
        return st;
    }

    // The number as the singer typed it, for the number sShown that the
    // box shows; sShown itself where the box shows another.
    QString asTyped(const QString& sShown) const { return sShown == m_sShown ? m_sTyped : sShown; }

    void fixup(QString& sInput) const override
    {
        if (m_pOwn)
            m_pOwn->fixup(sInput);
        else
            m_pBox->fixup(sInput);
    }

private:
    // The edit changed the shown number from m_sShown to sShown (which the
    // box may still rewrite to sFinal), as the typed sTyped: the typed
    // number follows, its unchanged start and end kept as they were typed.
    void noteTyped(const QString& sTyped, const QString& sShown, const QString& sFinal) const
    {
        if (sFinal != sShown || sTyped.size() != sShown.size()) {
            m_sShown = m_sTyped = sFinal;
            return;
        }
        const int nMax = std::min(sShown.size(), m_sShown.size());
        int p = 0, e = 0;
        while (p < nMax && sShown[p] == m_sShown[p])
            ++p;
        while (e < nMax - p && sShown[sShown.size() - 1 - e] == m_sShown[m_sShown.size() - 1 - e])
            ++e;
        m_sTyped = m_sTyped.left(p) + sTyped.mid(p, sTyped.size() - p - e) + m_sTyped.right(e);
        m_sShown = sShown;
    }

    QAbstractSpinBox* m_pBox;
    QPointer<QValidator> m_pOwn; // the box's own, which adds its prefix and suffix
    // The number that the box shows, and as it was typed: the comma and
    // the point alike show as the language's separator.
    mutable QString m_sShown, m_sTyped;
};

// The number sNumber of pBox's text as the singer typed it.
QString asTyped(const QAbstractSpinBox* pBox, const QString& sNumber)
{
    const auto* pEdit = pBox->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    const auto* pValidator = pEdit ? dynamic_cast<const CNumberValidator*>(pEdit->validator()) : nullptr;
    return pValidator ? pValidator->asTyped(sNumber) : sNumber;
}

} // namespace

// Escape in a number box throws away what was typed (the key's override
// and its press, whichever comes), before any other filter sees the key.
class CNumberBoxRule::CEscapeWatch : public QObject
{
public:
    explicit CEscapeWatch(CNumberBoxRule* pRule)
        : QObject(pRule)
        , m_pRule(pRule)
    {}

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        const QEvent::Type t = pEvent->type();
        if ((t == QEvent::ShortcutOverride || t == QEvent::KeyPress) &&
            static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape)
            if (auto* pBox = qobject_cast<QAbstractSpinBox*>(pObj); pBox && formOf(pBox).bNumber && !anyOverflowOpen())
                m_pRule->restore(pBox);
        return false;
    }

    // Escape with a tool bar's overflow open only closes the overflow; the box
    // keeps what was typed into it.
    static bool anyOverflowOpen()
    {
        for (QWidget* pTop : QApplication::topLevelWidgets())
            for (QToolBar* pBar : pTop->findChildren<QToolBar*>())
                if (isToolBarOverflowOpen(pBar))
                    return true;
        return false;
    }

private:
    CNumberBoxRule* m_pRule;
};

CNumberBoxRule::CNumberBoxRule(QObject* pParent, const QString& sLanguage)
    : QObject(pParent)
    , m_oldLocale(QLocale())
    , m_pEscapeWatch(new CEscapeWatch(this))
{
    QLocale::setDefault(QLocale(sLanguage));
    for (QWidget* w : QApplication::allWidgets())
        if (auto* pBox = qobject_cast<QAbstractSpinBox*>(w))
            adopt(pBox);
    qApp->installEventFilter(this);
    qApp->installEventFilter(m_pEscapeWatch);
}

CNumberBoxRule::~CNumberBoxRule()
{
    qApp->removeEventFilter(m_pEscapeWatch);
    qApp->removeEventFilter(this);
    delete m_pNote;
    QLocale::setDefault(m_oldLocale);
}

QString CNumberBoxRule::refusal(const QAbstractSpinBox* pBox, const QString& sText)
{
    const CBoxForm f = formOf(pBox);
    const QString sNumber = numberOf(sText, f);
    if (!f.bNumber || sNumber.isEmpty() || (!pBox->specialValueText().isEmpty() && sText == pBox->specialValueText()))
        return {};
    // The note quotes the number as it was typed, not as the box shows it.
    const QString sQuoted = asTyped(pBox, sNumber);
    if (!sNumber.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return tr("„%1“ ist keine Zahl.").arg(sQuoted);
    const int nSeparator = std::max(sNumber.indexOf(QLatin1Char('.')), sNumber.indexOf(QLatin1Char(',')));
    if (!f.bWhole && nSeparator >= 0 && sNumber.size() - nSeparator - 1 > f.nDecimals)
        return tr("„%1“ geht hier nicht: zu viele Nachkommastellen (höchstens %2).").arg(sQuoted).arg(f.nDecimals);
    // Qt reads a point in a box of whole numbers as a thousands separator
    // (German) or drops it: a fraction is refused before Qt sees it.
    bool bRefused = f.bWhole && nSeparator >= 0;
    if (!bRefused) {
        QString s = sText;
        int nPos = s.size();
        if (pBox->validate(s, nPos) != QValidator::Acceptable) {
            pBox->fixup(s);
            nPos = s.size();
            bRefused = pBox->validate(s, nPos) != QValidator::Acceptable;
        }
    }
    if (!bRefused)
        return {};
    // The range as the box writes its numbers.
    QLocale loc = pBox->locale();
    if (!pBox->isGroupSeparatorShown())
        loc.setNumberOptions(loc.numberOptions() | QLocale::OmitGroupSeparator);
    const QString sMin = loc.toString(f.dMin, 'f', f.nDecimals), sMax = loc.toString(f.dMax, 'f', f.nDecimals);
    return f.bWhole ? tr("„%1“ geht hier nicht: nur ganze Zahlen von %2 bis %3.").arg(sQuoted, sMin, sMax)
                    : tr("„%1“ geht hier nicht: nur Zahlen von %2 bis %3.").arg(sQuoted, sMin, sMax);
}

QString CNumberBoxRule::noteText() const
{
    return m_pNote && m_pNote->isVisible() ? m_pNote->text() : QString();
}

void CNumberBoxRule::adopt(QAbstractSpinBox* pBox)
{
    if (!formOf(pBox).bNumber)
        return;
    if (pBox->locale() != QLocale())
        pBox->setLocale(QLocale());
    auto* pEdit = pBox->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!pEdit || dynamic_cast<const CNumberValidator*>(pEdit->validator()))
        return;
    pEdit->setValidator(new CNumberValidator(pBox, const_cast<QValidator*>(pEdit->validator())));
    // The line edit tells of the singer's edit before the box reads the new
    // text (its textChanged), and the box has read it when our own
    // textChanged comes, made after the box's.
    connect(pEdit, &QLineEdit::textEdited, this, [this, pBox](const QString& s) { onEdited(pBox, s); });
    connect(pEdit, &QLineEdit::textChanged, this, [this, pBox]() {
        if (m_pUntracked == pBox) {
            pBox->setKeyboardTracking(true);
            m_pUntracked = nullptr;
        }
    });
}

void CNumberBoxRule::onEdited(QAbstractSpinBox* pBox, const QString& sText)
{
    if (m_pTyped != pBox) {
        m_pTyped = pBox;
        m_dBefore = valueOf(pBox);
        m_viewsBefore.take(pBox->window());
    }
    // A box that applies its value as it is typed would apply what Qt reads
    // from a text that the rule refuses (12,5 as 125): it waits meanwhile.
    if (pBox->keyboardTracking() && !refusal(pBox, sText).isEmpty()) {
        pBox->setKeyboardTracking(false);
        m_pUntracked = pBox;
    }
}

bool CNumberBoxRule::confirm(QAbstractSpinBox* pBox, bool bNote)
{
    if (pBox->isReadOnly())
        return false;
    const QString sWhy = refusal(pBox, pBox->text());
    if (sWhy.isEmpty()) {
        if (m_pTyped == pBox)
            m_pTyped = nullptr; // Qt takes the text now
        return false;
    }
    restore(pBox);
    if (bNote)
        showNote(pBox, sWhy);
    return true;
}

void CNumberBoxRule::restore(QAbstractSpinBox* pBox)
{
    const bool bTyped = m_pTyped == pBox;
    const double dValue = bTyped ? m_dBefore : valueOf(pBox);
    m_pTyped = nullptr;
    setValueOf(pBox, dValue);
    // What the typing changed beside the value (a box that applies as it is
    // typed opened a list's branch and scrolled to it) is taken back too.
    if (bTyped)
        m_viewsBefore.putBack();
    m_viewsBefore.clear();
}

bool CNumberBoxRule::waitsForConfirm(const QAbstractSpinBox* pBox) const
{
    return pBox == m_pTyped && !pBox->keyboardTracking() && pBox != m_pUntracked;
}

bool CNumberBoxRule::onAcceptPress(QAbstractButton* pButton)
{
    QPointer<QAbstractSpinBox> pRefused = m_pRefusedByClick;
    m_pRefusedByClick = nullptr;
    if (!acceptsDialog(pButton) || !pButton->isEnabled())
        return false;
    // The press took the focus from a box that refused its text: the box
    // has it back, with the note, and the dialog stays open.
    if (pRefused && pRefused->window() == pButton->window()) {
        pRefused->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // A button that takes no focus: the box reads its text as on Return.
    auto* pBox = qobject_cast<QAbstractSpinBox*>(pButton->window()->focusWidget());
    if (!pBox || !formOf(pBox).bNumber)
        return false;
    if (confirm(pBox, true))
        return true;
    pBox->interpretText();
    return false;
}

void CNumberBoxRule::showNote(QAbstractSpinBox* pBox, const QString& sText)
{
    if (!pBox->isVisible())
        return;
    if (!m_pNote) {
        // Looks like a tool tip, which closes at the next key; this one
        // stays until the box is typed into again or for a few seconds.
        m_pNote = new QLabel(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
        m_pNote->setObjectName(QStringLiteral("numberBoxNote"));
        m_pNote->setAttribute(Qt::WA_ShowWithoutActivating);
        m_pNote->setForegroundRole(QPalette::ToolTipText);
        m_pNote->setBackgroundRole(QPalette::ToolTipBase);
        m_pNote->setPalette(QToolTip::palette());
        m_pNote->setFont(QToolTip::font());
        m_pNote->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_pNote->setMargin(3);
        m_pNote->setAutoFillBackground(true);
        m_pNoteTimer = new QTimer(this);
        m_pNoteTimer->setSingleShot(true);
        connect(m_pNoteTimer, &QTimer::timeout, this, &CNumberBoxRule::hideNote);
    }
    m_pNoteBox = pBox;
    m_pNote->setText(sText);
    placeNoteBeside(m_pNote, pBox);
    m_pNote->show();
    m_pNoteTimer->start(NOTE_MS);
}

void CNumberBoxRule::hideNote()
{
    if (m_pNote)
        m_pNote->hide();
    m_pNoteBox = nullptr;
}

bool CNumberBoxRule::eventFilter(QObject* pObj, QEvent* pEvent)
{
    const QEvent::Type t = pEvent->type();
    if (t == QEvent::MouseButtonPress && pObj->isWidgetType()) {
        if (auto* pButton = qobject_cast<QAbstractButton*>(pObj))
            return onAcceptPress(pButton);
        m_pRefusedByClick = nullptr;
    }
    auto* pBox = qobject_cast<QAbstractSpinBox*>(pObj);
    if (!pBox || !formOf(pBox).bNumber)
        return QObject::eventFilter(pObj, pEvent);
    switch (t) {
    case QEvent::Polish:
        adopt(pBox);
        break;
    case QEvent::FocusIn:
        // The Escape watch sees the box's keys before the window's own
        // filters see them: Escape, which sends the focus home there, first
        // throws away what was typed.
        qApp->installEventFilter(m_pEscapeWatch);
        break;
    case QEvent::KeyPress:
        if (pBox == m_pNoteBox)
            hideNote();
        // A refused value's Return or step goes no further: a dialog stays
        // open with its note.
        if (isReadingKey(static_cast<QKeyEvent*>(pEvent)->key()) && confirm(pBox, true))
            return true;
        break;
    case QEvent::Wheel:
        if (pBox->hasFocus() && confirm(pBox, true))
            return true;
        break;
    case QEvent::MouseButtonPress: // on its arrows
        if (confirm(pBox, true))
            return true;
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(pEvent)->reason();
        // Another window, a menu or the menu bar interrupts the typing: the
        // box's text waits, unread (Qt would apply it here), and its line
        // edit only turns its cursor off, where that fixes up nothing (a
        // refused "12,5" would become 125). So does a list opened the first
        // time, which takes the focus into its popup with no reason of its
        // own, and the box's hiding (its panel floated or docked), after
        // which Qt hands the focus on as Tab would.
        const bool bIntoPopup = r == Qt::OtherFocusReason && QApplication::activePopupWidget() &&
                                QApplication::activePopupWidget() != pBox->window();
        if ((r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason ||
             bIntoPopup || !pBox->isVisible()) &&
            waitsForConfirm(pBox)) {
            auto* pEdit = pBox->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
            if (pEdit && pEdit->hasAcceptableInput())
                QApplication::sendEvent(pEdit, pEvent);
            pBox->update();
            return true;
        }
        // No note over another program that took the activation.
        if (confirm(pBox, r != Qt::ActiveWindowFocusReason) && r == Qt::MouseFocusReason)
            m_pRefusedByClick = pBox;
        break;
    }
    case QEvent::ActivationChange: // the box reads its text when its window turns inactive
        if (!pBox->isActiveWindow() && waitsForConfirm(pBox))
            return true;
        confirm(pBox, false);
        break;
    case QEvent::Close:
        confirm(pBox, false);
        break;
    case QEvent::Hide:
        if (pBox == m_pNoteBox)
            hideNote();
        // Its window minimised, its panel floated or docked: the text waits,
        // unread (Qt would apply it here, and put the value's text back when
        // the box shows again).
        if (waitsForConfirm(pBox))
            return true;
        confirm(pBox, false);
        break;
    case QEvent::Show:
        if (waitsForConfirm(pBox))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(pObj, pEvent);
}

#include "NumberBoxes.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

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
        if (!f.bWhole) {
            const QChar decimal = m_pBox->locale().decimalPoint();
            int a = 0, b = 0;
            numberSpan(sInput, f, a, b);
            for (int i = a; i < b; ++i)
                if (sInput[i] == QLatin1Char('.') || sInput[i] == QLatin1Char(','))
                    sInput[i] = decimal;
        }
        const State st = m_pOwn ? m_pOwn->validate(sInput, nPos) : m_pBox->validate(sInput, nPos);
        if (st != Invalid)
            return st;
        return looksLikeNumber(numberOf(sInput, f)) ? Intermediate : Invalid;
    }

    void fixup(QString& sInput) const override
    {
        if (m_pOwn)
            m_pOwn->fixup(sInput);
        else
            m_pBox->fixup(sInput);
    }

private:
    QAbstractSpinBox* m_pBox;
    QPointer<QValidator> m_pOwn; // the box's own, which adds its prefix and suffix
};

} // namespace

CNumberBoxRule::CNumberBoxRule(QObject* pParent, const QString& sLanguage)
    : QObject(pParent)
    , m_oldLocale(QLocale())
{
    QLocale::setDefault(QLocale(sLanguage));
    for (QWidget* w : QApplication::allWidgets())
        if (auto* pBox = qobject_cast<QAbstractSpinBox*>(w))
            adopt(pBox);
    qApp->installEventFilter(this);
}

CNumberBoxRule::~CNumberBoxRule()
{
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
    // Qt reads a point in a box of whole numbers as a thousands separator
    // (German) or drops it: a fraction is refused before Qt sees it.
    bool bRefused = f.bWhole && (sNumber.contains(QLatin1Char('.')) || sNumber.contains(QLatin1Char(',')));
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
    const QLocale loc = pBox->locale();
    const QString sMin = loc.toString(f.dMin, 'f', f.nDecimals), sMax = loc.toString(f.dMax, 'f', f.nDecimals);
    return f.bWhole ? tr("„%1“ geht hier nicht: nur ganze Zahlen von %2 bis %3.").arg(sNumber, sMin, sMax)
                    : tr("„%1“ geht hier nicht: nur Zahlen von %2 bis %3.").arg(sNumber, sMin, sMax);
}

QString CNumberBoxRule::noteText() const
{
    return m_pNote && m_pNote->isVisible() ? m_pNote->text() : QString();
}

void CNumberBoxRule::adopt(QAbstractSpinBox* pBox) const
{
    if (!formOf(pBox).bNumber)
        return;
    if (pBox->locale() != QLocale())
        pBox->setLocale(QLocale());
    auto* pEdit = pBox->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!pEdit || dynamic_cast<const CNumberValidator*>(pEdit->validator()))
        return;
    pEdit->setValidator(new CNumberValidator(pBox, const_cast<QValidator*>(pEdit->validator())));
}

bool CNumberBoxRule::confirm(QAbstractSpinBox* pBox, bool bNote)
{
    if (pBox->isReadOnly())
        return false;
    const QString sWhy = refusal(pBox, pBox->text());
    if (sWhy.isEmpty())
        return false;
    // Setting the value it has puts its text back.
    if (auto* s = qobject_cast<QSpinBox*>(pBox))
        s->setValue(s->value());
    else if (auto* d = qobject_cast<QDoubleSpinBox*>(pBox))
        d->setValue(d->value());
    if (bNote)
        showNote(pBox, sWhy);
    return true;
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
    // Its whole text: adjustSize() would cap a window at two thirds of the
    // screen's width, which cut a long note off on a small screen.
    m_pNote->resize(m_pNote->sizeHint());
    m_pNote->move(pBox->mapToGlobal(QPoint(0, pBox->height() + 2)));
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
    if (t != QEvent::Polish && t != QEvent::KeyPress && t != QEvent::FocusOut && t != QEvent::Hide)
        return QObject::eventFilter(pObj, pEvent);
    auto* pBox = qobject_cast<QAbstractSpinBox*>(pObj);
    if (!pBox)
        return QObject::eventFilter(pObj, pEvent);
    switch (t) {
    case QEvent::Polish:
        adopt(pBox);
        break;
    case QEvent::KeyPress: {
        if (pBox == m_pNoteBox)
            hideNote();
        // A refused value's Return goes no further: a dialog stays open
        // with its note.
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && confirm(pBox, true))
            return true;
        break;
    }
    case QEvent::FocusOut:
        // No note over another program that took the activation.
        confirm(pBox, static_cast<QFocusEvent*>(pEvent)->reason() != Qt::ActiveWindowFocusReason);
        break;
    default: // Hide
        if (pBox == m_pNoteBox)
            hideNote();
        break;
    }
    return QObject::eventFilter(pObj, pEvent);
}

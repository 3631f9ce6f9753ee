/*
 * Builds a column of rows for the note display (clef, time, key, bar-line shift) and keeps them in
 * step with the document's CNoteSettings. A handler copies the whole record, puts in the values of
 * its own controls and hands the copy to the hub, in most cases through commit, which drops
 * unchanged records. adaptControls goes the other way, from the document to the controls, and must
 * not set off the handlers while it does so. The order of the addRow calls matters, because
 * adaptVisibility and the constructor address rows by index.
 */
#include "NoteControlWidget.h"

#include "CourseSpecialBehav.h"
#include "GuiHub.h"
#include "LazyIcon.h"
#include "MusicClef.h"
#include "MusicKey.h"
#include "NoteSettingsDlg.h"
#include "SmallWidgets.h"
#include "SongDoc.h"
#include "WidgetTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace {

// Offered both as the denominator of the time signature and as that of the bar-line shift.
const int NOTE_VALUES[] = {1, 2, 4, 8, 16, 32};

void setTips(const std::vector<QWidget*>& widgets, const QString& sTool, const QString& sStatus)
{
    for (QWidget* w : widgets) {
        w->setToolTip(sTool);
        w->setStatusTip(sStatus);
    }
}

// The number is stored as item data as well as text; the handlers read it back with currentData,
// and adaptControls selects by it.
void fillNoteValues(QComboBox* pCombo)
{
    for (int v : NOTE_VALUES)
        pCombo->addItem(QString::number(v), v);
}

} // namespace

// The hub must already deliver a document here, since adaptControls reads it before the
// constructor ends.
NoteControlWidget::NoteControlWidget(CGuiHub* pHub, QWidget* pParent)
    : QWidget(pParent)
    , m_pHub(pHub)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);

    m_pMore = new QPushButton(tr("&Mehr..."));
    m_pMore->setToolTip(tr("Weitere Einstellungen zur Notendarstellung\n(Alteration: fis oder ges?, transponierende "
                           "Instrumente, Quantisierung)"));
    m_pMore->setStatusTip(
        tr("Weitere Einstellungen zur Notendarstellung (Alteration, transponierende Instrumente, Quantisierung)"));
    addRow({m_pMore}, -1);

    m_pRealtime = new QCheckBox(tr("&Echtzeitkontrolle"));
    m_pRealtime->setToolTip(tr("Anzeige der aktuellen Tonhöhe aus der Aufnahme zur sofortigen Kontrolle.\nDie Anzeige "
                               "basiert auf der geglätteten Tonhöhe, siehe Fenster 'Tonhöhe und Bewertung'."));
    m_pRealtime->setStatusTip(tr("Anzeige der aktuellen Tonhöhe zur sofortigen Kontrolle"));
    addRow({m_pRealtime}, -1);

    m_pClefType = new QComboBoxX;
    auto* pClefLabel = new QLabel(tr("&Schlüssel:"));
    pClefLabel->setBuddy(m_pClefType);
    setTips({pClefLabel}, tr("Notenschlüssel (Typ und Oktavierung)"), tr("Notenschlüssel (Typ und Oktavierung)"));
    addRow({pClefLabel}, -1);

    m_pClefType->setIconSize(QSize(20, 20));
    for (int nType = 0; nType < CMusicClef::NUM_TYPES; nType++)
        m_pClefType->addItem(CMusicClef::getTypeIcon(nType), CMusicClef::getTypeName(nType, false), nType);
    setTips({m_pClefType}, tr("Notenschlüssel (Typ)"), tr("Notenschlüssel (Typ)"));
    addRow({m_pClefType}, -1);

    m_pClefOct = new QComboBoxX;
    m_pClefOct->setIconSize(QSize(20, 20));
    // The entries show only an icon. The value sits in the item data and differs from the index:
    // octave 0 is at index 1.
    for (int nOct : {1, 0, -1})
        m_pClefOct->addItem(CMusicClef::getOctIcon(nOct), QString(), nOct);
    setTips({m_pClefOct}, tr("Notenschlüssel (Oktavierung)"), tr("Notenschlüssel (Oktavierung)"));
    addRow({m_pClefOct}, -1);

    // The text is a filler; adaptControls sets the real one, which depends on the practice mode,
    // before the constructor returns.
    m_pTimeKeyLabel = new QLabel(QStringLiteral("XXX"));
    addRow({m_pTimeKeyLabel}, -1);

    m_pTimeNum = new QSpinBox;
    m_pTimeNum->setRange(1, 32);
    // A typed number applies whole, on Return or when the focus leaves: each
    // digit would re-bar the notes (12 passes through 1). The arrows and the
    // wheel still apply at once.
    m_pTimeNum->setKeyboardTracking(false);
    m_pTimeDen = new QComboBoxX;
    fillNoteValues(m_pTimeDen);
    auto* pSlash = new QLabel(QStringLiteral("/"));
    setTips({m_pTimeNum, pSlash, m_pTimeDen}, tr("Takt (Zähler und Nenner)"), tr("Takt (Zähler und Nenner)"));
    m_pBarShift = new QPushButton;
    m_pBarShift->setIcon(lazyIcon(QStringLiteral(":/gui/icons/moveBar.png")));
    m_pBarShift->setToolTip(tr("Taktstriche verschieben\n(Korrektur Auftakt, Taktwechsel)"));
    m_pBarShift->setStatusTip(tr("Taktstriche verschieben (Korrektur Auftakt, Taktwechsel)"));
    addRow({m_pTimeNum, pSlash, m_pTimeDen, m_pBarShift}, 1);

    m_pKey = new QComboBoxX;
    // The key names change between major and minor, so the box has to follow its contents;
    // getMaxSize allows for the width that results.
    m_pKey->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pKey->setMaxVisibleItems(15);
    m_pMinor = new QComboBoxX;
    m_pMinor->addItem(CMusicKey::getKeyTypeName(false), false);
    m_pMinor->addItem(CMusicKey::getKeyTypeName(true), true);
    auto* pDash = new QLabel(QStringLiteral("-"));
    setTips({m_pKey, pDash, m_pMinor},
            tr("Tonart (klingend).\nDur/Moll beeinflusst die Alteration (fis oder ges?).\nHier können Sie die Tonart "
               "(ohne Transponierung) korrigieren,\nsollte sie nach Import einer Übevorlage nicht stimmen.\nAlteration "
               "und für transponierende Instrumente: Mehr...\nTransponieren: Extras -> Transponieren."),
            tr("Tonart (klingend)"));
    addRow({m_pKey, pDash, m_pMinor}, 1);

    // The bar-line shift pop-up.
    m_pBarShiftMenu = new QMenu(this);
    auto* pMenuWidget = new QWidget;
    auto* pMenuLayout = new QVBoxLayout(pMenuWidget);
    pMenuLayout->setContentsMargins(4, 4, 4, 4);
    pMenuLayout->addWidget(new QLabel(tr("Verschiebe alle Taktstriche um:")));
    auto* pShiftRow = new QHBoxLayout;
    pShiftRow->setSpacing(2);
    m_pBarShiftNum = new QSpinBox;
    // Negative values are allowed because the lines can move either way; adaptControls shows the
    // sign as a left or right icon on the button.
    m_pBarShiftNum->setRange(-1000, 1000);
    m_pBarShiftNum->setKeyboardTracking(false);
    m_pBarShiftDen = new QComboBoxX;
    fillNoteValues(m_pBarShiftDen);
    auto* pShiftSlash = new QLabel(QStringLiteral("/"));
    pShiftRow->addWidget(m_pBarShiftNum);
    pShiftRow->addWidget(pShiftSlash);
    pShiftRow->addWidget(m_pBarShiftDen);
    pMenuLayout->addLayout(pShiftRow);
    pMenuLayout->addStretch();
    // findChild fetches the caption, to which no pointer was kept. It is the first label in the
    // pop-up, as pShiftSlash joined only later with its row.
    setTips({pMenuWidget->findChild<QLabel*>(), m_pBarShiftNum, pShiftSlash, m_pBarShiftDen},
            tr("Sollten die Taktstriche an falschen Stellen sitzen,\nkönnen Sie sie hier nach rechts oder links "
               "verschieben."),
            tr("Taktstriche verschieben (Korrektur Auftakt, Taktwechsel)"));
    // The action takes ownership of pMenuWidget and belongs to the menu, which belongs to this
    // widget, so nothing here needs an explicit delete.
    auto* pAction = new QWidgetAction(m_pBarShiftMenu);
    pAction->setDefaultWidget(pMenuWidget);
    m_pBarShiftMenu->addAction(pAction);

    // Picks the int overloads of the signals. Controls that form one value share a slot, which is
    // why the handlers below read both parts whichever one changed.
    const auto comboChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto spinChanged = QOverload<int>::of(&QSpinBox::valueChanged);
    connect(m_pMore, &QPushButton::clicked, this, &NoteControlWidget::on_more);
    connect(m_pRealtime, &QCheckBox::toggled, this, &NoteControlWidget::on_realtimeChanged);
    connect(m_pClefType, comboChanged, this, &NoteControlWidget::on_clefChanged);
    connect(m_pClefOct, comboChanged, this, &NoteControlWidget::on_clefChanged);
    connect(m_pTimeNum, spinChanged, this, &NoteControlWidget::on_timeChanged);
    connect(m_pTimeDen, comboChanged, this, &NoteControlWidget::on_timeChanged);
    connect(m_pBarShift, &QPushButton::clicked, this, &NoteControlWidget::on_timeOffset);
    connect(m_pBarShiftNum, spinChanged, this, &NoteControlWidget::on_timeOffsetChanged);
    connect(m_pBarShiftDen, comboChanged, this, &NoteControlWidget::on_timeOffsetChanged);
    connect(m_pKey, comboChanged, this, &NoteControlWidget::on_keyChanged);
    connect(m_pMinor, comboChanged, this, &NoteControlWidget::on_keyChanged);

    // Measured with every row shown; the time row keeps its height when the
    // shift button hides.
    adaptControls(true);
    m_rows[6]->setMinimumHeight(m_rows[6]->sizeHint().height());
    m_maxSize = sizeHint();
    m_bExpanded = false;
    adaptControls(false);
}

// Appends a row and records it in m_rows, so the order of the calls fixes the indices: 0 to 5 are
// the button, the check box, the clef rows and the time/key label, 6 is the time signature and 7
// the key. A new row in between means changing the index 6 in the constructor and in
// adaptVisibility. A negative nSpacing keeps the style's own spacing. The layouts give the widgets
// their parent, so they are deleted with the row.
QWidget* NoteControlWidget::addRow(const std::vector<QWidget*>& widgets, int nSpacing)
{
    auto* pRow = new QWidget(this);
    auto* pLayout = new QHBoxLayout(pRow);
    pLayout->setContentsMargins(2, 2, 2, 2);
    if (nSpacing >= 0)
        pLayout->setSpacing(nSpacing);
    for (QWidget* w : widgets)
        pLayout->addWidget(w);
    pLayout->addStretch();
    layout()->addWidget(pRow);
    m_rows.push_back(pRow);
    return pRow;
}

// Shows the document's settings in the controls without writing anything back. Signals are blocked
// around the changes because a handler would otherwise commit a half-updated state: going from 4/4
// to 6/8, setValue(6) would run on_timeChanged while the denominator box still says 4, and 6/4
// would reach the document. bNoVisibility leaves the rows as they are, which the constructor uses
// to measure them.
void NoteControlWidget::adaptControls(bool bNoVisibility)
{
    const CSongDoc* pDoc = m_pHub->getDoc();
    const CNoteSettings& s = pDoc->m_noteSett;
    const bool bSpec = pDoc->m_nPractMode == CSongDoc::MODE_SPEC;

    {
        const QSignalBlocker b(m_pRealtime);
        m_pRealtime->setChecked(s.m_bRealtimeNote);
    }
    setCurrentDataBL(m_pClefType, s.m_clef.m_nType, false);
    setCurrentDataBL(m_pClefOct, s.m_clef.m_nOct, false);

    // The label's shortcut moves the focus to its buddy. Outside MODE_SPEC the time row is hidden,
    // so the buddy has to be the key box there.
    if (bSpec) {
        m_pTimeKeyLabel->setText(tr("&Takt und Tonart:"));
        m_pTimeKeyLabel->setToolTip(tr("Takt und Tonart (klingend).\nDur/Moll beeinflusst die Alteration (fis oder "
                                       "ges?).\nDetails und für transponierende Instrumente -> Mehr..."));
        m_pTimeKeyLabel->setStatusTip(tr("Takt und Tonart (klingend)"));
        m_pTimeKeyLabel->setBuddy(m_pTimeNum);
    } else {
        m_pTimeKeyLabel->setText(tr("&Tonart:"));
        m_pTimeKeyLabel->setToolTip(tr("Tonart (klingend).\nDur/Moll beeinflusst die Alteration (fis oder "
                                       "ges?).\nDetails und für transponierende Instrumente -> Mehr..."));
        m_pTimeKeyLabel->setStatusTip(tr("Tonart (klingend)"));
        m_pTimeKeyLabel->setBuddy(m_pKey);
    }

    {
        const QSignalBlocker b(m_pTimeNum);
        m_pTimeNum->setValue(s.m_time.m_nNum);
    }
    setCurrentDataBL(m_pTimeDen, s.m_time.m_nDenom, false);

    // Only the sign of the numerator picks the icon: -1 loads moveBarL.png, 0 moveBar.png and 3
    // moveBarR.png.
    const int p = s.m_timeOffset.p;
    m_pBarShift->setIcon(lazyIcon(QStringLiteral(":/gui/icons/moveBar%1.png")
                                      .arg(p < 0 ? QStringLiteral("L") : (p > 0 ? QStringLiteral("R") : QString()))));

    {
        // The list is rebuilt on each call because the tone names depend on major or minor.
        // Without the blocker, clear() would run on_keyChanged with no current item, and its empty
        // data would be read as 0 fifths.
        const QSignalBlocker b(m_pKey);
        m_pKey->clear();
        // Runs from 6 down to -6 and sets 0 off with a separator on either side. That makes 13
        // keys and 2 separators, the 15 entries the box shows without scrolling. The separators
        // shift the positions (0 is at index 7, -1 at index 9), so a key has to be found by its
        // data and not by its index.
        for (int f = 6; f >= -6; f--) {
            if (f == 0)
                m_pKey->insertSeparator(m_pKey->count());
            m_pKey->addItem(CMusicKey::getKeyIcon(f), CMusicKey::getKeyToneName(f, s.m_key.m_bMinor), f);
            if (f == 0)
                m_pKey->insertSeparator(m_pKey->count());
        }
    }
    setCurrentDataBL(m_pKey, s.m_key.m_nFifths, false);
    setCurrentDataBL(m_pMinor, s.m_key.m_bMinor, false);
    // Gives both boxes the height of the taller one, so that they line up in their row.
    const int nKeyH = std::max(m_pKey->sizeHint().height(), m_pMinor->sizeHint().height());
    m_pKey->setMinimumHeight(nKeyH);
    m_pMinor->setMinimumHeight(nKeyH);

    {
        const QSignalBlocker b(m_pBarShiftNum);
        m_pBarShiftNum->setValue(s.m_timeOffset.p);
    }
    setCurrentDataBL(m_pBarShiftDen, s.m_timeOffset.q, false);

    if (!bNoVisibility)
        adaptVisibility();
}

void NoteControlWidget::setExpand(bool bExpand)
{
    m_bExpanded = bExpand;
    adaptVisibility();
}

// Collapsed, only the key row stays, joined by the time row in MODE_SPEC; expanding adds rows 0 to
// 5 and the shift button. The time row stays hidden in other modes even when expanded. Both the
// expand state and the practice mode count, so this has to run after a change of either.
void NoteControlWidget::adaptVisibility()
{
    const bool bSpec = m_pHub->getDoc()->m_nPractMode == CSongDoc::MODE_SPEC;
    m_pBarShift->setVisible(m_bExpanded);
    for (int i = 0; i < NUM_ROWS; i++)
        m_rows[size_t(i)]->setVisible((i >= 6 || m_bExpanded) && (i != 6 || bSpec));
}

// The height is the one measured in the constructor with all rows shown, whatever is visible now.
// The width may have grown since, for example through longer key names, so the larger of the two
// counts.
QSize NoteControlWidget::getMaxSize() const
{
    return QSize(std::max(m_maxSize.width(), sizeHint().width()), m_maxSize.height());
}

// m_pBarShiftDen is not asked, because it sits inside the shift pop-up, which m_bMenuOpen covers.
bool NoteControlWidget::isComboOpen() const
{
    return m_pClefType->isOpen() || m_pClefOct->isOpen() || m_pKey->isOpen() || m_pMinor->isOpen() ||
           m_pTimeDen->isOpen() || m_bMenuOpen;
}

void NoteControlWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient spans the current width, and its alpha of 220 lets a little of what lies
    // beneath show through.
    QLinearGradient grad(0, 0, width(), 0);
    grad.setColorAt(0, QColor(230, 230, 150, 220));
    grad.setColorAt(1, QColor(200, 200, 160, 220));
    p.fillRect(rect(), grad);
}

// The dialog works on a local copy, so cancelling it leaves the document untouched.
void NoteControlWidget::on_more()
{
    CNoteSettings sett = m_pHub->getDoc()->m_noteSett;
    NoteSettingsDlg dlg(this, &sett, m_pHub);
    if (dlg.exec() == QDialog::Accepted)
        commit(sett);
}

void NoteControlWidget::commit(const CNoteSettings& sett)
{
    // Confirming what stands (Return in a box, OK in the untouched dialog)
    // is no edit: the project stays unmodified.
    if (sett == m_pHub->getDoc()->m_noteSett)
        return;
    m_pHub->changeDocNoteSett(sett);
}

// Calls the hub directly instead of commit. When the course locks the switch, the record goes out
// with its old value and equals the document's, so commit would drop it, no refresh would follow
// and the check box would keep the refused state.
void NoteControlWidget::on_realtimeChanged()
{
    const CSongDoc* pDoc = m_pHub->getDoc();
    CNoteSettings sett = pDoc->m_noteSett;
    sett.m_bRealtimeNote = m_pRealtime->isChecked();
    // The lock needs all three: MODE_SPEC, a course that asks for it and an exercise not yet
    // passed.
    const bool bLocked =
        pDoc->m_nPractMode == CSongDoc::MODE_SPEC && m_pHub->getCourseBehav().m_bLockRealtime && !pDoc->m_bExPassed;
    if (bLocked)
        sett.m_bRealtimeNote = pDoc->m_noteSett.m_bRealtimeNote;
    m_pHub->changeDocNoteSett(sett); // the refresh puts a refused switch back
    if (bLocked)
        QMessageBox::information(
            this, tr("Kursübung"),
            tr("Diese Option kann erst umgeschaltet werden, wenn Sie alle Töne richtig gesungen haben."));
}

void NoteControlWidget::on_clefChanged()
{
    CNoteSettings sett = m_pHub->getDoc()->m_noteSett;
    sett.m_clef.m_nType = m_pClefType->currentData().toInt();
    sett.m_clef.m_nOct = m_pClefOct->currentData().toInt();
    commit(sett);
}

void NoteControlWidget::on_timeChanged()
{
    CNoteSettings sett = m_pHub->getDoc()->m_noteSett;
    sett.m_time.m_nNum = m_pTimeNum->value();
    sett.m_time.m_nDenom = m_pTimeDen->currentData().toInt();
    commit(sett);
}

void NoteControlWidget::on_timeOffset()
{
    // The flag is set around the whole call, so that isComboOpen reports the pop-up while it is
    // being run.
    m_bMenuOpen = true;
    execWidgetMenuTimeLock(m_pBarShift, m_pBarShiftMenu, true, 1);
    m_bMenuOpen = false;
}

// Numerator and denominator are stored as entered, so -1 and 4 become p = -1, q = 4; a numerator
// of 0 means no shift.
void NoteControlWidget::on_timeOffsetChanged()
{
    CNoteSettings sett = m_pHub->getDoc()->m_noteSett;
    sett.m_timeOffset.p = m_pBarShiftNum->value();
    sett.m_timeOffset.q = m_pBarShiftDen->currentData().toInt();
    commit(sett);
}

void NoteControlWidget::on_keyChanged()
{
    CNoteSettings sett = m_pHub->getDoc()->m_noteSett;
    const bool bMinor = m_pMinor->currentData().toBool();
    // The alteration is reset only when major and minor really switch; choosing another key leaves
    // it as it stands. The test needs the old m_bMinor, so it has to come before the assignments
    // below.
    if (bMinor != sett.m_key.m_bMinor) {
        if (bMinor)
            sett.m_alter.setMinor();
        else
            sett.m_alter.setMajor();
    }
    // The number of fifths does not depend on major or minor: after a switch 1 stays 1, and only
    // the tone name changes once adaptControls rebuilds the list.
    sett.m_key.m_nFifths = m_pKey->currentData().toInt();
    sett.m_key.m_bMinor = bMinor;
    commit(sett);
}

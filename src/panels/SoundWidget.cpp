/*
 * Builds the panel for the sound of the recording, the target tones, the accompaniment and the
 * metronome, and keeps it in step with the document held by g_pKernel. Each section has a header
 * with switch and volume; all but the recording also have a content block that an expand button
 * opens. Controls are created section by section, then laid out, and connected last. Two kinds of
 * state run separately: the expand states are view values of the document, while switches, volumes
 * and instruments belong to its sound settings, which commit hands to the kernel as a whole. While
 * m_bAdapting is set, on_GUIControlsChanged ignores the signals that loading values sets off.
 */
#include "SoundWidget.h"

#include "ClavSettings.h"
#include "GuiHub.h"
#include "Kernel.h"
#include "LazyIcon.h"
#include "MidiInstr.h"
#include "MidiInstrDlg.h"
#include "MidiMetrDlg.h"
#include "SmallWidgets.h"
#include "SongDoc.h"
#include "VolumeSlider.h"
#include "WidgetTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Without a status text the tool tip serves as status tip too; a separate one is passed where the
// tool tip has several lines.
void setTips(std::initializer_list<QWidget*> widgets, const QString& sTool, const QString& sStatus = QString())
{
    for (QWidget* w : widgets) {
        w->setToolTip(sTool);
        w->setStatusTip(sStatus.isEmpty() ? sTool : sStatus);
    }
}

VolumeSlider* newVolume()
{
    // Created without a parent; the layout it is put into later gives it one.
    auto* p = new VolumeSlider;
    p->setRange(0, 200);
    p->setNumAreas(4);
    p->enableMinWidth(true);
    return p;
}

QToolButton* newExpandButton()
{
    auto* p = new QToolButton;
    p->setAutoRaise(true);
    p->setCheckable(true);
    p->setIcon(lazyIcon(":/gui/icons/expandSmall.png", ":/gui/icons/reduceSmall.png"));
    p->setIconSize(QSize(16, 16));
    setToolAndStatusTip(p, SoundWidget::tr("Diesen Abschnitt auf- und zuklappen"));
    return p;
}

QPushButton* newInstrButton()
{
    auto* p = new QPushButton;
    p->setIcon(lazyIcon(":/gui/icons/instr.png"));
    p->setIconSize(QSize(16, 16));
    return p;
}

// A voice's switch, named by the template: a long name ends in "…" where
// the row is narrower than it needs, so that the voice's volume and
// instrument button keep their place in the dock. Nor does a long name
// ask for a dock wider than a usual name does; widened by hand, the dock
// shows more of it. A cut name shows whole in the switch's tool tip.
class VoiceCheckBox : public QCheckBox
{
public:
    // The preferred width allows for about 20 characters of the name and the least width for about
    // 6, so the layout may shrink the switch below its preferred size before it cuts further.
    QSize sizeHint() const override { return withTextCut(MAX_NAME_CHARS); }
    QSize minimumSizeHint() const override { return withTextCut(MIN_NAME_CHARS); }
    // The name as the switch shows it.
    QString shownText() const
    {
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // The style tells how much room is left beside the check mark for the text at the current
        // width. Measuring with TextShowMnemonic leaves the "&" of a mnemonic out of the width.
        // Painting and tool tip both use this result, so they agree on whether a name is cut.
        const int nRoom = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this).width();
        return fontMetrics().elidedText(opt.text, Qt::ElideRight, nRoom, Qt::TextShowMnemonic);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // Just the text in the style option is replaced; text() keeps the whole name, which the
        // tool tip and the size calculation need.
        opt.text = shownText();
        p.drawControl(QStyle::CE_CheckBox, opt);
    }
    bool event(QEvent* pEvent) override
    {
        // elidedText returns a fitting name unchanged, so equality means that nothing was cut and
        // the usual handling applies, including a tool tip set on the switch.
        if (pEvent->type() != QEvent::ToolTip || shownText() == text())
            return QCheckBox::event(pEvent);
        showWholeTextTip(this, static_cast<QHelpEvent*>(pEvent)->globalPos(), text());
        // Marks the event as handled, so that no second tip replaces the one just shown.
        return true;
    }

private:
    // The size with the name cut to about nChars characters and "…".
    QSize withTextCut(int nChars) const
    {
        const QFontMetrics fm = fontMetrics();
        const int nText = fm.size(Qt::TextShowMnemonic, text()).width();
        // With an average character width of 7 and 10 for the "…", 20 characters allow 150 pixels.
        // A name of 200 pixels takes 50 off the normal width; one of 120 takes off nothing, since
        // max() stops at 0 and a short name is not padded.
        const int nCut = nChars * fm.averageCharWidth() + fm.horizontalAdvance(QChar(0x2026));
        // Calls the base class explicitly; the overridden sizeHint() would lead back here without
        // end.
        QSize size = QCheckBox::sizeHint();
        size.rwidth() -= std::max(0, nText - nCut);
        return size;
    }

    // The least of a name that stays readable, and as much as usual names take.
    static const int MIN_NAME_CHARS = 6;
    static const int MAX_NAME_CHARS = 20;
};

QWidget* newGap()
{
    auto* p = new QWidget;
    p->setFixedSize(5, 4);
    return p;
}

// A header row: check box, volume, then the expand button or a spacer.
QWidgetX* newHeader(QCheckBox* pChk, VolumeSlider* pVol, QWidget* pRight)
{
    auto* pHeader = new QWidgetX;
    pHeader->setPaintBackground(QBrush(QColor(210, 210, 255)));
    auto* pLayout = new QHBoxLayout(pHeader);
    pLayout->setContentsMargins(6, 2, 2, 2);
    pLayout->setSpacing(2);
    pLayout->addWidget(pChk);
    pLayout->addSpacing(5);
    pLayout->addWidget(pVol);
    pLayout->addSpacing(3);
    pLayout->addWidget(pRight);
    return pHeader;
}

} // namespace

SoundWidget::SoundWidget(CGuiHub* pHub, QWidget* pParent)
    : QWidget(pParent)
    , m_pHub(pHub)
{
    createControls();
    // The expand buttons are connected by now, and setting them emits toggled. The flag keeps
    // on_GUIControlsChanged from adapting the panel before the sound settings are loaded; the
    // constructor does that itself at the end.
    m_bAdapting = true;
    setExpandButtons();
    m_bAdapting = false;
    adaptContentFromSett();
    adaptVisibEn();
}

SoundWidget::~SoundWidget()
{
    // Lets the hub know that this panel is going; without a hub there is nobody to tell.
    if (m_pHub)
        m_pHub->widgetDestroyed(this);
}

// Wraps a section's rows in a widget indented by 20 pixels under its header. The outer container
// is returned, for the panel's layout; the inner widget with the background comes back through
// pInner. The passed layout must not belong to a widget yet, as pInner takes it over.
QWidget* SoundWidget::createContent(QWidgetX*& pInner, QLayout* pInnerLayout)
{
    auto* pContainer = new QWidget;
    auto* pOuter = new QHBoxLayout(pContainer);
    pOuter->setContentsMargins(0, 0, 0, 0);
    pOuter->setSpacing(0);
    pOuter->addSpacing(20);
    pInner = new QWidgetX;
    // The gradient runs over the first 100 pixels from the top; below that the last colour
    // continues.
    QLinearGradient grad(0, 0, 0, 100);
    grad.setColorAt(0, QColor(230, 230, 255));
    grad.setColorAt(1, QColor(200, 200, 200));
    pInner->setPaintBackground(QBrush(grad));
    pInnerLayout->setContentsMargins(6, 4, 6, 4);
    // Overrides the spacing the caller gave the layout; a section that wants its own must set it
    // after this call.
    pInnerLayout->setSpacing(4);
    pInner->setLayout(pInnerLayout);
    pOuter->addWidget(pInner);
    return pContainer;
}

// The order matters: assembleSections lays out the controls made by the four steps before it, and
// connecting comes last, so that filling a combo box during construction, which changes its
// current index, calls no slot.
void SoundWidget::createControls()
{
    createRecordingControls();
    createSpecControls();
    createAccControls();
    createMetrControls();
    assembleSections();
    connectControls();
}

// The recording: switch and volume.
void SoundWidget::createRecordingControls()
{
    m_pChkRec = new QCheckBox(tr("&Aufnahme"));
    m_pChkRec->setIcon(lazyIcon(":/gui/icons/songCurve.png"));
    setTips({m_pChkRec}, tr("Sound der Aufnahme ein-/ausschalten"));
    m_pVolRec = newVolume();
    m_pVolRec->setMinimumHeight(m_pVolRec->sizeHint().height());
    setTips({m_pVolRec}, tr("Lautstärke der Aufnahme"));
}

// The target tones: switch, volume, and the expandable instrument row
// with its "always off while recording" option.
void SoundWidget::createSpecControls()
{
    m_pChkSpec = new QCheckBox(tr("&Solltöne"));
    m_pChkSpec->setIcon(lazyIcon(":/gui/icons/specTones.png"));
    setTips({m_pChkSpec}, tr("Sound der Solltöne ein-/ausschalten"));
    m_pVolSpec = newVolume();
    setTips({m_pVolSpec}, tr("Lautstärke der Solltöne"));
    m_pBuSpecExpand = newExpandButton();
    auto* pLbSpecInstr = new QLabel(tr("&Instrument:"));
    // Shows the instrument's name and cannot be typed into; a choice is made through the button
    // beside it. As the label's buddy it takes the focus when the label's shortcut is pressed.
    m_pEdSpecInstr = new QLineEdit;
    m_pEdSpecInstr->setReadOnly(true);
    pLbSpecInstr->setBuddy(m_pEdSpecInstr);
    m_pBuSpecInstr = newInstrButton();
    setTips({pLbSpecInstr, m_pEdSpecInstr, m_pBuSpecInstr},
            tr("Midi-Instrument zum Abspielen der Solltöne.\nSie können wählen zwischen dem Original aus der "
               "Vorlage\nund einem beliebigen anderen Instrument."),
            tr("Midi-Instrument zum Abspielen der Solltöne"));
    m_pChkSpecOffRec = new QCheckBox(tr("Imme&r aus während Aufnahme"));
    setTips({m_pChkSpecOffRec},
            tr("Schaltet den Sound der Solltöne immer aus, während Sie eine Aufnahme\ndurchführen (auch dann, wenn "
               "das Häkchen 'Solltöne' aktiviert ist).\nDiese Option ist hilfreich, wenn Sie im Wechsel die "
               "Vorlage anhören\nund eine Aufnahme machen möchten, und dabei nicht jedesmal das Häkchen\n'Solltöne' "
               "umschalten wollen."),
            tr("Schaltet den Sound der Solltöne immer aus während einer Aufnahme"));
    auto* pSpecLayout = new QVBoxLayout;
    auto* pSpecRow0 = new QHBoxLayout;
    pSpecRow0->addWidget(pLbSpecInstr);
    pSpecRow0->addWidget(m_pEdSpecInstr);
    pSpecRow0->addWidget(m_pBuSpecInstr);
    auto* pSpecRow1 = new QHBoxLayout;
    pSpecRow1->addWidget(m_pChkSpecOffRec);
    pSpecRow1->addStretch();
    pSpecLayout->addLayout(pSpecRow0);
    pSpecLayout->addLayout(pSpecRow1);
    m_pWiSpecContent = createContent(m_pWiSpecInner, pSpecLayout);
}

// The accompaniment: switch, volume, and the expandable rows of its voices.
void SoundWidget::createAccControls()
{
    m_pChkAcc = new QCheckBox(tr("&Begleitung"));
    m_pChkAcc->setIcon(lazyIcon(":/gui/icons/accompaniment.png"));
    setTips({m_pChkAcc}, tr("Sound der Begleitung ein-/ausschalten"));
    m_pVolAcc = newVolume();
    setTips({m_pVolAcc}, tr("Lautstärke der Begleitung"));
    m_pBuAccExpand = newExpandButton();
    auto* pGrid = new QGridLayout;
    // The rows are created once for the largest number of voices; numVoiceRows tells how many of
    // them the current document can fill.
    for (int i = 0; i < NUM_VOICE_ROWS; i++) {
        m_pChkAccVoice[i] = new VoiceCheckBox;
        m_pChkAccVoice[i]->setStatusTip(tr("Sound für diese Stimme ein-/ausschalten"));
        m_pVolAccVoice[i] = newVolume();
        setTips({m_pVolAccVoice[i]}, tr("Lautstärke dieser Stimme"));
        m_pBuAccInstr[i] = newInstrButton();
        m_pBuAccInstr[i]->setStatusTip(tr("Midi-Instrument zum Abspielen dieser Stimme"));
        pGrid->addWidget(m_pChkAccVoice[i], i, 0);
        pGrid->addWidget(m_pVolAccVoice[i], i, 2);
        pGrid->addWidget(m_pBuAccInstr[i], i, 3);
    }
    // Column 1 holds no widget; it is the gap between switch and volume.
    pGrid->setColumnMinimumWidth(1, 5);
    m_pWiAccContent = createContent(m_pWiAccInner, pGrid);
    // Must follow createContent, which sets both spacings of the grid to 4.
    pGrid->setHorizontalSpacing(2);
    pGrid->setVerticalSpacing(1);
}

// The metronome: switch, volume, and the expandable activity, interval
// and sound rows.
void SoundWidget::createMetrControls()
{
    m_pChkMetr = new QCheckBox(tr("&Metronom"));
    m_pChkMetr->setIcon(lazyIcon(":/gui/icons/metronome.png"));
    setTips({m_pChkMetr}, tr("Metronom ein-/ausschalten"));
    m_pVolMetr = newVolume();
    setTips({m_pVolMetr}, tr("Lautstärke des Metronoms"));
    m_pBuMetrExpand = newExpandButton();
    auto* pLbActive = new QLabel(tr("Ak&tiv:"));
    m_pCbMetrActive = new QComboBoxX;
    // The value behind each entry is stored as item data, so the code need not rely on the
    // translated text.
    m_pCbMetrActive->addItem(tr("immer"), 0);
    m_pCbMetrActive->addItem(tr("nur Vorzählen"), 1);
    pLbActive->setBuddy(m_pCbMetrActive);
    setTips({pLbActive, m_pCbMetrActive},
            tr("Legt fest, ob das Metronom immer aktiv sein soll\noder nur während des Vorzählens am Stückanfang"),
            tr("Metronom immer aktiv oder nur Vorzählen?"));
    auto* pLbInterval = new QLabel(tr("I&ntervall:"));
    m_pCbMetrNum = new QComboBoxX;
    m_pCbMetrNum->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* pLbSlash = new QLabel(QStringLiteral("/"));
    m_pCbMetrDenom = new QComboBoxX;
    m_pCbMetrDenom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pLbInterval->setBuddy(m_pCbMetrNum);
    setTips({pLbInterval, m_pCbMetrNum, pLbSlash, m_pCbMetrDenom},
            tr("Schlagintervall für das Metronom (Zähler und Nenner).\nDer Wert muss den aktuellen Takt teilen."),
            tr("Schlagintervall für das Metronom (Zähler und Nenner)"));
    m_pBuMetrSound = new QPushButton(tr("&Klang..."));
    setTips({m_pBuMetrSound}, tr("Klang des Metronoms"));
    auto* pMetrLayout = new QVBoxLayout;
    auto* pMetrRow0 = new QHBoxLayout;
    pMetrRow0->addWidget(pLbActive);
    pMetrRow0->addWidget(m_pCbMetrActive);
    pMetrRow0->addStretch();
    auto* pMetrRow1 = new QHBoxLayout;
    pMetrRow1->addWidget(pLbInterval);
    pMetrRow1->addWidget(m_pCbMetrNum);
    pMetrRow1->addWidget(pLbSlash);
    pMetrRow1->addWidget(m_pCbMetrDenom);
    pMetrRow1->addStretch();
    auto* pMetrRow2 = new QHBoxLayout;
    pMetrRow2->addWidget(m_pBuMetrSound);
    pMetrRow2->addStretch();
    pMetrLayout->addLayout(pMetrRow0);
    pMetrLayout->addLayout(pMetrRow1);
    pMetrLayout->addLayout(pMetrRow2);
    m_pWiMetrContent = createContent(m_pWiMetrInner, pMetrLayout);
}

// The four section headers of equal check-box width, the gaps, the panel's
// layout and the instrument menus.
void SoundWidget::assembleSections()
{
    const QSize expandSize = m_pBuSpecExpand->sizeHint();
    // The recording has nothing to expand. A spacer in the place of the button keeps its volume
    // slider in line with those of the other headers.
    m_pWiRec = newHeader(m_pChkRec, m_pVolRec, new SpacerWidget(expandSize.width() + 2, expandSize.height()));
    m_pWiSpec = newHeader(m_pChkSpec, m_pVolSpec, m_pBuSpecExpand);
    m_pWiAcc = newHeader(m_pChkAcc, m_pVolAcc, m_pBuAccExpand);
    m_pWiMetr = newHeader(m_pChkMetr, m_pVolMetr, m_pBuMetrExpand);
    // Two passes: the widest switch must be known before a width is fixed. Wanted widths of 80,
    // 95, 110 and 100 make all four 110 wide, so that the sliders start at the same place.
    int nChkW = 0;
    for (QCheckBox* p : {m_pChkRec, m_pChkSpec, m_pChkAcc, m_pChkMetr})
        nChkW = std::max(nChkW, p->sizeHint().width());
    for (QCheckBox* p : {m_pChkRec, m_pChkSpec, m_pChkAcc, m_pChkMetr})
        p->setFixedWidth(nChkW);

    m_pGap0 = newGap();
    m_pGap1 = newGap();
    m_pGap2 = newGap();
    auto* pMain = new QVBoxLayout(this);
    pMain->setContentsMargins(3, 3, 3, 3);
    pMain->setSpacing(0);
    // Each content block comes directly below its header, so that it opens there; the gaps
    // separate the four sections.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pWiRec, m_pGap0, m_pWiSpec, m_pWiSpecContent, m_pGap1, m_pWiAcc,
                                                      m_pWiAccContent, m_pGap2, m_pWiMetr, m_pWiMetrContent})
        pMain->addWidget(w);
    // Takes up spare height, so that the sections stay together at the top of a tall panel.
    pMain->addStretch();

    // Voice -1 stands for the target tones, and 0 and up for the rows of the accompaniment.
    // templProgram reads negative numbers in the same way.
    createInstrMenu(m_menuSpecInstr, -1);
    for (int i = 0; i < NUM_VOICE_ROWS; i++)
        createInstrMenu(m_menuAccInstr[i], i);
}

// Every control to its slot.
void SoundWidget::connectControls()
{
    // Expanding changes no sound setting, so these buttons have a slot of their own that just
    // adapts the panel.
    for (QToolButton* p : {m_pBuSpecExpand, m_pBuAccExpand, m_pBuMetrExpand})
        connect(p, &QToolButton::toggled, this, &SoundWidget::on_GUIControlsChanged);
    for (QCheckBox* p : {m_pChkRec, m_pChkSpec, m_pChkSpecOffRec, m_pChkAcc, m_pChkMetr})
        connect(p, &QCheckBox::toggled, this, &SoundWidget::on_settControlsChanged);
    for (VolumeSlider* p : {m_pVolRec, m_pVolSpec, m_pVolAcc, m_pVolMetr})
        connect(p, &QSlider::valueChanged, this, &SoundWidget::on_settControlsChanged);
    for (int i = 0; i < NUM_VOICE_ROWS; i++) {
        connect(m_pChkAccVoice[i], &QCheckBox::toggled, this, &SoundWidget::on_settControlsChanged);
        connect(m_pVolAccVoice[i], &QSlider::valueChanged, this, &SoundWidget::on_settControlsChanged);
        // All rows share one slot, so it has to find out from the sender which button was clicked.
        connect(m_pBuAccInstr[i], &QPushButton::clicked, this, &SoundWidget::on_buAccInstr);
    }
    // Selects the overload that passes the index, as the signal's name alone may be ambiguous.
    const auto comboChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_pCbMetrActive, comboChanged, this, &SoundWidget::on_settControlsChanged);
    connect(m_pBuSpecInstr, &QPushButton::clicked, this, &SoundWidget::on_buSpecInstr);
    // Numerator and denominator have their own slots, unlike the other setting controls, which
    // share on_settControlsChanged.
    connect(m_pCbMetrNum, comboChanged, this, &SoundWidget::on_metrNumChanged);
    connect(m_pCbMetrDenom, comboChanged, this, &SoundWidget::on_metrDenomChanged);
    connect(m_pBuMetrSound, &QPushButton::clicked, this, &SoundWidget::on_buMetrSound);
}

// Builds one instrument menu: the original instrument, the predefined ones, an entry for a user's
// instrument and one to choose another. All menus share the same slots, so each action carries its
// voice in its data, from which menuVoice reads it back.
void SoundWidget::createInstrMenu(CInstrMenu& menu, int nVoice)
{
    menu.pMenu = new QMenu(this);
    // Left without text here, as is pUser: what these two entries name is not fixed, unlike the
    // predefined instruments below.
    menu.pOr = menu.pMenu->addAction(QString());
    menu.pOr->setStatusTip(tr("Original-Instrument verwenden"));
    menu.pOr->setData(nVoice);
    menu.pMenu->addSeparator();
    for (int k = 0; k < CClavSettings::NUM_DEF_INSTR; k++) {
        QAction* pAct = menu.pMenu->addAction(CMidiInstr::getInstrName(CClavSettings::DEF_INSTR[k]));
        pAct->setStatusTip(tr("Dieses Instrument verwenden"));
        // A predefined entry needs two numbers, the voice and its place k in DEF_INSTR; the other
        // actions carry the voice alone.
        pAct->setData(QVariantList{nVoice, k});
        menu.vList.push_back(pAct);
        connect(pAct, &QAction::triggered, this, &SoundWidget::on_menuInstrList);
    }
    menu.pUser = menu.pMenu->addAction(QString());
    menu.pUser->setStatusTip(tr("Dieses Instrument verwenden"));
    menu.pUser->setData(nVoice);
    menu.pChoose = menu.pMenu->addAction(tr("&Weitere..."));
    menu.pChoose->setStatusTip(tr("Instrument auswählen"));
    menu.pChoose->setData(nVoice);
    // Checkable, so that the menu can mark the instrument in use; the entry that opens the choice
    // is left out, being no instrument itself.
    for (QAction* pAct : menu.vList)
        pAct->setCheckable(true);
    menu.pOr->setCheckable(true);
    menu.pUser->setCheckable(true);
    connect(menu.pOr, &QAction::triggered, this, &SoundWidget::on_menuInstrOr);
    connect(menu.pUser, &QAction::triggered, this, &SoundWidget::on_menuInstrUser);
    connect(menu.pChoose, &QAction::triggered, this, &SoundWidget::on_menuInstrChoose);
}

// ---- The view values ----

void SoundWidget::getDocGuiValues(CSongDocGuiValues& values, int) const
{
    // The places 0, 1 and 2 stand for target tones, accompaniment and metronome; setExpandButtons
    // reads them back in the same order, so both must change together.
    values.m_bSoundExpanded[0] = m_pBuSpecExpand->isChecked();
    values.m_bSoundExpanded[1] = m_pBuAccExpand->isChecked();
    values.m_bSoundExpanded[2] = m_pBuMetrExpand->isChecked();
}

// Does not guard itself: callers set m_bAdapting around it, because setChecked emits toggled when
// the state changes.
void SoundWidget::setExpandButtons()
{
    const CSongDocGuiValues& gui = g_pKernel->getDoc()->m_guiValues;
    m_pBuSpecExpand->setChecked(gui.m_bSoundExpanded[0]);
    m_pBuAccExpand->setChecked(gui.m_bSoundExpanded[1]);
    m_pBuMetrExpand->setChecked(gui.m_bSoundExpanded[2]);
}

void SoundWidget::adaptContentFromGUI()
{
    m_bAdapting = true;
    setExpandButtons();
    m_bAdapting = false;
}

void SoundWidget::on_update()
{
    // The expand states are loaded first, and visibility is adapted once at the end, when both
    // kinds of state are up to date.
    adaptContentFromGUI();
    adaptContentFromSett();
    adaptVisibEn();
}

void SoundWidget::on_soundSettUpdate()
{
    // Leaves the expand buttons alone, since they are not part of the sound settings.
    adaptContentFromSett();
    adaptVisibEn();
}

void SoundWidget::on_GUIControlsChanged()
{
    if (m_bAdapting)
        return;
    adaptVisibEn();
}

// ---- Helpers ----

int SoundWidget::numVoiceRows() const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const CSoundSettings& s = pDoc->m_soundSett;
    // Starts from the number of rows created and takes the smallest of the six list sizes. If five
    // lists have 4 entries and one has 3, the result is at most 3, so an index below it is valid
    // in each list and for the row's controls. One empty list gives 0.
    size_t n = NUM_VOICE_ROWS;
    for (size_t nSize : {s.m_vAccVoiceOn.size(), s.m_vAccVoiceVol.size(), s.m_vAccVoiceInstrOwn.size(),
                         s.m_vAccVoiceInstr.size(), pDoc->m_vVoiceNames.size(), pDoc->m_vVoiceInstr.size()})
        n = std::min(n, nSize);
    return int(n);
}

int SoundWidget::templProgram(int nVoice) const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    // A negative number asks for the practice voice, the one the target tones use. That number
    // comes from the document and may itself be out of range, hence the check on v rather than on
    // nVoice.
    const int v = nVoice < 0 ? pDoc->m_nPractVoice : nVoice;
    if (v < 0 || v >= int(pDoc->m_vVoiceInstr.size()))
        return 0;
    // Limits the template's value to the MIDI program range 0 to 127: -1 becomes 0 and 200 becomes
    // 127.
    return std::max(0, std::min(pDoc->m_vVoiceInstr[size_t(v)], 127));
}

int SoundWidget::menuVoice(QObject* pSender)
{
    const auto* pAct = qobject_cast<const QAction*>(pSender);
    if (!pAct)
        return INT_MIN;
    const QVariant data = pAct->data();
    // Predefined entries carry a list of voice and instrument index, so {2, 5} gives voice 2; the
    // other entries hold the voice as a plain number.
    if (data.type() == QVariant::List)
        return data.toList().value(0).toInt();
    return data.toInt();
}

void SoundWidget::commit(const CSoundSettings& sett)
{
    // The kernel makes the change, so callers pass a complete set of settings and do not write to
    // the document themselves.
    g_pKernel->changeDocSoundSett(sett);
}

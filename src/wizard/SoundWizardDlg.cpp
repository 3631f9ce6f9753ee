// The wizard as a whole: construction with every connection, the page list,
// the refresh of all controls with the rules of navigation, cancelling.
// The handlers of the pages are in SoundWizardDlgPages.cpp.
#include "SoundWizardDlg.h"

#include "BackgrWorkProtDlg.h"
#include "Graphics.h"
#include "LevelWidget.h"
#include "MidiOut.h"
#include "NumTools.h"
#include "RecogSettManager.h"
#include "SoundWizard.h"
#include "SoundWizardBallWidget.h"
#include "SoundWizardForm.h"
#include "VolumeSlider.h"
#include "WavePool.h"
#include "WidgetTools.h"
#include "WizardDevices.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>

namespace {
// In milliseconds. While no action runs, a device that is plugged in or pulled out shows up in the
// device lists at most about two seconds later.
const int DEV_TIMER_MS = 2000;

// Sets a control's value without calling its handler.
template <class W, class F>
void blocked(W* pWidget, F f)
{
    // The blocker lives until this helper returns, so it covers all that f does. The refresh
    // writes configured values into connected controls; without the blocker each write would look
    // like an entry by the user and run the page's handler.
    const QSignalBlocker block(pWidget);
    f(pWidget);
}
} // namespace

// The wizard, the settings manager, the threshold, the recognition settings and the calibrate flag
// stay the caller's: each refresh reads through these pointers, so they must not be null and must
// outlive the dialog. The order of the steps counts: the device lists are read before the combos
// are filled, ranges and texts are set before the signals are connected, and sizes are measured
// last, on filled pages.
SoundWizardDlg::SoundWizardDlg(QWidget* pParent, CSoundWizard* pSoundWizard, CRecogSettManager* pRecogSettManager,
                               bool bFirstStart, double* pdThreshold, CRecogSettings* pRecogSett, bool* pbCalibrate)
    : QWizard(pParent, Qt::WindowFlags())
    , m_pSoundWizard(pSoundWizard)
    , m_pRecogSettManager(pRecogSettManager)
    , m_bFirstStart(bFirstStart)
    , m_pdThreshold(pdThreshold)
    , m_pRecogSett(pRecogSett)
    , m_pbCalibrate(pbCalibrate)
{
    updateDevLists(nullptr);
    m_pixNoteNone = QPixmap(":/gui/images/soundWizardNoteNone.png");
    for (int i = 0; i < 4; ++i)
        m_pixNotes[i] = QPixmap(QString(":/gui/images/soundWizardNote%1.png").arg(i));

    m_pForm = new Ui_SoundWizardDlg;
    m_pForm->setupUi(this);
    removeHelpField(this);
    // The background is the macOS style's; the platform's default style
    // shows the same picture as its watermark at the left.
    const QPixmap backgr(":/gui/images/wizardBackground.png");
    setPixmap(QWizard::BackgroundPixmap, backgr);
    setPixmap(QWizard::WatermarkPixmap, backgr);

    setupPageControls();
    connectControls();
    updateGUI();

    const QSize genSize = m_pForm->pageGen->sizeHint();
    // The width set here is not lost when fitToScreen() later gives the pages their common size:
    // it first takes the largest minimumWidth() into the base width. On a later start both welcome
    // pages go instead, and the wizard begins with the next page that is left.
    if (m_bFirstStart) {
        m_pForm->pageWelcomeStart->setMinimumSize(genSize);
    } else {
        m_pForm->pageGen->setMinimumSize(genSize);
        QWizardPage* pages[] = {m_pForm->pageWelcomeStart, m_pForm->pageWelcomeEnd};
        for (QWizardPage* pPage : pages) {
            // pageIds() returns a list of its own, so removing a page does not disturb the loop.
            // removePage() only takes the page out of the wizard and does not destroy it, hence
            // the delete afterwards.
            for (int nId : pageIds())
                if (page(nId) == pPage)
                    removePage(nId);
            delete pPage;
        }
        // The form's pointers would otherwise still point at deleted widgets. updateNavigation()
        // tests pageWelcomeEnd for null before it compares it with the current page.
        m_pForm->pageWelcomeStart = m_pForm->pageWelcomeEnd = nullptr;
        m_pForm->label_56 = m_pForm->lbHelpMenu = nullptr;
    }
    updateGUI();
    // The dialog is fitted to the screen of its parent, or to the primary screen without one. If
    // there is no screen at all, the rectangle passed on is invalid and fitToScreen() keeps to the
    // base width without a limit on the height.
    QScreen* pScreen = pParent ? pParent->screen() : nullptr;
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    fitToScreen(pScreen ? pScreen->availableGeometry() : QRect());

    m_pDevTimer = new QTimer(this);
    m_pDevTimer->setObjectName(QStringLiteral("devTimer"));
    connect(m_pDevTimer, &QTimer::timeout, this, &SoundWizardDlg::_on_timer);
    m_pDevTimer->start(DEV_TIMER_MS);
}

// Trades width for height: wrapped texts need fewer lines on a wider page, so the pages are
// widened step by step until the dialog with its frame fits the height of the screen. With a base
// width of 600 and a screen 1024 wide the widths tried are 600, 640 and so on to 960, then 984.
void SoundWizardDlg::fitToScreen(const QRect& rcAvail)
{
    // A window manager's title bar and frame, which the dialog's own size leaves out.
    const int nFrameH = 32;
    std::vector<QWizardPage*> pages;
    for (int nId : pageIds())
        pages.push_back(page(nId));
    // Zero means not measured yet. The measurement is made once only, because the loop below
    // raises the minimum width of the pages: a second measurement would take the widened pages for
    // the base and could never get narrower again.
    if (m_nBasePageW == 0) {
        // The least width at which every text with line breaks of its own
        // keeps just those: measured with them unwrapped, the others wrap.
        for (QWizardPage* p : pages) {
            std::vector<QLabel*> unwrapped;
            for (QLabel* pLabel : p->findChildren<QLabel*>()) {
                const QString sText = pLabel->text();
                if (pLabel->wordWrap() && (sText.contains(QLatin1String("<br")) || sText.contains('\n'))) {
                    pLabel->setWordWrap(false);
                    unwrapped.push_back(pLabel);
                }
            }
            // A layout keeps its size hints until it is invalidated, and the labels have just
            // changed theirs.
            if (p->layout())
                p->layout()->invalidate();
            m_nBasePageW = std::max({m_nBasePageW, p->minimumWidth(), p->sizeHint().width()});
            // Wrapping comes back before any height is computed, since the height for a given
            // width below depends on it.
            for (QLabel* pLabel : unwrapped)
                pLabel->setWordWrap(true);
        }
    }
    int nW = m_nBasePageW;
    // Leaves 40 pixels of the screen's width free but never goes below the base width. With a base
    // of 700 on a screen 640 wide the limit is 700, so the loop ends after its first pass.
    const int nMaxW = rcAvail.isValid() ? std::max(nW, rcAvail.width() - 40) : nW;
    for (;;) {
        int nH = 0;
        for (QWizardPage* p : pages) {
            QLayout* pLayout = p->layout();
            // Only a layout with height for width gets lower as the page widens. The other pages
            // report the same minimum height in every pass.
            const int nPageH = pLayout && pLayout->hasHeightForWidth() ? pLayout->totalHeightForWidth(nW)
                                                                       : p->minimumSizeHint().height();
            nH = std::max(nH, nPageH);
        }
        // Each page gets the size of the tallest one, so the dialog does not change its size from
        // page to page. This must come before the dialog's own layout is asked for its total,
        // which builds on the current page's minimum.
        for (QWizardPage* p : pages)
            p->setMinimumSize(nW, nH);
        // The dialog's own layout holds the current page with the header,
        // buttons and margins around it.
        int nTotalH = nH;
        if (layout()) {
            layout()->invalidate();
            nTotalH = layout()->totalMinimumSize().height();
        }
        // Ends when there is no screen to fit, when the height with the frame fits, or when the
        // greatest width is reached; in that last case the height stays as it is. Otherwise the
        // width grows in each pass, so the loop cannot run for ever.
        if (!rcAvail.isValid() || nTotalH + nFrameH <= rcAvail.height() || nW >= nMaxW)
            break;
        nW = std::min(nMaxW, nW + 40);
    }
    if (layout()) {
        layout()->invalidate();
        resize(layout()->totalMinimumSize());
    }
}

// The form is a plain structure of pointers and not a child of the dialog, so it is deleted by
// hand; the widgets it points to are destroyed by their Qt parents. The device timer is a child as
// well and needs no delete.
SoundWizardDlg::~SoundWizardDlg()
{
    delete m_pForm;
    delete m_pTestWavePool;
}

// Ranges, lists, texts and sizes, all before any control is connected.
void SoundWizardDlg::setupPageControls()
{
    // Setting a range can move a slider's value and emit valueChanged, and adding the first combo
    // entry changes its current index. As nothing is connected yet, none of this reaches the
    // handlers.
    Ui_SoundWizardDlg* f = m_pForm;
    const QString sAmplifTip =
        tr("Sie sollten Software-Verstärkung nur dann verwenden, wenn die\nanderen Maßnahmen zur Pegeleinstellung "
           "keine Wirkung erzielt haben.\nDie software-mäßige Verstärkung des Mikrofonsignals führt zu einer\n"
           "kleineren Auflösung und daher ggf. schlechterer Klangqualität.");
    QWidget* amplifs[] = {f->chkWaveIn0Amplif, f->slWaveIn0Amplif, f->chkWaveIn1Amplif, f->slWaveIn1Amplif};
    for (QWidget* p : amplifs)
        p->setToolTip(sAmplifTip);

    QComboBox* combos[] = {f->cbWaveOutDev, f->cbMidiOutDev, f->cbWaveInDev};
    for (QComboBox* p : combos)
        p->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    VolumeSlider* outVols[] = {f->volWaveOutVol, f->volMidiOutVol};
    for (VolumeSlider* p : outVols) {
        p->setRange(0, 200);
        p->setNumAreas(4);
        p->setMaximumWidth(RND(1.5 * p->sizeHint().width()));
    }
    // The hints name where Linux desktops keep these settings.
    const QString sVolPath = tr("der Leiste Ihrer Arbeitsfläche");
    const QString sOutPath = tr("Sound-Einstellungen der Arbeitsfläche -> Ausgabe, oder pavucontrol -> Ausgabegeräte");
    const QString sInPath =
        tr("Sound-Einstellungen der Arbeitsfläche -> Eingabe -> Eingangslautstärke, oder pavucontrol -> Eingabegeräte");
    const std::pair<QLabel*, QString> hints[] = {{f->lbWaveOutHintVol, sVolPath},
                                                 {f->lbMidiOutHintDev, sOutPath},
                                                 {f->lbMidiOutHintVol, sVolPath},
                                                 {f->lbWaveIn0HintLevel, sInPath},
                                                 {f->lbWaveIn1HintLevel, sInPath}};
    // Works only once on each label: after the replacement the placeholder is gone from the text.
    for (const auto& h : hints)
        h.first->setText(h.first->text().replace("XXX", h.second));

    int nLo = 0, nHi = 0;
    CSoundWizard::getReasWaveInAmplifArea(nLo, nHi);
    const std::pair<QCheckBox*, QSlider*> pairs[] = {{f->chkWaveIn0Amplif, f->slWaveIn0Amplif},
                                                     {f->chkWaveIn1Amplif, f->slWaveIn1Amplif}};
    for (const auto& pr : pairs) {
        pr.second->setRange(nLo, nHi);
        // The slider is hidden while the amplification is off. With both controls as high as the
        // taller one, 26 for hints of 20 and 26, the row keeps its height when the slider comes
        // and goes.
        const int nH = std::max(pr.first->sizeHint().height(), pr.second->sizeHint().height());
        pr.first->setMinimumHeight(nH);
        pr.second->setMinimumHeight(nH);
    }

    // The two built-in profiles, then the user's after a separator.
    for (int i = 0; i < m_pRecogSettManager->getNumProfiles(); ++i) {
        // The separator takes a row of its own, so from there on row and profile number differ:
        // after two built-in profiles, profile 2 sits in row 3. The profile number is therefore
        // stored as item data, and the selection goes by that data. Without profiles of the user
        // no separator is added.
        if (i == CRecogSettManager::NUM_BUILT_IN)
            addSeparator(f->cbRecogSett);
        f->cbRecogSett->addItem(m_pRecogSettManager->getProfileName(i), i);
    }
    QFont font = f->cbRecogSett->font();
    font.setItalic(true);
    f->cbRecogSett->setFont(font);

    // The file name itself goes through the translation, so each language can name its own
    // picture.
    if (f->lbHelpMenu)
        f->lbHelpMenu->setPixmap(QPixmap(":/gui/images/" + tr("helpMenuGo_de.png")));

    QFont radioFont = f->rbCalibrNo->font();
    scaleFontSize(radioFont, 1.2);
    f->rbCalibrNo->setFont(radioFont);
    f->rbCalibrYes->setFont(radioFont);
    CSoundWizard::getReasLatMsArea(nLo, nHi);
    const std::pair<QSlider*, QLabel*> lats[] = {{f->slMidiOutCalibrLat, f->lbMidiOutCalibrLat},
                                                 {f->slWaveOutCalibrLat, f->lbWaveOutCalibrLat},
                                                 {f->slWaveInCalibrLat, f->lbWaveInCalibrLat}};
    for (const auto& l : lats) {
        // The latency sliders count in steps of ten milliseconds, so their limits are divided by
        // ten like the values that updateCalibrPages() writes into them.
        l.first->setRange(modRight(nLo, 10) / 10, modLeft(nHi, 10) / 10);
        l.second->setMinimumWidth(l.second->sizeHint().width());
        l.second->setAlignment(Qt::AlignCenter);
    }
    VolumeSlider* calibrVols[] = {f->volMidiOutCalibrVol,  f->volWaveOutCalibrWave, f->volWaveOutCalibrMidi,
                                  f->volWaveInCalibr0Midi, f->volWaveInCalibr1Wave, f->volWaveInCalibr1Midi};
    for (VolumeSlider* p : calibrVols) {
        p->setRange(0, 200);
        p->setNumAreas(4);
        p->setMaximumWidth(p->sizeHint().width());
    }

    // Return belongs to the button that goes on, also where a page's own
    // button has the focus (QWizard focuses a page's first control there);
    // Space presses that one.
    // The note that the input is missing keeps its place while hidden: the
    // page does not jump when the device goes and comes.
    for (QLabel* p : {f->lbWaveIn0Down, f->lbWaveIn1Down}) {
        QSizePolicy policy = p->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        p->setSizePolicy(policy);
        p->setVisible(false);
    }

    QPushButton* pageButtons[] = {f->buWaveOutTest,   f->buMidiOutTest,     f->buMidiOutCalibr,
                                  f->buWaveOutCalibr, f->buWaveInCalibrRec, f->buWaveInCalibrSync};
    for (QPushButton* p : pageButtons)
        p->setAutoDefault(false);
}

void SoundWizardDlg::connectControls()
{
    Ui_SoundWizardDlg* f = m_pForm;
    using D = SoundWizardDlg;
    // Where several pages show the same volume, their sliders share one slot, and updateGUI() sets
    // them all from the one configured value. A new slider for a volume needs both its connection
    // here and its line in the refresh.
    connect(f->cbWaveOutDev, qOverload<int>(&QComboBox::currentIndexChanged), this, &D::_on_cbWaveOutDev);
    connect(f->buWaveOutTest, &QPushButton::toggled, this, &D::_on_buWaveOutTest);
    connect(f->volWaveOutVol, &QSlider::valueChanged, this, &D::_on_waveOutVol);
    connect(f->cbMidiOutDev, qOverload<int>(&QComboBox::currentIndexChanged), this, &D::_on_cbMidiOutDev);
    connect(f->buMidiOutTest, &QPushButton::toggled, this, &D::_on_buMidiOutTest);
    connect(f->volMidiOutVol, &QSlider::valueChanged, this, &D::_on_midiOutVol);
    connect(f->cbWaveInDev, qOverload<int>(&QComboBox::currentIndexChanged), this, &D::_on_cbWaveInDev);
    connect(f->chkWaveIn0Amplif, &QCheckBox::toggled, this, &D::_on_chkWaveInAmplif);
    connect(f->slWaveIn0Amplif, &QSlider::valueChanged, this, &D::_on_slWaveInAmplif);
    connect(f->lbWaveIn0HintMicro, &QLabel::linkActivated, this, &D::_on_lbWaveInHintMicro);
    connect(f->levWaveIn1Level, &LevelWidget::si_thrChanged, this, &D::_on_levWaveIn1Level);
    connect(f->chkWaveIn1Amplif, &QCheckBox::toggled, this, &D::_on_chkWaveInAmplif);
    connect(f->slWaveIn1Amplif, &QSlider::valueChanged, this, &D::_on_slWaveInAmplif);
    connect(f->lbWaveIn1HintMicro, &QLabel::linkActivated, this, &D::_on_lbWaveInHintMicro);
    connect(f->cbRecogSett, qOverload<int>(&QComboBox::currentIndexChanged), this, &D::_on_cbrecogSett);
    // The clicked signal comes only from the user, not from setChecked(). updateCalibrPages()
    // relies on this, as it sets the radio buttons without blocking their signals; with toggled,
    // each refresh could call these handlers.
    connect(f->rbCalibrNo, &QRadioButton::clicked, this, &D::_on_rbCalibrNo);
    connect(f->rbCalibrYes, &QRadioButton::clicked, this, &D::_on_rbCalibrYes);
    connect(f->buMidiOutCalibr, &QPushButton::toggled, this, &D::_on_buMidiOutCalibr);
    connect(f->slMidiOutCalibrLat, &QSlider::valueChanged, this, &D::_on_slMidiOutCalibrLat);
    connect(f->volMidiOutCalibrVol, &QSlider::valueChanged, this, &D::_on_midiOutVol);
    connect(f->buWaveOutCalibr, &QPushButton::toggled, this, &D::_on_buWaveOutCalibr);
    connect(f->slWaveOutCalibrLat, &QSlider::valueChanged, this, &D::_on_slWaveOutCalibrLat);
    connect(f->volWaveOutCalibrWave, &QSlider::valueChanged, this, &D::_on_waveOutVol);
    connect(f->volWaveOutCalibrMidi, &QSlider::valueChanged, this, &D::_on_midiOutVol);
    connect(f->buWaveInCalibrRec, &QPushButton::toggled, this, &D::_on_buWaveInCalibrRec);
    connect(f->volWaveInCalibr0Midi, &QSlider::valueChanged, this, &D::_on_midiOutVol);
    connect(f->buWaveInCalibrSync, &QPushButton::toggled, this, &D::_on_buWaveInCalibrSync);
    connect(f->slWaveInCalibrLat, &QSlider::valueChanged, this, &D::_on_slWaveInCalibrLat);
    connect(f->volWaveInCalibr1Wave, &QSlider::valueChanged, this, &D::_on_waveOutVol);
    connect(f->volWaveInCalibr1Midi, &QSlider::valueChanged, this, &D::_on_midiOutVol);

    CSoundWizard* w = m_pSoundWizard;
    connect(w, &CSoundWizard::si_configChanged, this, &D::_on_configChanged);
    connect(w, &CSoundWizard::si_calibrChanged, this, &D::_on_calibrChanged);
    connect(w, &CSoundWizard::si_actionStarted, this, &D::_on_actionStarted);
    connect(w, &CSoundWizard::si_actionStopped, this, &D::_on_actionStopped);
    connect(w, &CSoundWizard::si_waveInLevel, this, &D::_on_waveInLevel);
    connect(w, &CSoundWizard::si_waveInDownChanged, this, &D::_on_waveInDownChanged);
    connect(w, &CSoundWizard::si_midiOutCalibrNote, this, &D::_on_midiOutCalibrNote);
    connect(w, &CSoundWizard::si_waveInCalibrRecProgr, this, &D::_on_waveInCalibrRecProgr);
    connect(w, &CSoundWizard::si_waveInCalibrRecNote, this, &D::_on_waveInCalibrRecNote);
    connect(w, &CSoundWizard::si_midiSoundUpdate, this, &D::_on_midiSoundUpdate);
    connect(this, &QWizard::currentIdChanged, this, &D::_on_pageChanged);
}

void SoundWizardDlg::updateDevLists(bool* pbChanged)
{
    // The old lists are kept for the comparison, which also takes in the order: the same devices
    // in another order count as a change. The pointer may be null when the caller refreshes the
    // controls anyway.
    const std::vector<QString> vMidi = m_midiOutDeviceList, vOut = m_waveOutDeviceList, vIn = m_waveInDeviceList;
    readWizardDeviceLists(m_midiOutDeviceList, m_waveOutDeviceList, m_waveInDeviceList);
    if (pbChanged)
        *pbChanged = vMidi != m_midiOutDeviceList || vOut != m_waveOutDeviceList || vIn != m_waveInDeviceList;
}

void SoundWizardDlg::fillDeviceCombo(QComboBox* pCombo, const std::vector<QString>& vList, const QString& sDev,
                                     QString (*title)(const QString&))
{
    // Clearing and filling move the current index several times. Unblocked, the handler would take
    // each move for a device chosen by the user. The block lasts until after the selection at the
    // end.
    const QSignalBlocker block(pCombo);
    pCombo->clear();
    pCombo->addItem(QCoreApplication::translate("Global", "[Standardgerät]"), QString());
    for (const QString& s : vList)
        pCombo->addItem(title ? title(s) : s, s);
    // A configured device that is gone stays selectable under its name.
    if (pCombo->findData(sDev, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        pCombo->addItem(title ? title(sDev) : sDev, sDev);
    // The search goes by the raw device name in the item data, not by the title shown. By now an
    // entry for this name is sure to exist, so a configured device that has been unplugged stays
    // selected.
    setCurrentData(pCombo, sDev, false);
}

void SoundWizardDlg::updateGUI()
{
    // A negative number means that no action runs. It is read once and handed on, so that all
    // three parts of the refresh work from the same state. The refresh rebuilds the controls from
    // the wizard's state and may be called at any time and repeatedly.
    const int nAct = m_pSoundWizard->getCurrAction();
    updateDevicePages(nAct);
    updateCalibrPages(nAct);
    updateNavigation(nAct);
}

void SoundWizardDlg::updateDevicePages(int nAct)
{
    Ui_SoundWizardDlg* f = m_pForm;
    const CSoundWizardConfig c = m_pSoundWizard->getConfig();
    const bool bIdle = nAct < 0;

    fillDeviceCombo(f->cbWaveOutDev, m_waveOutDeviceList, c.m_sWaveOutDev);
    f->cbWaveOutDev->setEnabled(bIdle);
    // The buttons are toggles, and their checked state follows the running action. When an action
    // ends by itself, the refresh releases its button without calling the handler as a click
    // would.
    blocked(f->buWaveOutTest, [&](QPushButton* p) { p->setChecked(nAct == CSoundWizard::ACT_WAVE_OUT_TEST); });
    blocked(f->volWaveOutVol, [&](QSlider* p) { p->setValue(c.m_nWaveOutVol); });

    fillDeviceCombo(f->cbMidiOutDev, m_midiOutDeviceList, c.m_sMidiOutDev, &CMidiOut::getDeviceTitle);
    f->cbMidiOutDev->setEnabled(bIdle);
    blocked(f->buMidiOutTest, [&](QPushButton* p) { p->setChecked(nAct == CSoundWizard::ACT_MIDI_OUT_TEST); });
    f->lbMidiOutComing->setVisible(m_pSoundWizard->isMidiSoundComing());
    blocked(f->volMidiOutVol, [&](QSlider* p) { p->setValue(c.m_nMidiOutVol); });

    fillDeviceCombo(f->cbWaveInDev, m_waveInDeviceList, c.m_sWaveInDev);

    f->levWaveIn0Level->setThresholdVisible(false);
    const bool bInDown = m_pSoundWizard->isWaveInDown();
    f->lbWaveIn0Down->setVisible(bInDown);
    f->lbWaveIn1Down->setVisible(bInDown);
    // A factor of exactly 1.0 stands for no amplification: the box is unchecked and the slider
    // hidden. With 4.0 the box is checked and the slider shows 4.
    const bool bAmplif = c.m_dWaveInAmplif != 1.0;
    const std::pair<QCheckBox*, QSlider*> pairs[] = {{f->chkWaveIn0Amplif, f->slWaveIn0Amplif},
                                                     {f->chkWaveIn1Amplif, f->slWaveIn1Amplif}};
    for (const auto& pr : pairs) {
        blocked(pr.first, [&](QCheckBox* p) { p->setChecked(bAmplif); });
        // QSlider moves a value outside its range to the nearest limit. As the signals are
        // blocked, such a corrected value does not get back into the configuration.
        blocked(pr.second, [&](QSlider* p) { p->setValue(RND(c.m_dWaveInAmplif)); });
        pr.second->setVisible(bAmplif);
    }
    blocked(f->levWaveIn1Level, [&](LevelWidget* p) { p->setThreshold(*m_pdThreshold); });

    setCurrentDataBL(f->cbRecogSett, m_pRecogSettManager->findProfile(*m_pRecogSett), true);
}

void SoundWizardDlg::updateCalibrPages(int nAct)
{
    Ui_SoundWizardDlg* f = m_pForm;
    const CSoundWizardConfig c = m_pSoundWizard->getConfig();
    const CSoundWizardCalibr calibr = m_pSoundWizard->getCalibr();
    const bool bRec = calibr.m_bWaveInCalibrRec;

    (*m_pbCalibrate ? f->rbCalibrYes : f->rbCalibrNo)->setChecked(true);

    const QString sStart = tr("&Start"), sStop = tr("&Stopp");
    // The button of the running action is pressed and offers to stop, or to cancel in the case of
    // the recording; the others keep their idle text.
    auto button = [&](QPushButton* pBu, int nOwnAct, const QString& sIdle) {
        blocked(pBu, [&](QPushButton* p) { p->setChecked(nAct == nOwnAct); });
        pBu->setText(nAct == nOwnAct ? (nOwnAct == CSoundWizard::ACT_WAVE_IN_CALIBR_REC ? tr("&Abbrechen") : sStop)
                                     : sIdle);
    };
    auto latency = [&](QSlider* pSl, QLabel* pLb, int nMs) {
        // The slider drops the last digit while the label shows the full value: 125 ms puts the
        // slider at 12 and the text at 125 ms.
        blocked(pSl, [&](QSlider* p) { p->setValue(nMs / 10); });
        pLb->setText(tr("<font size=4>%1 ms</font>").arg(nMs));
    };
    auto volume = [](QSlider* pSl, int nValue) { blocked(pSl, [&](QSlider* p) { p->setValue(nValue); }); };

    button(f->buMidiOutCalibr, CSoundWizard::ACT_MIDI_OUT_CALIBR, sStart);
    latency(f->slMidiOutCalibrLat, f->lbMidiOutCalibrLat, c.m_nMidiOutLatMs);
    volume(f->volMidiOutCalibrVol, c.m_nMidiOutVol);

    button(f->buWaveOutCalibr, CSoundWizard::ACT_WAVE_OUT_CALIBR, sStart);
    latency(f->slWaveOutCalibrLat, f->lbWaveOutCalibrLat, c.m_nWaveOutLatMs);
    volume(f->volWaveOutCalibrWave, c.m_nWaveOutVol);
    volume(f->volWaveOutCalibrMidi, c.m_nMidiOutVol);

    button(f->buWaveInCalibrRec, CSoundWizard::ACT_WAVE_IN_CALIBR_REC,
           bRec ? tr("&Aufnahme wiederholen") : tr("&Aufnahme starten"));
    // During the recording the bar belongs to the progress reports, and a refresh in between must
    // not reset it. Otherwise it is full if a recording exists and empty if not.
    if (nAct != CSoundWizard::ACT_WAVE_IN_CALIBR_REC)
        f->prWaveInCalibrRec->setValue(bRec ? 100 : 0);
    volume(f->volWaveInCalibr0Midi, c.m_nMidiOutVol);

    button(f->buWaveInCalibrSync, CSoundWizard::ACT_WAVE_IN_CALIBR_SYNC, sStart);
    // The synchronisation works on the recording, so its button stays disabled until there is one.
    f->buWaveInCalibrSync->setEnabled(bRec);
    latency(f->slWaveInCalibrLat, f->lbWaveInCalibrLat, c.m_nWaveInLatMs);
    volume(f->volWaveInCalibr1Wave, c.m_nWaveOutVol);
    volume(f->volWaveInCalibr1Midi, c.m_nMidiOutVol);
}

void SoundWizardDlg::updateNavigation(int nAct)
{
    Ui_SoundWizardDlg* f = m_pForm;
    const CSoundWizardCalibr calibr = m_pSoundWizard->getCalibr();
    const bool bIdle = nAct < 0;
    const QWizardPage* pPage = currentPage();
    // QWizard has no current page until it is shown, so the refreshes in the constructor end here.
    // The buttons get their first state when currentIdChanged leads to _on_pageChanged().
    if (!pPage)
        return;
    // The calibration question is the last page as soon as the user declines, even though other
    // pages follow it in the wizard's order.
    const bool bLast = (f->pageWelcomeEnd && pPage == f->pageWelcomeEnd) || nextId() < 0 ||
                       (pPage == f->pageCalibr && !*m_pbCalibrate);
    // Only the calibration pages hold the user back until their step is done. The recording page
    // lets go on with either a new recording or a calibration already completed; the page after it
    // asks for the completed calibration.
    bool bGoOn = true;
    if (pPage == f->pageMidiOutCalibr)
        bGoOn = calibr.m_bMidiOutCalibr;
    else if (pPage == f->pageWaveOutCalibr)
        bGoOn = calibr.m_bWaveOutCalibr;
    else if (pPage == f->pageWaveInCalibr0)
        bGoOn = calibr.m_bWaveInCalibr || calibr.m_bWaveInCalibrRec;
    else if (pPage == f->pageWaveInCalibr1)
        bGoOn = calibr.m_bWaveInCalibr;

    button(QWizard::BackButton)->setEnabled(bIdle && currentId() != startId());
    // The button that goes on takes the focus of the one it replaces: hidden
    // with the focus, Next would pass it along the chain to Cancel (QWizard
    // focuses Next on a page without controls, such as "Fertig"), and Return
    // there would ask to quit.
    QAbstractButton* pGoOn = button(bLast ? QWizard::FinishButton : QWizard::NextButton);
    QAbstractButton* pGone = button(bLast ? QWizard::NextButton : QWizard::FinishButton);
    pGoOn->setVisible(true);
    pGoOn->setEnabled(bGoOn && bIdle);
    // The focus must be tested before the old button is hidden, since hiding moves it away. The
    // new button is shown and enabled first because a hidden or disabled widget cannot take the
    // focus.
    if (focusWidget() == pGone)
        pGoOn->setFocus();
    pGone->setVisible(false);
    pGone->setEnabled(false);
    button(QWizard::CancelButton)->setEnabled(bIdle);
    // Enter goes on with the button that is shown.
    if (QPushButton* pNext = qobject_cast<QPushButton*>(button(QWizard::NextButton)))
        pNext->setDefault(!bLast);
    if (QPushButton* pFinish = qobject_cast<QPushButton*>(button(QWizard::FinishButton)))
        pFinish->setDefault(bLast);
}

void SoundWizardDlg::reject()
{
    // Escape and the window's close button also arrive here, past the Cancel button. Its state,
    // set by updateNavigation(), therefore decides for them too: while an action runs, the dialog
    // stays open.
    if (!button(QWizard::CancelButton)->isEnabled())
        return;
    const QString sText = m_bFirstStart ? tr("Sound-Einrichtung abbrechen und Programm beenden?")
                                        : tr("Sound-Einrichtung abbrechen und alle Änderungen verwerfen?");
    if (QMessageBox::warning(this, tr("Sound-Einrichtung"), sText, QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes)
        QDialog::reject();
}

void SoundWizardDlg::done(int nResult)
{
    // Finishing and cancelling both pass through here. The timer stops first, so no device poll
    // refreshes the pages once the dialog has closed.
    m_pDevTimer->stop();
    QWizard::done(nResult);
}

void SoundWizardDlg::_on_configChanged()
{
    updateGUI();
}

void SoundWizardDlg::_on_calibrChanged()
{
    updateGUI();
}

void SoundWizardDlg::_on_actionStarted(int)
{
    updateGUI();
}

void SoundWizardDlg::_on_actionStopped(int)
{
    updateGUI();
}

void SoundWizardDlg::_on_pageChanged()
{
    updateDevLists(nullptr);
    // A page that shows the input's level tries a missing input at once.
    const QWizardPage* pPage = currentPage();
    // The retry comes before the refresh, which then reads whether the input is down and shows or
    // hides the notice accordingly.
    if (pPage && (pPage == m_pForm->pageWaveIn0 || pPage == m_pForm->pageWaveIn1))
        m_pSoundWizard->retryWaveIn();
    updateGUI();
}

void SoundWizardDlg::_on_timer()
{
    // The device lists are left alone during an action. A change in that time is not lost: the
    // stored lists are still the old ones, so the first tick after the action finds the
    // difference.
    if (m_pSoundWizard->getCurrAction() >= 0)
        return;
    bool bChanged = false;
    updateDevLists(&bChanged);
    // A refresh clears and refills the device combos, even one the user has just opened, so it is
    // made only when a list really differs.
    if (bChanged)
        updateGUI();
}

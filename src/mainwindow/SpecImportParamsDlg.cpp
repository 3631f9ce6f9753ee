/*
 * Lets the user choose voice, chord tone, count-in and import switches, and writes the choice
 * through the pointers given by the caller, which must outlive the dialog. The constructor loads
 * the stored options into the caller's record and fills the controls from it; Ok copies the
 * controls back, stores the record and closes. In between, a change of voice refills the level
 * box, because each voice has its own chord depth.
 */
#include "SpecImportParamsDlg.h"

#include "Archive.h"
#include "BackgrWorkProtDlg.h"
#include "GlobalConst.h"
#include "HelpService.h"
#include "HelpTargets.h"
#include "Kernel.h"
#include "SettSerialize.h"
#include "WidgetTools.h"
#include "ui_SpecImportParamsDlg.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <cstdlib>

// One routine reads and writes, so the order of the calls is the stored layout: moving or
// inserting a field would misread what users have already stored.
void CSpecImportParamsDlgConf::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serInt32(ar, m_nCountInBars);
    serBool8(ar, m_bShowOptions);
    m_flags.serialize(ar);
    // Only a read is limited, so that a damaged or foreign value cannot leave the range of the
    // spin box: 25 becomes 10, -3 becomes 0.
    if (!ar.isStoring())
        m_nCountInBars = std::max(0, std::min(10, m_nCountInBars));
}

// The texts below are translated in the context of the calling dialog, which
// lupdate cannot see; these marks put them into both dialogs' catalogues.
namespace {
[[maybe_unused]] const char* const CHORD_LEVEL_TEXTS[] = {
    QT_TRANSLATE_NOOP("SpecImportParamsDlg", "höchsten"), QT_TRANSLATE_NOOP("SpecImportParamsDlg", "%1-höchsten"),
    QT_TRANSLATE_NOOP("SpecImportParamsDlg", "tiefsten"), QT_TRANSLATE_NOOP("SpecImportParamsDlg", "%1-tiefsten"),
    QT_TRANSLATE_NOOP("VoiceChoiceDlg", "höchsten"),      QT_TRANSLATE_NOOP("VoiceChoiceDlg", "%1-höchsten"),
    QT_TRANSLATE_NOOP("VoiceChoiceDlg", "tiefsten"),      QT_TRANSLATE_NOOP("VoiceChoiceDlg", "%1-tiefsten"),
};
} // namespace

// The level is kept as item data, since the separator shifts the indexes. Depth 3 gives 1, 2, 3,
// separator, -3, -2, -1, where 2 reads "2-höchsten" and -1 "tiefsten".
void fillChordLevelBox(QComboBox* pBox, int nDepth, const char* szContext)
{
    // A depth of 0 or less still gives the items 1 and -1, so the box always has a level to
    // select.
    const int d = std::max(1, nDepth);
    pBox->clear();
    for (int i = 1; i <= d; ++i)
        pBox->addItem(i == 1 ? QCoreApplication::translate(szContext, "höchsten")
                             : QCoreApplication::translate(szContext, "%1-höchsten").arg(i),
                      i);
    addSeparator(pBox);
    for (int i = -d; i <= -1; ++i)
        pBox->addItem(i == -1 ? QCoreApplication::translate(szContext, "tiefsten")
                              : QCoreApplication::translate(szContext, "%1-tiefsten").arg(-i),
                      i);
}

QString SpecImportParamsDlg::settingsKey()
{
    return GLOB_SETT_GRP_DIALOGS + QStringLiteral("/SpecImportParamsDlg/options");
}

SpecImportParamsDlg::SpecImportParamsDlg(QWidget* pParent, const std::vector<QString>& vVoiceNames,
                                         const std::vector<int>& vChordDepths, bool bScoreFile, int* pnVoice,
                                         int* pnLevel, CSpecImportParamsDlgConf* pConf)
    : QDialog(pParent)
    , m_pUi(new Ui::SpecImportParamsDlg)
    , m_vChordDepths(vChordDepths)
    , m_pnVoice(pnVoice)
    , m_pnLevel(pnLevel)
    , m_pConf(pConf)
{
    m_pUi->setupUi(this);
    removeHelpField(this);
    connect(m_pUi->buBox, &QDialogButtonBox::helpRequested, this, &SpecImportParamsDlg::_on_help);
    addHelpShortcut(this, this, SLOT(_on_help()));

    *m_pConf = CSpecImportParamsDlgConf();
    {
        // The record was just reset to its defaults, which remain when nothing is stored yet.
        QSettings s;
        serializeFromSett(s, settingsKey(), m_pConf);
    }

    // A single voice without chords leaves nothing to choose. The hidden boxes are still filled
    // below, because Ok reads them.
    if (m_vChordDepths.size() == 1 && m_vChordDepths[0] <= 1)
        m_pUi->grpVoice->hide();

    *m_pnVoice = 0;
    // Filled and set to the first voice before the signal is connected, so that _on_cbVoice does
    // not run during the setup; adaptLevel is called directly instead.
    fillComboBox(m_pUi->cbVoice, vVoiceNames);
    m_pUi->cbVoice->setCurrentIndex(0);
    connect(m_pUi->cbVoice, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SpecImportParamsDlg::_on_cbVoice);

    m_pUi->cbLevel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    adaptLevel();
    setStyleColor(m_pUi->lbHint0, COL_DLG_HINT);

    m_pUi->spBars->setRange(0, 10);
    m_pUi->spBars->setValue(m_pConf->m_nCountInBars);

    connect(m_pUi->buImportExpand, &QPushButton::toggled, this, &SpecImportParamsDlg::adaptExpandIcon);
    m_pUi->buImportExpand->setChecked(m_pConf->m_bShowOptions);
    m_pUi->grpImport->setVisible(m_pConf->m_bShowOptions);
    // setChecked emits toggled only on a change. With options stored as closed the button may not
    // change at all, so the icon is set here in any case.
    adaptExpandIcon(m_pConf->m_bShowOptions);
    const CTonarisFlags& f = m_pConf->m_flags;
    m_pUi->chkImportTempo->setChecked(f.m_bTempoChanges);
    m_pUi->chkImportRepeat->setChecked(f.m_bRepeats);
    m_pUi->chkImportJump->setChecked(f.m_bJumps);
    m_pUi->chkImportDynamic->setChecked(f.m_bDynamics);
    m_pUi->chkImportRhythm->setChecked(f.m_bSpecialRhythms);
    m_pUi->chkImportTrill->setChecked(f.m_bOrnaments);

    // Must follow the setVisible call above, which would show the group again. The switches behind
    // it keep their loaded values, and Ok stores them unchanged.
    if (!bScoreFile) {
        m_pUi->grpImport->hide();
        m_pUi->buImportExpand->hide();
        m_pUi->spButtons->changeSize(0, 10, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The layout takes up the spacer's new size only after it has been invalidated.
        layout()->invalidate();
    }
}

SpecImportParamsDlg::~SpecImportParamsDlg()
{
    delete m_pUi;
}

void SpecImportParamsDlg::adaptExpandIcon(bool bExpanded)
{
    m_pUi->buImportExpand->setIcon(
        QIcon(bExpanded ? QStringLiteral(":/gui/icons/reduce.png") : QStringLiteral(":/gui/icons/expand.png")));
}

void SpecImportParamsDlg::adaptLevel()
{
    // An empty voice box reports index -1, which is taken as voice 0; a voice without an entry in
    // the depths counts as depth 1, that is, without chords.
    const size_t nVoice = size_t(std::max(0, *m_pnVoice));
    const int d = nVoice < m_vChordDepths.size() ? m_vChordDepths[nVoice] : 1;
    const bool bChords = d > 1;
    m_pUi->lbLevel0->setVisible(bChords);
    m_pUi->cbLevel->setVisible(bChords);
    m_pUi->lbLevel1->setVisible(bChords);
    // Refilled even while hidden, so that index 0 carries level 1 for a voice without chords. A
    // level chosen for the previous voice is lost, as the new one may be less deep.
    fillChordLevelBox(m_pUi->cbLevel, d, "SpecImportParamsDlg");
    m_pUi->cbLevel->setCurrentIndex(0);
}

void SpecImportParamsDlg::_on_cbVoice(int nVoice)
{
    *m_pnVoice = nVoice;
    adaptLevel();
}

// Only here are the level and the settings store written. After a cancel the caller's voice may
// already have changed through _on_cbVoice, and its record holds the loaded options, so the caller
// must go by the dialog's result.
void SpecImportParamsDlg::on_buBox_accepted()
{
    *m_pnVoice = m_pUi->cbVoice->currentIndex();
    *m_pnLevel = getCurrentData(m_pUi->cbLevel, QVariant()).toInt();
    m_pConf->m_nCountInBars = m_pUi->spBars->value();
    m_pConf->m_bShowOptions = m_pUi->buImportExpand->isChecked();
    CTonarisFlags& f = m_pConf->m_flags;
    f.m_bTempoChanges = m_pUi->chkImportTempo->isChecked();
    f.m_bRepeats = m_pUi->chkImportRepeat->isChecked();
    f.m_bJumps = m_pUi->chkImportJump->isChecked();
    f.m_bDynamics = m_pUi->chkImportDynamic->isChecked();
    f.m_bSpecialRhythms = m_pUi->chkImportRhythm->isChecked();
    f.m_bOrnaments = m_pUi->chkImportTrill->isChecked();
    {
        QSettings s;
        serializeToSett(s, settingsKey(), m_pConf);
    }
    accept();
}

void SpecImportParamsDlg::_on_help()
{
    if (g_pKernel)
        g_pKernel->getHelp()->showTarget(HELP_go_practModeSpec);
}

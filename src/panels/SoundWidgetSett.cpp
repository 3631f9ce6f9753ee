// The sound panel's refresh from the document's sound settings, its
// commits, the metronome's intervals and the instrument and metronome
// dialogs.
#include "SoundWidget.h"

#include "ClavSettings.h"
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
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

// The changed icon marks a source that plays its own program. The plain one marks a source that
// follows the template, and also the practice voice's row, whose instrument can't be chosen there.
const QString ICON_INSTR = QStringLiteral(":/gui/icons/instr.png");
const QString ICON_INSTR_CHANGED = QStringLiteral(":/gui/icons/instrChanged.png");

// Gives the index into m_bRecSound: 1 in MODE_SPEC, 0 in any other mode. The recording's switch is
// thus kept separately for the two kinds of practice.
int practMode()
{
    return g_pKernel->getDoc()->m_nPractMode == CSongDoc::MODE_SPEC ? 1 : 0;
}

// A program as the menus and names take it.
int clampProgram(int n)
{
    // Keeps a stored program inside the MIDI range 0..127 for display, so -1 is shown as 0 and 200
    // as 127. The record itself is not corrected.
    return std::max(0, std::min(n, 127));
}

} // namespace

// Writes the record's values into the controls and menus; which of them are enabled or visible is
// settled in adaptVisibEn().
void SoundWidget::adaptContentFromSett()
{
    // Setting check boxes, sliders and combo boxes below can fire their change signals, and the
    // guarded slots would then commit a half-refreshed panel. The guard is a plain flag, not a
    // counter: adaptVisibEn() also ends by clearing it, so calling that from in here would drop
    // the protection early.
    m_bAdapting = true;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const CSoundSettings& s = pDoc->m_soundSett;
    const int m = practMode();

    m_pChkRec->setChecked(s.m_bRecSound[m]);
    m_pVolRec->setValue(s.m_nRecVol);
    m_pChkSpec->setChecked(s.m_bSpecSound);
    m_pVolSpec->setValue(s.m_nSpecVol);

    const QString sOr = CMidiInstr::getInstrName(templProgram(-1));
    m_pEdSpecInstr->setText(s.m_bSpecInstrOwn ? CMidiInstr::getInstrName(clampProgram(s.m_nSpecInstr))
                                              : tr("Original (%1)").arg(sOr));
    m_pBuSpecInstr->setIcon(lazyIcon(s.m_bSpecInstrOwn ? ICON_INSTR_CHANGED : ICON_INSTR));
    m_pChkSpecOffRec->setChecked(s.m_bSpecOffRec);
    m_pChkAcc->setChecked(s.m_bAccSound);
    m_pVolAcc->setValue(s.m_nAccVol);

    // Only the rows that every per-voice vector covers, at most 16.
    const int n = numVoiceRows();
    for (int i = 0; i < n; i++) {
        const size_t k = size_t(i);
        // The practice voice's row does not stand for the voice itself but for the chord tones
        // left over beside the target tones, hence its own label, tooltips and fixed instrument.
        const bool bPract = i == pDoc->m_nPractVoice;
        m_pChkAccVoice[i]->setText(bPract ? tr("[Restakkorde]") : pDoc->m_vVoiceNames[k]);
        m_pChkAccVoice[i]->setToolTip(bPract ? tr("Sound der restlichen Akkordtöne aus der Übestimme")
                                             : tr("Sound für diese Stimme ein-/ausschalten"));
        m_pChkAccVoice[i]->setChecked(s.m_vAccVoiceOn[k]);
        m_pVolAccVoice[i]->setValue(s.m_vAccVoiceVol[k]);
        if (bPract) {
            m_pBuAccInstr[i]->setIcon(lazyIcon(ICON_INSTR));
            m_pBuAccInstr[i]->setToolTip(tr("Instrument dieser Stimme entspricht immer dem der Solltöne"));
        } else {
            m_pBuAccInstr[i]->setIcon(lazyIcon(s.m_vAccVoiceInstrOwn[k] ? ICON_INSTR_CHANGED : ICON_INSTR));
            m_pBuAccInstr[i]->setToolTip(tr("Midi-Instrument zum Abspielen dieser Stimme.\nSie können wählen "
                                            "zwischen dem Original aus der Vorlage\nund einem beliebigen anderen "
                                            "Instrument."));
        }
    }

    m_pChkMetr->setChecked(s.m_bMetrSound);
    m_pVolMetr->setValue(s.m_nMetrVol);
    setCurrentData(m_pCbMetrActive, s.m_bMetrCountInOnly ? 1 : 0, false);

    // The choices depend on the bar length, so both lists are rebuilt on each refresh. For a bar
    // length of 3/4 the numerators offered are 1, 2, 3, 4, 6, 8, 12 and 24.
    std::vector<std::vector<unsigned char>> matrix;
    getMetrMatrix(matrix);
    m_pCbMetrNum->clear();
    for (int r = 0; r < 32; r++) {
        // Row r stands for numerator r + 1, which is offered as soon as one denominator goes with
        // it.
        if (std::find(matrix[size_t(r)].begin(), matrix[size_t(r)].end(), 1) != matrix[size_t(r)].end())
            m_pCbMetrNum->addItem(QString::asprintf("%d", r + 1), r + 1);
    }
    m_pCbMetrDenom->clear();
    for (int j = 0; j < 6; j++) {
        bool bAny = false;
        for (int r = 0; r < 32; r++)
            bAny = bAny || matrix[size_t(r)][size_t(j)];
        // Column j stands for denominator 2^j. With a bar length of 3/4, denominators 1 and 2 have
        // no fitting numerator and drop out, while 4, 8, 16 and 32 stay.
        if (bAny)
            m_pCbMetrDenom->addItem(QString::number(1 << j), 1 << j);
    }
    // Selecting has to wait until both lists are filled. Each list is filtered on its own, so two
    // offered values need not fit together: 2 and 4 are both listed for 3/4, yet 2/4 does not
    // divide it. on_metrNumChanged() and on_metrDenomChanged() adjust the other value in such a
    // case.
    setCurrentData(m_pCbMetrNum, s.m_nMetrIntervalP, false);
    setCurrentData(m_pCbMetrDenom, s.m_nMetrIntervalQ, false);

    adaptInstrMenu(m_menuSpecInstr, s.m_bSpecInstrOwn, s.m_nSpecInstr, templProgram(-1));
    for (int i = 0; i < n; i++) {
        const size_t k = size_t(i);
        adaptInstrMenu(m_menuAccInstr[i], s.m_vAccVoiceInstrOwn[k], s.m_vAccVoiceInstr[k], templProgram(i));
    }
    m_bAdapting = false;
}

// Ticks the template's entry when bOwn is off, otherwise the default instrument matching the own
// program, or the user entry when there is no match (k < 0). The user entry stays visible even
// with bOwn off, so that on_menuInstrUser() can bring the stored program back.
void SoundWidget::adaptInstrMenu(CInstrMenu& menu, bool bOwn, int nOwnProgram, int nTemplProgram)
{
    const int nProgram = clampProgram(nOwnProgram);
    const int k = CKernel::getDefInstrInd(nProgram);
    menu.pOr->setText(tr("&Original (%1)").arg(CMidiInstr::getInstrName(nTemplProgram)));
    menu.pUser->setText(CMidiInstr::getInstrName(nProgram));
    menu.pUser->setVisible(k < 0);
    menu.pOr->setChecked(!bOwn);
    for (int i = 0; i < int(menu.vList.size()); i++)
        menu.vList[size_t(i)]->setChecked(bOwn && k == i);
    menu.pUser->setChecked(bOwn && k < 0);
}

// Derives enabling from the switches in the record, and visibility from the practice mode, the
// voices and the expand buttons. The expand state is read from the buttons, not from the sound
// settings.
void SoundWidget::adaptVisibEn()
{
    m_bAdapting = true;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const CSoundSettings& s = pDoc->m_soundSett;
    const int m = practMode();
    const int n = numVoiceRows();
    const int nPract = pDoc->m_nPractVoice;
    const bool bPractValid = nPract >= 0 && nPract < int(pDoc->m_vVoiceChordDepth.size());
    // With no valid practice voice the depth counts as 1, meaning no chord tones are left over.
    const int d = bPractValid ? pDoc->m_vVoiceChordDepth[size_t(nPract)] : 1;
    const bool bSpec = m == 1;

    m_pVolRec->setEnabled(s.m_bRecSound[m]);
    m_pVolSpec->setEnabled(s.m_bSpecSound);
    m_pWiSpecInner->setEnabled(s.m_bSpecSound);
    m_pVolAcc->setEnabled(s.m_bAccSound);
    m_pWiAccInner->setEnabled(s.m_bAccSound);
    for (int i = 0; i < n; i++) {
        const bool bOn = s.m_vAccVoiceOn[size_t(i)];
        m_pVolAccVoice[i]->setEnabled(bOn);
        // The practice voice always uses the target tones' instrument, so its button stays
        // disabled even when the row is on.
        m_pBuAccInstr[i]->setEnabled(bOn && i != nPract);
    }
    m_pVolMetr->setEnabled(s.m_bMetrSound);
    m_pWiMetrInner->setEnabled(s.m_bMetrSound);

    // The section needs something to accompany: another voice, or remaining chord tones. One voice
    // with depth 1 hides it; one voice with depth 3 shows it with a single row.
    const bool bAcc = bSpec && (n > 1 || d > 1);
    m_pWiSpec->setVisible(bSpec);
    m_pWiSpecContent->setVisible(bSpec && m_pBuSpecExpand->isChecked());
    m_pGap1->setVisible(bSpec);
    m_pWiAcc->setVisible(bAcc);
    m_pWiAccContent->setVisible(bAcc && m_pBuAccExpand->isChecked());
    // Runs over all 16 rows, not just n, so that rows left from a template with more voices are
    // hidden again.
    for (int i = 0; i < NUM_VOICE_ROWS; i++) {
        const bool bRow = i < n && (d > 1 || i != nPract);
        m_pChkAccVoice[i]->setVisible(bRow);
        m_pVolAccVoice[i]->setVisible(bRow);
        m_pBuAccInstr[i]->setVisible(bRow);
    }
    m_pGap2->setVisible(bAcc);
    m_pWiMetr->setVisible(bSpec);
    m_pWiMetrContent->setVisible(bSpec && m_pBuMetrExpand->isChecked());
    // Rows shown or hidden before the panel was ever shown do not reach the
    // cached size of the layouts around them: let them measure again.
    m_pWiAccInner->layout()->invalidate();
    m_pWiAccInner->updateGeometry();
    m_pWiAccContent->updateGeometry();
    m_bAdapting = false;
}

// ---- Commits ----

void SoundWidget::on_settControlsChanged()
{
    if (m_bAdapting)
        return;
    // Starting from a copy of the whole record keeps what is not written below, such as the
    // instruments, the metronome's sounds and the voices beyond the shown rows.
    CSoundSettings s = g_pKernel->getDoc()->m_soundSett;
    // In free practice the recording always sounds: its box springs back.
    if (practMode() == 0)
        s.m_bRecSound[0] = true;
    else
        s.m_bRecSound[1] = m_pChkRec->isChecked();
    s.m_nRecVol = m_pVolRec->value();
    s.m_bSpecSound = m_pChkSpec->isChecked();
    s.m_nSpecVol = m_pVolSpec->value();
    s.m_bSpecOffRec = m_pChkSpecOffRec->isChecked();
    s.m_bAccSound = m_pChkAcc->isChecked();
    s.m_nAccVol = m_pVolAcc->value();
    const int n = numVoiceRows();
    // Rows from n on were not refreshed from this record, and its vectors may be too short for
    // them, so they must not be written.
    for (int i = 0; i < n; i++) {
        s.m_vAccVoiceOn[size_t(i)] = m_pChkAccVoice[i]->isChecked() ? 1 : 0;
        s.m_vAccVoiceVol[size_t(i)] = m_pVolAccVoice[i]->value();
    }
    s.m_bMetrSound = m_pChkMetr->isChecked();
    s.m_nMetrVol = m_pVolMetr->value();
    s.m_bMetrCountInOnly = getCurrentData(m_pCbMetrActive, 0).toInt() != 0;
    s.m_nMetrIntervalP = getCurrentData(m_pCbMetrNum, 0).toInt();
    s.m_nMetrIntervalQ = getCurrentData(m_pCbMetrDenom, 0).toInt();
    commit(s);
}

// ---- Metronome ----

void SoundWidget::getMetrMatrix(std::vector<std::vector<unsigned char>>& matrix) const
{
    const rational bar = g_pKernel->getDoc()->m_noteSett.m_time.getRhythmDur();
    matrix.assign(32, std::vector<unsigned char>(6, 0));
    for (int n = 1; n <= 32; n++) {
        for (int j = 0; j < 6; j++) {
            // bar / (n / 2^j) = bar.p * 2^j / (bar.q * n), whole when it divides.
            const long long num = static_cast<long long>(bar.getP()) << j;
            const long long den = static_cast<long long>(bar.getQ()) * n;
            // Bar length 3/4 with interval 3/8 gives num = 3 << 3 = 24 and den = 4 * 3 = 12, so it
            // fits twice; 2/4 gives 12 and 8 and is refused. The test num > 0 keeps a zero bar
            // from counting as divisible by everything, and den != 0 must come before the modulo.
            matrix[size_t(n - 1)][size_t(j)] = den != 0 && num > 0 && num % den == 0 ? 1 : 0;
        }
    }
}

// Keeps the chosen denominator if the new pair divides the bar, else takes the smallest one that
// does. With bar length 3/4 and 3/4 selected, changing the numerator to 2 makes 2/4 unfit and
// commits 2/8.
void SoundWidget::on_metrNumChanged()
{
    if (m_bAdapting)
        return;
    std::vector<std::vector<unsigned char>> matrix;
    getMetrMatrix(matrix);
    CSoundSettings s = g_pKernel->getDoc()->m_soundSett;
    const int n = getCurrentData(m_pCbMetrNum, 0).toInt();
    if (n < 1 || n > 32)
        return;
    s.m_nMetrIntervalP = n;
    const int q = getCurrentData(m_pCbMetrDenom, 0).toInt();
    // Finds the matrix column of q. A value that is not one of 1, 2, 4 .. 32, such as the 0
    // default, ends at j = 6 and must not be used as an index.
    int j = 0;
    while (j < 6 && (1 << j) != q)
        j++;
    const std::vector<unsigned char>& row = matrix[size_t(n - 1)];
    if (j >= 6 || !row[size_t(j)]) {
        for (int jj = 0; jj < 6; jj++) {
            if (row[size_t(jj)]) {
                s.m_nMetrIntervalQ = 1 << jj;
                break;
            }
        }
    }
    commit(s);
}

// The counterpart of on_metrNumChanged(): the denominator stands and the numerator gives way, to
// the smallest that fits. With bar length 3/4 and 2/8 selected, changing the denominator to 4
// commits 1/4.
void SoundWidget::on_metrDenomChanged()
{
    if (m_bAdapting)
        return;
    std::vector<std::vector<unsigned char>> matrix;
    getMetrMatrix(matrix);
    CSoundSettings s = g_pKernel->getDoc()->m_soundSett;
    const int q = getCurrentData(m_pCbMetrDenom, 0).toInt();
    int j = 0;
    while (j < 6 && (1 << j) != q)
        j++;
    if (j >= 6)
        return;
    s.m_nMetrIntervalQ = q;
    const int n = getCurrentData(m_pCbMetrNum, 0).toInt();
    if (n < 1 || n > 32 || !matrix[size_t(n - 1)][size_t(j)]) {
        for (int nn = 1; nn <= 32; nn++) {
            if (matrix[size_t(nn - 1)][size_t(j)]) {
                s.m_nMetrIntervalP = nn;
                break;
            }
        }
    }
    commit(s);
}

void SoundWidget::on_buMetrSound()
{
    MidiMetrDlg dlg(this);
    dlg.setConfig(g_pKernel->getDoc()->m_soundSett.m_metrConfig);
    // The dialog is handed a player only while the kernel's sound is off, and only if the kernel
    // supplies one.
    if (g_pKernel->getSoundState() == CKernel::SOUND_OFF) {
        CAsyncMidiSamplePlayer* pPlayer = nullptr;
        int nChannel = 9, nKind = 3;
        g_pKernel->getMetrDlgData(pPlayer, nChannel, nKind);
        if (pPlayer)
            dlg.setMidiPlayer(pPlayer, nChannel, nKind);
    }
    // Connected after setConfig(), so that filling the dialog can't commit anything. From here on
    // each change in the dialog is committed while it is still open.
    connect(&dlg, &MidiMetrDlg::si_configChanged, this, &SoundWidget::on_metrDlgConfigChanged);
    // Closing it in any way keeps the last committed sounds.
    dlg.exec();
}

void SoundWidget::on_metrDlgConfigChanged(const CMidiMetrConfig& conf)
{
    CSoundSettings s = g_pKernel->getDoc()->m_soundSett;
    s.m_metrConfig = conf;
    commit(s);
}

// ---- Instruments ----

void SoundWidget::on_buSpecInstr()
{
    execWidgetMenuTimeLock(m_pBuSpecInstr, m_menuSpecInstr.pMenu, true, 1);
}

void SoundWidget::on_buAccInstr()
{
    for (int i = 0; i < NUM_VOICE_ROWS; i++) {
        // One slot serves all the rows; the sending button selects the menu that belongs to it.
        if (sender() == m_pBuAccInstr[i])
            execWidgetMenuTimeLock(m_pBuAccInstr[i], m_menuAccInstr[i].pMenu, true, 1);
    }
}

// Clears only the switch. The own program stays stored, which lets on_menuInstrUser() return to it
// later.
void SoundWidget::on_menuInstrOr()
{
    const int v = menuVoice(sender());
    CSoundSettings s = g_pKernel->getDoc()->m_soundSett;
    if (v == -1)
        s.m_bSpecInstrOwn = false;
    else if (v >= 0 && v < numVoiceRows())
        s.m_vAccVoiceInstrOwn[size_t(v)] = 0;
    else
        return;
    commit(s);
}

void SoundWidget::on_menuInstrList()
{
    const auto* pAct = qobject_cast<const QAction*>(sender());
    if (!pAct)
        return;
    // The entry carries a pair: the voice (-1 for the target tones) and the index into DEF_INSTR.
    // The index is checked before it reads the table, the voice before it indexes the vectors.
    const QVariantList data = pAct->data().toList();
    const int v = data.value(0).toInt(), k = data.value(1).toInt();
    if (k < 0 || k >= CClavSettings::NUM_DEF_INSTR)
        return;
    CSoundSettings s = g_pKernel->getDoc()->m_soundSett;
    if (v == -1) {
        s.m_bSpecInstrOwn = true;
        s.m_nSpecInstr = CClavSettings::DEF_INSTR[k];
    } else if (v >= 0 && v < numVoiceRows()) {
        s.m_vAccVoiceInstrOwn[size_t(v)] = 1;
        s.m_vAccVoiceInstr[size_t(v)] = CClavSettings::DEF_INSTR[k];
    } else {
        return;
    }
    commit(s);
}

// Only the switch changes, because the entry already stands for the program stored in the record.
void SoundWidget::on_menuInstrUser()
{
    const int v = menuVoice(sender());
    CSoundSettings s = g_pKernel->getDoc()->m_soundSett;
    if (v == -1)
        s.m_bSpecInstrOwn = true;
    else if (v >= 0 && v < numVoiceRows())
        s.m_vAccVoiceInstrOwn[size_t(v)] = 1;
    else
        return;
    commit(s);
}

// Switches to an own instrument at once, lets the dialog's changes be committed as they happen,
// and puts the earlier record back if the dialog is cancelled.
void SoundWidget::on_menuInstrChoose()
{
    const int v = menuVoice(sender());
    if (v != -1 && (v < 0 || v >= numVoiceRows()))
        return;
    CSoundSettings s = g_pKernel->getDoc()->m_soundSett;
    const CSoundSettings saved = s;
    int nProgram;
    if (v == -1) {
        // Starts from the program in force, so opening the dialog does not change the instrument.
        // With the switch off, 40 stored and 0 in the template, it starts at 0; cancelling
        // restores both the 40 and the switch.
        nProgram = s.m_bSpecInstrOwn ? s.m_nSpecInstr : templProgram(-1);
        s.m_bSpecInstrOwn = true;
        s.m_nSpecInstr = nProgram;
    } else {
        const size_t k = size_t(v);
        nProgram = s.m_vAccVoiceInstrOwn[k] ? s.m_vAccVoiceInstr[k] : templProgram(v);
        s.m_vAccVoiceInstrOwn[k] = 1;
        s.m_vAccVoiceInstr[k] = nProgram;
    }
    // Must precede the dialog: on_instrDlgInstrChanged() sets only the program, which would have
    // no effect while the own-instrument switch is off.
    commit(s);

    MidiInstrDlg dlg(this);
    dlg.setInstr(nProgram);
    if (g_pKernel->getSoundState() == CKernel::SOUND_OFF) {
        CAsyncMidiSamplePlayer* pPlayer = nullptr;
        int nChannel = 15, nKind = 2;
        g_pKernel->getInstrDlgData(pPlayer, nChannel, nKind);
        if (pPlayer)
            dlg.setMidiPlayer(pPlayer, nChannel, nKind);
    }
    // The dialog's signal carries just the program, so the slot learns from this member which
    // voice is meant. It has to be set before exec().
    m_nInstrDlgVoice = v;
    connect(&dlg, &MidiInstrDlg::si_instrChanged, this, &SoundWidget::on_instrDlgInstrChanged);
    // A result of 0 means rejected. Accepting needs no further commit, as the last choice is
    // already in the document.
    if (dlg.exec() == 0)
        commit(saved); // back to the state before the menu choice
}

void SoundWidget::on_instrDlgInstrChanged(int nInstr)
{
    // Reads the record afresh for each signal, since earlier choices in the same dialog have
    // already changed it. The voice is checked again because the number of rows is taken from the
    // current document.
    CSoundSettings s = g_pKernel->getDoc()->m_soundSett;
    if (m_nInstrDlgVoice == -1)
        s.m_nSpecInstr = nInstr;
    else if (m_nInstrDlgVoice >= 0 && m_nInstrDlgVoice < numVoiceRows())
        s.m_vAccVoiceInstr[size_t(m_nInstrDlgVoice)] = nInstr;
    else
        return;
    commit(s);
}

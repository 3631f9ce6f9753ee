/*
 * Lets the user pick a program in a tree or a spin box, announces the change and plays a test
 * figure with it. The current number is the shared state: a control's handler stores it first and
 * then moves the other control, whose handler finds nothing new and stops, so one choice gives one
 * signal. The output or player and the starting program have to be set before exec, which brings
 * the controls up to date, runs the dialog and undoes the choice on a cancel.
 */
#include "MidiInstrDlg.h"

#include "ErrorBox.h"
#include "ui_MidiInstrDlg.h"

#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "MidiInstr.h"
#include "MidiOut.h"
#include "MidiSample.h"
#include "NumTools.h"
#include "WidgetTools.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>

#include <algorithm>

// Shared by all instances; exec writes it back only when the dialog is accepted.
int MidiInstrDlg::m_nTestOct = 4;

namespace {

// The test figure: steps of 0.15 s, keys relative to the octave's C.
struct CFigureStep
{
    std::vector<int> keys;
    int nSteps;
};

const std::vector<CFigureStep>& testFigure()
{
    // The steps add up to 1 + 1 + 1 + 6 + 3 + 3 = 15, so the figure lasts 15 * 0.15 = 2.25 s.
    static const std::vector<CFigureStep> s_figure = {{{0}, 1},  {{4}, 1},           {{7}, 1},
                                                      {{12}, 6}, {{2, 5, 7, 11}, 3}, {{0, 4, 7, 12}, 3}};
    return s_figure;
}

const double TEST_STEP_SECS = 0.15;
const int TEST_VELOCITY = 80;

// Opens the direct output when it is closed; a failure is shown and the
// dialog goes on without sound. True when this call opened it.
bool openMidiOut(QWidget* pParent, CMidiOut* pOut)
{
    // An output that was open already also gives false, so exec leaves it open at the end.
    if (!pOut || pOut->isOpen())
        return false;
    if (!pOut->open()) {
        showTextBox(pParent, QMessageBox::Warning,
                    QCoreApplication::translate("MidiInstrDlg", "Fehler beim Öffnen von Midi-Ausgabegerät"),
                    pOut->getLastError());
        return false;
    }
    return true;
}

} // namespace

MidiInstrDlg::MidiInstrDlg(QWidget* pParent)
    : QDialog(pParent)
    , m_pUi(new Ui_MidiInstrDlg)
{
    // setupUi also connects the slots named on_widget_signal by their names; renaming such a slot
    // or its widget cuts the connection.
    m_pUi->setupUi(this);
    QTreeWidgetX* pTree = m_pUi->treeInstr;
    const QIcon groupIcon(":/include/icons/midiGroup.png");
    const QIcon instrIcon(":/include/icons/midiInstr.png");
    for (int g = 0; g < CMidiInstr::NUM_GROUPS; g++) {
        auto* pGroup = new QTreeWidgetItem(pTree, QStringList(CMidiInstr::getGroupName(g)));
        pGroup->setIcon(0, groupIcon);
        // Programs are 0 or more, so -1 marks a group row for the handlers.
        pGroup->setData(0, Qt::UserRole, -1);
        m_vGroupItems.push_back(pGroup);
    }
    for (int p = 0; p < CMidiInstr::NUM_PROGRAMS; p++) {
        // Integer division finds the parent: program 17 goes under group 17 / 8 = 2. The groups
        // must therefore exist before this loop.
        auto* pItem = new QTreeWidgetItem(m_vGroupItems[size_t(p / CMidiInstr::PROGRAMS_PER_GROUP)],
                                          QStringList(CMidiInstr::getInstrName(p)));
        pItem->setIcon(0, instrIcon);
        pItem->setData(0, Qt::UserRole, p);
        m_vInstrItems.push_back(pItem);
    }
    pTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pTree->header()->setStretchLastSection(false);
    // Expanded for the measurement only, so that the column width also counts the instrument names
    // and not just the groups.
    pTree->expandAll();
    pTree->resizeColumnToContents(0);
    const int w = pTree->columnWidth(0);
    pTree->collapseAll();
    const int nW = RND(1.2 * w);
    pTree->setDesiredSize(QSize(nW, RND(1.7 * nW)));

    static const char* const octaves[] = {QT_TR_NOOP("C7 - C8"), QT_TR_NOOP("C6 - C7"), QT_TR_NOOP("C5 - C6"),
                                          QT_TR_NOOP("C4 - C5"), QT_TR_NOOP("C3 - C4"), QT_TR_NOOP("C2 - C3"),
                                          QT_TR_NOOP("C1 - C2")};
    // The list runs from high to low while the data holds the octave number: entry 0 (C7 - C8)
    // carries 7, entry 6 (C1 - C2) carries 1.
    for (int i = 0; i < 7; i++)
        m_pUi->cbTestOct->addItem(tr(octaves[i]), 7 - i);
}

MidiInstrDlg::~MidiInstrDlg()
{
    delete m_pUi;
}

void MidiInstrDlg::setInstr(int nProgram)
{
    // Touches no control; exec shows the number when the dialog opens. The clamp keeps it a valid
    // index into m_vInstrItems.
    m_nInstrAtOpen = m_nInstr = std::max(0, std::min(nProgram, CMidiInstr::NUM_PROGRAMS - 1));
}

void MidiInstrDlg::setMidiOut(CMidiOut* pMidiOut, int nChannel)
{
    m_pMidiOut = pMidiOut;
    m_nChannel = nChannel;
}

void MidiInstrDlg::setMidiPlayer(CAsyncMidiSamplePlayer* pPlayer, int nChannel, int nKind)
{
    m_pPlayer = pPlayer;
    m_nChannel = nChannel;
    m_nKind = nKind;
}

int MidiInstrDlg::exec()
{
    const bool bOpened = openMidiOut(this, m_pMidiOut);

    // The number is already current here, so selecting its row announces nothing.
    m_pUi->treeInstr->setCurrentItem(m_vInstrItems[size_t(m_nInstr)]);
    m_pUi->spInstr->setValue(m_nInstr);
    setCurrentData(m_pUi->cbTestOct, m_nTestOct, false);
    m_pUi->grTest->setVisible(m_pMidiOut || m_pPlayer);
    resize(sizeHint());

    const int nResult = QDialog::exec();
    if (nResult == QDialog::Accepted) {
        m_nTestOct = getCurrentData(m_pUi->cbTestOct, m_nTestOct).toInt();
    } else if (m_nInstr != m_nInstrAtOpen) {
        // Set back before the signal, so a receiver that asks getInstr gets the restored program.
        m_nInstr = m_nInstrAtOpen;
        emit si_instrChanged(m_nInstr);
    }
    if (bOpened)
        m_pMidiOut->close();
    return nResult;
}

void MidiInstrDlg::on_treeInstr_currentItemChanged(QTreeWidgetItem* pItem)
{
    if (!pItem)
        return;
    const int nProgram = pItem->data(0, Qt::UserRole).toInt();
    // Selecting a group row keeps the last chosen program.
    if (nProgram < 0 || nProgram == m_nInstr)
        return;
    m_nInstr = nProgram;
    m_pUi->spInstr->setValue(nProgram);
    emit si_instrChanged(m_nInstr);
}

void MidiInstrDlg::on_treeInstr_itemDoubleClicked(QTreeWidgetItem* pItem)
{
    if (pItem && pItem->data(0, Qt::UserRole).toInt() >= 0)
        accept();
}

void MidiInstrDlg::on_spInstr_valueChanged(int nValue)
{
    if (nValue == m_nInstr || nValue < 0 || nValue >= CMidiInstr::NUM_PROGRAMS)
        return;
    m_nInstr = nValue;
    m_pUi->treeInstr->setCurrentItem(m_vInstrItems[size_t(nValue)]);
    emit si_instrChanged(m_nInstr);
}

void MidiInstrDlg::on_buTest_clicked()
{
    const int nOct = getCurrentData(m_pUi->cbTestOct, m_nTestOct).toInt();
    // Octave 4 gives key 12 * 4 + 12 = 60, middle C. The highest key of the figure, in octave 7,
    // is 96 + 12 = 108.
    const int nC = 12 * nOct + 12;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The direct output needs the program before the first note; the player gets it inside the
    // samples instead.
    if (m_pMidiOut)
        m_pMidiOut->setInstrument(m_nChannel, m_nInstr);
    for (const CFigureStep& step : testFigure()) {
        if (m_pPlayer) {
            CMidiSample sample;
            sample.m_nProgram = uint8_t(m_nInstr);
            for (int k : step.keys)
                sample.m_notes.emplace_back(uint8_t(nC + k), uint8_t(TEST_VELOCITY), 0);
            m_pPlayer->insertSample(m_nChannel, sample, 0, m_nKind, -1);
        } else if (m_pMidiOut) {
            for (int k : step.keys)
                m_pMidiOut->switchNote(m_nChannel, nC + k, TEST_VELOCITY);
        }
        waitGUI(step.nSteps * TEST_STEP_SECS);
        // Only the direct output needs its notes switched off step by step; for the player one
        // silence after the last step ends the figure.
        if (!m_pPlayer && m_pMidiOut) {
            for (int k : step.keys)
                m_pMidiOut->switchNote(m_nChannel, nC + k, 0);
        }
    }
    if (m_pPlayer)
        m_pPlayer->insertSilence(m_nChannel, 0, m_nKind, -1);
    QApplication::restoreOverrideCursor();
}

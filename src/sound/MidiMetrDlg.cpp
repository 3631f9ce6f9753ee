/*
 * Edits a table of two rows by two sounds, with a percussion key and a velocity in each cell, and
 * plays a row on request. The handlers write the changed control's value into the current
 * configuration and announce the whole of it. Before exec, the caller sets the configuration and
 * the output or player; exec fills the controls from it and, on a cancel, goes back to the copy
 * kept at opening.
 */
#include "MidiMetrDlg.h"

#include "ErrorBox.h"
#include "ui_MidiMetrDlg.h"

#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "MidiInstr.h"
#include "MidiOut.h"
#include "MidiSample.h"
#include "WidgetTools.h"

#include <QMessageBox>

MidiMetrDlg::MidiMetrDlg(QWidget* pParent)
    : QDialog(pParent)
    , m_pUi(new Ui_MidiMetrDlg)
{
    m_pUi->setupUi(this);
    for (int r = 0; r < 2; r++) {
        for (int s = 0; s < 2; s++) {
            QComboBox* pCombo = getCbPerc(r, s);
            // The data -1 means no sound; playTest skips such a key on the direct output.
            pCombo->addItem(tr("[Kein]"), -1);
            for (int k = CMidiPerc::FIRST_KEY; k <= CMidiPerc::LAST_KEY; k++)
                pCombo->addItem(QStringLiteral("%1   %2").arg(k).arg(CMidiPerc::getPercName(k)), k);
            // Connected after the filling, because the first item added to an empty combo box
            // changes its index and would already call the slot. The four boxes share one slot,
            // which tells them apart by sender().
            connect(pCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &MidiMetrDlg::_on_cbPerc);
            connect(getSbPerc(r, s), QOverload<int>::of(&QSpinBox::valueChanged), this, &MidiMetrDlg::_on_sbPerc);
        }
    }
}

MidiMetrDlg::~MidiMetrDlg()
{
    delete m_pUi;
}

QComboBox* MidiMetrDlg::getCbPerc(int nRow, int nSound) const
{
    QComboBox* boxes[2][2] = {{m_pUi->cbPerc00, m_pUi->cbPerc01}, {m_pUi->cbPerc10, m_pUi->cbPerc11}};
    // The range test comes before the indexing, so other numbers give null.
    return nRow >= 0 && nRow < 2 && nSound >= 0 && nSound < 2 ? boxes[nRow][nSound] : nullptr;
}

QSpinBox* MidiMetrDlg::getSbPerc(int nRow, int nSound) const
{
    QSpinBox* boxes[2][2] = {{m_pUi->sbPerc00, m_pUi->sbPerc01}, {m_pUi->sbPerc10, m_pUi->sbPerc11}};
    return nRow >= 0 && nRow < 2 && nSound >= 0 && nSound < 2 ? boxes[nRow][nSound] : nullptr;
}

void MidiMetrDlg::setConfig(const CMidiMetrConfig& conf)
{
    m_configAtOpen = m_config = conf;
}

void MidiMetrDlg::setMidiOut(CMidiOut* pMidiOut, int nChannel)
{
    m_pMidiOut = pMidiOut;
    m_nChannel = nChannel;
}

void MidiMetrDlg::setMidiPlayer(CAsyncMidiSamplePlayer* pPlayer, int nChannel, int nKind)
{
    m_pPlayer = pPlayer;
    m_nChannel = nChannel;
    m_nKind = nKind;
}

int MidiMetrDlg::exec()
{
    // Remembers that this call opened the output, so that an output the caller had open stays open
    // afterwards.
    bool bOpened = false;
    if (m_pMidiOut && !m_pMidiOut->isOpen()) {
        if (m_pMidiOut->open())
            bOpened = true;
        else
            showTextBox(this, QMessageBox::Warning, tr("Fehler beim Öffnen von Midi-Ausgabegerät"),
                        m_pMidiOut->getLastError());
    }
    for (int r = 0; r < 2; r++) {
        for (int s = 0; s < 2; s++) {
            setCurrentDataBL(getCbPerc(r, s), m_config.m_nKey[r][s], false);
            QSpinBox* pSpin = getSbPerc(r, s);
            // Without the block, setValue would run _on_sbPerc and announce a change the user did
            // not make. The earlier blocking state is put back afterwards.
            const bool bBlocked = pSpin->blockSignals(true);
            pSpin->setValue(m_config.m_nVel[r][s]);
            pSpin->blockSignals(bBlocked);
        }
    }
    const bool bTest = m_pMidiOut || m_pPlayer;
    m_pUi->buPerc0->setVisible(bTest);
    m_pUi->buPerc1->setVisible(bTest);

    const int nResult = QDialog::exec();
    // A cancel after changes that cancel each other out sends no further signal, since the two
    // configurations are equal again.
    if (nResult != QDialog::Accepted && m_config != m_configAtOpen) {
        m_config = m_configAtOpen;
        emit si_configChanged(m_config);
    }
    if (bOpened)
        m_pMidiOut->close();
    return nResult;
}

void MidiMetrDlg::_on_cbPerc()
{
    // sender() is valid only while a signal calls the slot; in a direct call no cell would match,
    // and the unchanged configuration would be announced.
    for (int r = 0; r < 2; r++)
        for (int s = 0; s < 2; s++)
            if (sender() == getCbPerc(r, s))
                m_config.m_nKey[r][s] = getCurrentData(getCbPerc(r, s), -1).toInt();
    emit si_configChanged(m_config);
}

void MidiMetrDlg::_on_sbPerc()
{
    for (int r = 0; r < 2; r++)
        for (int s = 0; s < 2; s++)
            if (sender() == getSbPerc(r, s))
                m_config.m_nVel[r][s] = getSbPerc(r, s)->value();
    emit si_configChanged(m_config);
}

void MidiMetrDlg::on_buPerc0_clicked()
{
    playTest(0);
}

void MidiMetrDlg::on_buPerc1_clicked()
{
    playTest(1);
}

void MidiMetrDlg::playTest(int nRow)
{
    if (nRow < 0 || nRow > 1)
        return;
    const int k0 = m_config.m_nKey[nRow][0], k1 = m_config.m_nKey[nRow][1];
    const int v0 = m_config.m_nVel[nRow][0], v1 = m_config.m_nVel[nRow][1];
    if (m_pPlayer) {
        CMidiSample sample;
        sample.setNoteFromMetrConf(m_config, nRow, 0);
        m_pPlayer->insertSample(m_nChannel, sample, 0, m_nKind, -1);
        waitGUI(0.1);
        m_pPlayer->insertSilence(m_nChannel, 0, m_nKind, -1);
    } else if (m_pMidiOut) {
        const bool bFirst = k0 >= 0;
        // Equal keys sound as one note with the greater velocity: key 37 with velocities 80 and
        // 100 is struck once, at 100.
        const bool bSecond = k1 >= 0 && k1 != k0;
        if (bFirst)
            m_pMidiOut->switchNote(m_nChannel, k0, k0 == k1 && v1 > v0 ? v1 : v0);
        if (bSecond)
            m_pMidiOut->switchNote(m_nChannel, k1, v1);
        waitGUI(0.1);
        // The same two flags choose the notes to end, so each note switched on gets its one
        // note-off.
        if (bFirst)
            m_pMidiOut->switchNote(m_nChannel, k0, 0);
        if (bSecond)
            m_pMidiOut->switchNote(m_nChannel, k1, 0);
    }
}

// The volumes of the sound tool bar: the wave and the MIDI output's
// sliders with their labels, which fold into the bar's overflow menu as
// copies, and the note that the synthesizer's sounds are loading.
#include "SoundBar.h"

#include "FoldingWidgetAction.h"
#include "VolumeSlider.h"
#include "WidgetTools.h"

#include <QLabel>
#include <QSlider>

void SoundBar::createVolumes()
{
    m_pFaWave = foldingVolume(false);
    m_pFaMidi = foldingVolume(true);
    // Shown while the software synthesizer loads its sounds after the start.
    m_pLbMidiComing = new QLabel(tr("Klänge werden geladen …"), this);
    QFont font = m_pLbMidiComing->font();
    font.setItalic(true);
    m_pLbMidiComing->setFont(font);
    m_pLbMidiComing->setContentsMargins(8, 0, 8, 0);
    setTips({m_pLbMidiComing},
            tr("Der Software-Synthesizer lädt seine Klänge.\nDie Midi-Wiedergabe ist zu hören, sobald sie da sind."),
            tr("Der Software-Synthesizer lädt seine Klänge; die Midi-Wiedergabe ist zu hören, sobald sie da sind."));
    connect(m_pSlWave, &QSlider::valueChanged, this, &SoundBar::on_waveVolChanged);
    connect(m_pSlMidi, &QSlider::valueChanged, this, &SoundBar::on_midiVolChanged);
}

QWidget* SoundBar::makeVolume(bool bMidi, QLabel*& pLb, VolumeSlider*& pSl)
{
    pLb = new QLabel(bMidi ? tr("M&idi:") : tr("&Wave:"));
    pSl = new VolumeSlider;
    pSl->setRange(0, 200);
    pSl->setNumAreas(4);
    pSl->setMaximumWidth(pSl->sizeHint().width());
    pLb->setBuddy(pSl);
    if (bMidi)
        setTips({pLb, pSl}, tr("Gesamtlautstärke Midi-Sound\n-> Abspielen Solltöne, Begleitung und Metronom"),
                tr("Gesamtlautstärke Midi-Sound (-> Abspiel Solltöne, Begleitung, Metronom)"));
    else
        setTips({pLb, pSl}, tr("Gesamtlautstärke Wave-Sound\n-> Abspielen der Aufnahme"),
                tr("Gesamtlautstärke Wave-Sound (-> Abspielen der Aufnahme)"));
    return labelledItem(pLb, pSl, 2);
}

FoldingWidgetAction* SoundBar::foldingVolume(bool bMidi)
{
    QLabel*& pLbBar = bMidi ? m_pLbMidi : m_pLbWave;
    VolumeSlider*& pSlBarRef = bMidi ? m_pSlMidi : m_pSlWave;
    QWidget* pPair = makeVolume(bMidi, pLbBar, pSlBarRef);
    VolumeSlider* pSlBar = pSlBarRef;
    const auto makeCopy = [this, bMidi, pSlBar]() {
        QLabel* pLb = nullptr;
        VolumeSlider* pSl = nullptr;
        QWidget* pCopy = makeVolume(bMidi, pLb, pSl);
        // Moved in the menu, the copy moves the bar's slider, which tells
        // the coordinator as when the user moves it.
        connect(pSl, &QSlider::valueChanged, pSlBar, &QSlider::setValue);
        return pCopy;
    };
    const auto sync = [pSlBar](QWidget* pCopy) {
        auto* pSl = pCopy->findChild<VolumeSlider*>();
        const bool bBlocked = pSl->blockSignals(true);
        pSl->setValue(pSlBar->value());
        pSl->blockSignals(bBlocked);
        pSl->setEnabled(pSlBar->isEnabled());
    };
    auto* pAct = new FoldingWidgetAction(pPair, makeCopy, sync, this);
    connect(pSlBar, &QSlider::valueChanged, pAct, &FoldingWidgetAction::syncCopies);
    return pAct;
}

void SoundBar::setWaveOutVol(int nVol)
{
    const bool bBlocked = m_pSlWave->blockSignals(true);
    m_pSlWave->setValue(nVol);
    m_pSlWave->blockSignals(bBlocked);
    m_pFaWave->syncCopies();
}

void SoundBar::setMidiOutVol(int nVol)
{
    const bool bBlocked = m_pSlMidi->blockSignals(true);
    m_pSlMidi->setValue(nVol);
    m_pSlMidi->blockSignals(bBlocked);
    m_pFaMidi->syncCopies();
}

void SoundBar::on_waveVolChanged(int nVol)
{
    emit si_waveOutVolChanged(nVol);
}

void SoundBar::on_midiVolChanged(int nVol)
{
    emit si_midiOutVolChanged(nVol);
}

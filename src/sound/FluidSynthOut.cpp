#include "FluidSynthOut.h"

#include "ErrorDetail.h"
#include "FluidApi.h"
#include "FluidLog.h"
#include "FluidPulseOut.h"
#include "FluidSoundFont.h"

#include <QFileInfo>

#include <algorithm>
#include <mutex>

namespace {

// FluidSynth's default gain is quiet for single voices; +10 dB over it.
const double SYNTH_GAIN = 0.2 * 3.1623;

// The live output's rate, and the periods of FluidSynth's ALSA driver (the
// fall-back without a sound server): it renders one period ahead of the two
// it asks the card for. The PulseAudio stream is our own (CFluidPulseOut).
const double LIVE_RATE = CFluidPulseOut::RATE;
const int PERIOD_FRAMES = 1024;
const int PERIODS = 2;

// FluidSynth's default pitch-wheel modulator scales the bend by 12700 cents
// for a sensitivity counted in 128ths, so a full bend falls 1/128 short of the
// range (9 cents at a range of 12). A second modulator of 100 cents on the
// same sources makes up the difference (summed into the default one, or
// applied beside it: the sound is the same).
void setExactBendRange(fluid_synth_t* pSynth)
{
    fluid_mod_t* pMod = fluid().new_fluid_mod();
    fluid().fluid_mod_set_source1(pMod, FLUID_MOD_PITCHWHEEL,
                                  FLUID_MOD_GC | FLUID_MOD_LINEAR | FLUID_MOD_BIPOLAR | FLUID_MOD_POSITIVE);
    fluid().fluid_mod_set_source2(pMod, FLUID_MOD_PITCHWHEELSENS,
                                  FLUID_MOD_GC | FLUID_MOD_LINEAR | FLUID_MOD_UNIPOLAR | FLUID_MOD_POSITIVE);
    fluid().fluid_mod_set_dest(pMod, GEN_PITCH);
    fluid().fluid_mod_set_amount(pMod, 100.0);
    fluid().fluid_synth_add_default_mod(pSynth, pMod, FLUID_SYNTH_ADD);
    fluid().delete_fluid_mod(pMod);
}

} // namespace

QString CFluidSynthOut::getDefSoundFontPath()
{
    return QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
}

CFluidSynthOut::CFluidSynthOut(const QString& sSoundFont)
    : m_sSoundFont(sSoundFont)
{}

CFluidSynthOut::~CFluidSynthOut()
{
    close();
}

void CFluidSynthOut::preloadSoundFont(const QString& sSoundFont)
{
    CFluidSoundFont::preload(sSoundFont);
}

double CFluidSynthOut::getLiveLatencySecs()
{
    // The PulseAudio stream's (FluidSynth's ALSA driver, the fall-back
    // without a sound server, holds less: two periods and one rendered ahead).
    return CFluidPulseOut::getLatencySecs();
}

bool CFluidSynthOut::isOutputPaused() const
{
    return m_pPulse && m_pPulse->isPaused();
}

bool CFluidSynthOut::isOutputLost() const
{
    return m_pPulse && m_pPulse->isLost();
}

bool CFluidSynthOut::open(bool bWaitForSound)
{
    return openSynth(true, LIVE_RATE, bWaitForSound);
}

bool CFluidSynthOut::openOffline(double dSampleRate, bool bWaitForSound)
{
    return openSynth(false, dSampleRate, bWaitForSound);
}

bool CFluidSynthOut::fail(const QString& sErr)
{
    m_sLastError = sErr;
    close();
    return false;
}

bool CFluidSynthOut::openSynth(bool bLive, double dSampleRate, bool bWaitForSound)
{
    close();
    QString sLibErr;
    if (!CFluidSoundFont::initFluidSynth(&sLibErr))
        return fail(tr("Kann FluidSynth nicht laden.") + errorDetail(sLibErr));
    takeFluidError();

    // Cheap checks first: a missing soundfont or audio device fails before
    // the soundfont is waited for or read.
    if (!QFileInfo(m_sSoundFont).isFile())
        return fail(tr("Soundfont '%1' nicht gefunden.").arg(m_sSoundFont));

    m_pSettings = fluid().new_fluid_settings();
    if (!m_pSettings)
        return fail(tr("Kann Synthesizer-Einstellungen nicht anlegen."));
    m_dSampleRate = dSampleRate;
    fluid().fluid_settings_setnum(m_pSettings, "synth.sample-rate", dSampleRate);
    fluid().fluid_settings_setnum(m_pSettings, "synth.gain", SYNTH_GAIN);
    fluid().fluid_settings_setint(m_pSettings, "audio.period-size", PERIOD_FRAMES);
    fluid().fluid_settings_setint(m_pSettings, "audio.periods", PERIODS);

    m_pSynth = fluid().new_fluid_synth(m_pSettings);
    if (!m_pSynth)
        return fail(tr("Kann Synthesizer nicht anlegen."));
    setExactBendRange(m_pSynth);

    if (bLive && !startAudioDriver())
        return false;

    // The process's one copy of the font: loaded by the start-up's preload,
    // or now when there was none.
    if (!bWaitForSound) {
        // Takes the font now when it is there, else once it has loaded.
        m_soundState = SOUND_COMING;
        return updateSound() != SOUND_FAILED;
    }
    QString sErr;
    return addFont(CFluidSoundFont::get(m_sSoundFont, sErr), sErr);
}

bool CFluidSynthOut::addFont(const std::shared_ptr<CFluidSoundFont>& pFont, const QString& sErr)
{
    bool bAdded = false;
    if (pFont) {
        std::lock_guard<std::mutex> lock(CFluidSoundFont::presetLock());
        bAdded = fluid().fluid_synth_add_sfont(m_pSynth, pFont->getSFont()) != FLUID_FAILED;
        if (bAdded)
            fluid().fluid_synth_program_reset(m_pSynth);
    }
    if (!bAdded) {
        fail(tr("Kann Soundfont '%1' nicht laden.").arg(m_sSoundFont) + errorDetail(sErr));
        m_soundState = SOUND_FAILED; // after the close
        return false;
    }
    m_pFont = pFont;
    m_soundState = SOUND_READY;
    return true;
}

CFluidSynthOut::SoundState CFluidSynthOut::updateSound()
{
    if (m_soundState != SOUND_COMING || !m_pSynth)
        return m_soundState;
    bool bLoading = false;
    QString sErr;
    std::shared_ptr<CFluidSoundFont> pFont = CFluidSoundFont::tryGet(m_sSoundFont, bLoading, sErr);
    if (bLoading)
        return SOUND_COMING;
    if (!addFont(pFont, sErr))
        return SOUND_FAILED; // closed, with the reason in getLastError
    return SOUND_READY;
}

// The preset's samples are read here, on the sending thread, before the
// channel selects it; the pin keeps them for every later selection.
int CFluidSynthOut::programChange(int nChannel, int nProgram)
{
    // Without its font (still coming) the synthesizer selects nothing shared.
    if (!m_pFont)
        return fluid().fluid_synth_program_change(m_pSynth, nChannel, nProgram);
    std::lock_guard<std::mutex> lock(CFluidSoundFont::presetLock());
    {
        int nFont = 0, nBank = 0, nOld = 0;
        fluid().fluid_synth_get_program(m_pSynth, nChannel, &nFont, &nBank, &nOld);
        // A missing preset makes FluidSynth fall back to bank 0, or on the
        // drum channel to the standard kit (pinned with the font).
        if (!m_pFont->pinProgram(nBank, nProgram) && nBank != 128)
            m_pFont->pinProgram(0, nProgram);
    }
    return fluid().fluid_synth_program_change(m_pSynth, nChannel, nProgram);
}

bool CFluidSynthOut::startAudioDriver()
{
    // PulseAudio shares the sound card with the wave output; plain ALSA is
    // the output of a system without a sound server. A server that runs but
    // fails or does not answer is reported: behind ALSA's default device the
    // same server would play, only through a driver that never rests.
    QString sErr;
    m_pPulse.reset(new CFluidPulseOut());
    if (m_pPulse->start(m_pSynth, sErr))
        return true;
    const bool bNoServer = m_pPulse->isNoServer();
    m_pPulse.reset();
    // The libraries' own words are details; the text says what failed.
    const QString sPulseErr = errorDetail(QStringLiteral("pulseaudio: ") + sErr);
    if (!bNoServer)
        return fail(tr("Kann Audio-Ausgabe nicht starten: Die Verbindung zum Sound-Server (PulseAudio) ist "
                       "fehlgeschlagen.") +
                    sPulseErr);
    fluid().fluid_settings_setstr(m_pSettings, "audio.driver", "alsa");
    m_pDriver = fluid().new_fluid_audio_driver(m_pSettings, m_pSynth);
    if (m_pDriver)
        return true;
    const QString sMsg = takeFluidError();
    return fail(tr("Kann Audio-Ausgabe nicht starten: Es läuft kein Sound-Server (PulseAudio), und das Audio-Gerät "
                   "(ALSA) lässt sich nicht öffnen.") +
                sPulseErr + (sMsg.isEmpty() ? QString() : errorDetail(QStringLiteral("alsa: ") + sMsg)));
}

void CFluidSynthOut::close()
{
    // The output first: it calls into the synthesizer from its own thread.
    m_pPulse.reset();
    if (m_pDriver)
        fluid().delete_fluid_audio_driver(m_pDriver);
    if (m_pSynth && m_pFont) {
        // The shared font comes off the stack, or the synthesizer would free it.
        std::lock_guard<std::mutex> lock(CFluidSoundFont::presetLock());
        fluid().fluid_synth_remove_sfont(m_pSynth, m_pFont->getSFont());
        fluid().delete_fluid_synth(m_pSynth);
    } else if (m_pSynth) {
        fluid().delete_fluid_synth(m_pSynth); // no shared presets on it
    }
    if (m_pSettings)
        fluid().delete_fluid_settings(m_pSettings);
    m_pDriver = nullptr;
    m_pSynth = nullptr;
    m_pSettings = nullptr;
    m_pFont.reset();
    m_soundState = SOUND_READY;
}

bool CFluidSynthOut::sendEvent(const std::vector<unsigned char>& vMsg)
{
    if (!m_pSynth) {
        m_sLastError = tr("Midi-Gerät ist nicht geöffnet.");
        return false;
    }
    if (vMsg.size() < 2 || vMsg.size() > 3) {
        m_sLastError = tr("Unerlaubte Midi-Nachricht-Länge.");
        return false;
    }
    const int nStatus = vMsg[0];
    if (nStatus < 0x80 || nStatus > 0xEF) {
        m_sLastError = tr("Ungültiges Midi-Kommando (%1).").arg(nStatus);
        return false;
    }
    const int nChannel = nStatus & 0x0F;
    const int nData1 = std::min<int>(vMsg[1], 127);
    const int nData2 = vMsg.size() == 3 ? std::min<int>(vMsg[2], 127) : 0;

    int nRes = FLUID_OK;
    switch (nStatus & 0xF0) {
    case 0x80:
        // FluidSynth reports a note-off for a key that no longer sounds
        // (released by controller 120 or 123) as a failure; nothing is wrong.
        fluid().fluid_synth_noteoff(m_pSynth, nChannel, nData1);
        break;
    case 0x90:
        nRes = nData2 > 0 ? fluid().fluid_synth_noteon(m_pSynth, nChannel, nData1, nData2)
                          : (fluid().fluid_synth_noteoff(m_pSynth, nChannel, nData1), FLUID_OK);
        break;
    case 0xA0:
        nRes = fluid().fluid_synth_key_pressure(m_pSynth, nChannel, nData1, nData2);
        break;
    case 0xB0:
        nRes = fluid().fluid_synth_cc(m_pSynth, nChannel, nData1, nData2);
        break;
    case 0xC0:
        nRes = programChange(nChannel, nData1);
        break;
    case 0xD0:
        nRes = fluid().fluid_synth_channel_pressure(m_pSynth, nChannel, nData1);
        break;
    default: // 0xE0
        nRes = fluid().fluid_synth_pitch_bend(m_pSynth, nChannel, nData1 | (nData2 << 7));
        break;
    }
    // A stream paused for idling plays again (it kept a buffer of silence, so
    // the message sounds with the usual latency).
    if (m_pPulse)
        m_pPulse->wake();
    // Without its font the synthesizer has no presets to play; its channels
    // are set up anew when the font comes.
    if (nRes == FLUID_FAILED && m_soundState != SOUND_COMING) {
        m_sLastError = tr("Fehler beim Versenden von Midi-Nachricht (Command %1, Data %2/%3).")
                           .arg(nStatus)
                           .arg(nData1)
                           .arg(nData2);
        return false;
    }
    return true;
}

bool CFluidSynthOut::renderFloat(int nFrames, float* pLeft, float* pRight)
{
    if (!m_pSynth || isLive() || nFrames < 0)
        return false;
    return fluid().fluid_synth_write_float(m_pSynth, nFrames, pLeft, 0, 1, pRight, 0, 1) == FLUID_OK;
}

/*
 * Sends MIDI channel messages to one of three receivers: the built-in synthesizer, an ALSA port
 * through RtMidi, or a callback. open chooses the receiver and records it in m_nConnKind, which
 * sendEvent later uses to pass the message on. The setters for notes, programs and controllers
 * build their bytes in sendToChannel, which clamps them and hands them to sendEvent. Sending on a
 * closed output either opens it first or fails, depending on m_bAutoOpen. Failures return false
 * and leave a text in m_sLastError.
 */
#include "MidiOut.h"

#include "ErrorDetail.h"
#include "FluidSynthOut.h"
#include "NumTools.h"

#include <QRegularExpression>
#include <RtMidi.h>

#include <algorithm>
#include <cmath>

namespace {

int clampInt(int nValue, int nMin, int nMax)
{
    return std::max(nMin, std::min(nMax, nValue));
}

// The library's words, as a detail of the program's text.
QString rtMsg(const RtMidiError& e)
{
    return errorDetail(QStringLiteral("RtMidi: ") + QString::fromStdString(e.getMessage()));
}

} // namespace

// The synthesizer object exists from the start but is opened only by openDevice; the RtMidi client
// is created when first needed.
CMidiOut::CMidiOut()
    : m_pSynth(new CFluidSynthOut)
{}

CMidiOut::~CMidiOut()
{
    // close may already have deleted the RtMidi client, but it then sets the pointer to null, so
    // the delete below does no harm.
    close();
    delete m_pRtMidiOut;
    delete m_pSynth;
}

QString CMidiOut::stripPortNumbers(const QString& sPortName)
{
    // Built per call: listing is rare, and the player and GUI threads both list.
    const QRegularExpression reNumbers(QStringLiteral("\\s+\\d+:\\d+$"));
    // For example, "Piano 128:0" becomes "Piano"; a name without such an ending stays as it is.
    QString s = sPortName;
    s.remove(reNumbers);
    return s;
}

// Creates the ALSA sequencer client when there is none yet.
bool CMidiOut::ensureRtMidi(QString& sErr)
{
    if (m_pRtMidiOut)
        return true;
    try {
        // Creating the client can throw, in which case the pointer stays null and the next call
        // tries again.
        m_pRtMidiOut = new RtMidiOut(RtMidi::LINUX_ALSA, "RtMidi Output Client");
    } catch (const RtMidiError& e) {
        sErr = rtMsg(e);
        return false;
    }
    return true;
}

// The list holds the port names without their client:port numbers, which
// ALSA hands out anew in every session; list index k >= 1 is port k - 1.
void CMidiOut::updateDeviceList()
{
    m_vsDeviceList.clear();
    QString sErr;
    if (ensureRtMidi(sErr)) {
        try {
            const unsigned int nPorts = m_pRtMidiOut->getPortCount();
            for (unsigned int i = 0; i < nPorts; ++i)
                m_vsDeviceList.push_back(stripPortNumbers(QString::fromStdString(m_pRtMidiOut->getPortName(i))));
        } catch (const RtMidiError&) {
            // The listing ends with what it gathered.
        }
    }
    // Added even when ALSA fails, so the list is never empty and its front is the synthesizer.
    m_vsDeviceList.insert(m_vsDeviceList.begin(), MIDI_SOFT_SYNTH);
}

void CMidiOut::getDeviceList(std::vector<QString>& vList)
{
    updateDeviceList();
    vList = m_vsDeviceList;
}

QString CMidiOut::getDeviceTitle(const QString& sName)
{
    return sName == MIDI_SOFT_SYNTH ? tr("Software-Synthesizer") : sName;
}

void CMidiOut::setSink(void* pUser, SinkFunc fn)
{
    // The receiver is chosen in open, so a sink set while a device is open takes effect at the
    // next open.
    m_pSinkUser = pUser;
    m_fnSink = fn;
}

bool CMidiOut::open(bool bWaitForSound)
{
    close();
    // A sink takes precedence over the device name, and no device is opened then.
    if (m_fnSink) {
        m_nConnKind = CONN_SINK;
    } else {
        updateDeviceList();
        // An empty name means the first entry, the software synthesizer.
        const QString sName = m_sDeviceName.isEmpty() ? m_vsDeviceList.front() : m_sDeviceName;
        if (!openDevice(sName, bWaitForSound))
            return false;
    }
    // The connection kind is set by now, so these messages pass testOpen instead of opening again.
    // Their results are not checked: a failed one does not fail the open.
    for (int nChannel = 0; nChannel < 16; ++nChannel)
        setVolume(nChannel, m_nDeviceVolume);
    for (int nChannel = 0; nChannel < 16; ++nChannel)
        setExpression(nChannel, m_nDeviceExpression);
    return true;
}

bool CMidiOut::isSoundComing() const
{
    return m_nConnKind == CONN_SYNTH && m_pSynth->getSoundState() == CFluidSynthOut::SOUND_COMING;
}

bool CMidiOut::isOutputLost() const
{
    return m_nConnKind == CONN_SYNTH && m_pSynth->isOutputLost();
}

bool CMidiOut::updateSound()
{
    // True also covers the cases with nothing to wait for and a font still loading; false comes
    // only when the load has failed.
    if (!isSoundComing() || m_pSynth->updateSound() != CFluidSynthOut::SOUND_FAILED)
        return true;
    m_sLastError = tr("Fehler beim Öffnen von Midi-Ausgabegerät '%1': ").arg(getDeviceTitle(MIDI_SOFT_SYNTH)) +
                   m_pSynth->getLastError();
    m_nConnKind = CONN_CLOSED;
    return false;
}

bool CMidiOut::openDevice(const QString& sName, bool bWaitForSound)
{
    const QString sPrefix = tr("Fehler beim Öffnen von Midi-Ausgabegerät '%1': ").arg(getDeviceTitle(sName));
    if (sName == MIDI_SOFT_SYNTH) {
        if (!m_pSynth->open(bWaitForSound)) {
            m_sLastError = sPrefix + m_pSynth->getLastError();
            return false;
        }
        m_nConnKind = CONN_SYNTH;
        return true;
    }

    // A stored name may still carry the numbers of an earlier session.
    const QString sBare = stripPortNumbers(sName);
    // The search skips entry 0, the synthesizer. Of several ports with the same bare name the
    // first one is taken.
    const auto it = std::find(m_vsDeviceList.begin() + 1, m_vsDeviceList.end(), sBare);
    if (it == m_vsDeviceList.end()) {
        m_sLastError = sPrefix + tr("Gerät nicht vorhanden.");
        return false;
    }
    QString sErr;
    if (!ensureRtMidi(sErr)) {
        m_sLastError = sPrefix + tr("Der MIDI-Dienst des Systems (ALSA-Sequenzer) ist nicht verfügbar.") + sErr;
        return false;
    }
    try {
        // The list index is one above the port number: in {synthesizer, A, B}, B has index 2 and
        // is port 1.
        m_pRtMidiOut->openPort(static_cast<unsigned int>(it - m_vsDeviceList.begin() - 1), "RtMidi Output");
    } catch (const RtMidiError& e) {
        m_sLastError = sPrefix + tr("Das Gerät lässt sich nicht öffnen.") + rtMsg(e);
        return false;
    }
    m_nConnKind = CONN_PORT;
    return true;
}

void CMidiOut::close()
{
    if (m_nConnKind == CONN_SYNTH) {
        m_pSynth->close();
    } else if (m_nConnKind == CONN_PORT) {
        // Deleting the client closes its port.
        delete m_pRtMidiOut;
        // Null makes ensureRtMidi create a new client at the next listing or opening.
        m_pRtMidiOut = nullptr;
    }
    m_nConnKind = CONN_CLOSED;
}

bool CMidiOut::testOpen()
{
    if (isOpen())
        return true;
    // open sets the connection kind before it sends the volumes, so their own way through here
    // ends at the test above and does not recurse.
    if (m_bAutoOpen)
        return open();
    m_sLastError = tr("Fehler: Midi-Ausgabegerät ist nicht geöffnet.");
    return false;
}

void CMidiOut::setDeviceVolume(int nValue)
{
    // On a closed output the value is only stored, and open sends it. The isOpen test keeps a mere
    // setting from opening the device by itself.
    m_nDeviceVolume = clampInt(nValue, 0, 127);
    if (isOpen())
        for (int nChannel = 0; nChannel < 16; ++nChannel)
            setVolume(nChannel, m_nDeviceVolume);
}

void CMidiOut::setDeviceExpression(int nValue)
{
    m_nDeviceExpression = clampInt(nValue, 0, 127);
    if (isOpen())
        for (int nChannel = 0; nChannel < 16; ++nChannel)
            setExpression(nChannel, m_nDeviceExpression);
}

bool CMidiOut::sendEvent(const std::vector<unsigned char>& vMsg)
{
    if (!testOpen())
        return false;
    // Channel messages have a status byte and one or two data bytes. The length is tested first,
    // so vMsg[0] exists below.
    if (vMsg.size() < 2 || vMsg.size() > 3) {
        m_sLastError = tr("Fehler beim Senden von Midi-Nachricht: Unerlaubte Länge.");
        return false;
    }
    // Statuses from 0xF0 up are system messages, which have no channel.
    if (vMsg[0] < 0x80 || vMsg[0] > 0xEF) {
        m_sLastError = tr("Fehler beim Senden von Midi-Nachricht: Ungültiges Kommando (%1).").arg(vMsg[0]);
        return false;
    }
    // Works on a copy, as the caller's message is const. A data byte of 200 goes out as 127,
    // because a set high bit would mark a status byte.
    std::vector<unsigned char> vSend = vMsg;
    for (size_t i = 1; i < vSend.size(); ++i)
        vSend[i] = std::min<unsigned char>(vSend[i], 127);

    const QString sPrefix = tr("Fehler beim Senden von Midi-Nachricht: %1");
    switch (m_nConnKind) {
    case CONN_PORT:
        try {
            m_pRtMidiOut->sendMessage(&vSend);
        } catch (const RtMidiError& e) {
            m_sLastError = sPrefix.arg(tr("Das Gerät nimmt sie nicht an.")) + rtMsg(e);
            return false;
        }
        return true;
    case CONN_SYNTH:
        if (!m_pSynth->sendEvent(vSend)) {
            m_sLastError = sPrefix.arg(m_pSynth->getLastError());
            return false;
        }
        return true;
    // testOpen has ruled out the closed state, so the sink is what remains.
    default: // CONN_SINK
        if (!m_fnSink(m_pSinkUser, vSend)) {
            m_sLastError = sPrefix.arg(tr("Nachricht nicht angenommen."));
            return false;
        }
        return true;
    }
}

// nBytes 2 (status and one data byte) or 3.
bool CMidiOut::sendToChannel(int nBytes, int nStatus, int nChannel, int nData1, int nData2)
{
    if (!testOpen())
        return false;
    // The channel fills the low four bits of the status: 0x90 on channel 3 gives 0x93. Without the
    // clamp a larger channel would turn it into another command.
    std::vector<unsigned char> vMsg = {static_cast<unsigned char>(nStatus + clampInt(nChannel, 0, 15)),
                                       static_cast<unsigned char>(clampInt(nData1, 0, 127))};
    if (nBytes == 3)
        vMsg.push_back(static_cast<unsigned char>(clampInt(nData2, 0, 127)));
    return sendEvent(vMsg);
}

bool CMidiOut::sendCtrl(int nChannel, int nCtrl, int nValue)
{
    return sendToChannel(3, 0xB0, nChannel, nCtrl, nValue);
}

bool CMidiOut::setVolume(int nChannel, int nValue)
{
    return sendCtrl(nChannel, 7, nValue);
}

bool CMidiOut::setExpression(int nChannel, int nValue)
{
    return sendCtrl(nChannel, 11, nValue);
}

bool CMidiOut::setPanorama(int nChannel, int nValue)
{
    return sendCtrl(nChannel, 10, nValue);
}

bool CMidiOut::setPitchBendRange(int nChannel, int nSemitones)
{
    // Controllers 101 and 100 select registered parameter 0, the bend range, and controller 6 then
    // sets its value. The order matters, and && stops at the first message that fails.
    return sendCtrl(nChannel, 101, 0) && sendCtrl(nChannel, 100, 0) && sendCtrl(nChannel, 6, nSemitones);
}

// Registered parameters 1 and 2 with the data-entry MSB only: the fine tune's
// MSB counts 64ths of a semitone around 64, the coarse tune semitones.
bool CMidiOut::setTuning(int nChannel, double dSemitones)
{
    // Far beyond the coarse range the result no longer changes; the bound
    // keeps the conversion to int defined (and a NaN means no tuning).
    if (!(std::fabs(dSemitones) <= 1000.0))
        dSemitones = std::isnan(dSemitones) ? 0.0 : std::copysign(1000.0, dSemitones);
    // Counts in 64ths of a semitone: 0.75 gives a = 48, nCoarse = (48 + 32) / 64 = 1 and nFine =
    // 48 - 64 = -16, sent as 65 and 48.
    const int a = RND(dSemitones * 64.0);
    // Adding or subtracting 32 by sign rounds to the nearest semitone, as integer division cuts
    // towards zero. nFine thus stays within -32..32.
    const int nCoarse = a > 0 ? (a + 32) / 64 : (a - 32) / 64;
    const int nFine = a - 64 * nCoarse;
    // After adding 64 this fills the data byte's range, 0..127.
    const int nCoarseSent = clampInt(nCoarse, -64, 63);
    return sendCtrl(nChannel, 101, 0) && sendCtrl(nChannel, 100, 1) && sendCtrl(nChannel, 6, nFine + 64) &&
           sendCtrl(nChannel, 101, 0) && sendCtrl(nChannel, 100, 2) && sendCtrl(nChannel, 6, nCoarseSent + 64);
}

bool CMidiOut::setPitchBend(int nChannel, int nValue)
{
    // The 14-bit value is sent low seven bits first: the centre 8192 becomes 0 and 64, the maximum
    // 16383 becomes 127 and 127.
    const int v = clampInt(nValue, 0, 16383);
    return sendToChannel(3, 0xE0, nChannel, v & 0x7F, v >> 7);
}

bool CMidiOut::setInstrument(int nChannel, int nProgram)
{
    return sendToChannel(2, 0xC0, nChannel, nProgram);
}

bool CMidiOut::switchNote(int nChannel, int nKey, int nVelocity)
{
    // A velocity of zero or less ends the note with a real note-off message.
    if (nVelocity <= 0)
        return sendToChannel(3, 0x80, nChannel, nKey, 0);
    return sendToChannel(3, 0x90, nChannel, nKey, nVelocity);
}

bool CMidiOut::switchAllNotesOffWithoutRelease(int nChannel)
{
    // Controller 120 cuts the sound at once, while 123 below lets the notes fade through their
    // release.
    return sendCtrl(nChannel, 120, 0);
}

bool CMidiOut::switchAllNotesOffWithRelease(int nChannel)
{
    return sendCtrl(nChannel, 123, 0);
}

/*
 * Answers the kernel's sound calls from plain member variables, so a test can set up a failure
 * beforehand and inspect the outcome afterwards. Requests to start devices, change state, adapt
 * the sound or reset a keyboard leave a text entry in m_calls, in call order. Key presses, muting
 * and the single-tone choice change only their members and leave no entry. The KernelTest fixture
 * empties the log after the kernel's init, so its tests see only later calls.
 */
#pragma once
// A sound layer for kernel tests: no devices; it keeps the sound state and
// the held keys, logs every call by name, and fails a state or the device
// start on request. Its contract test: tests/core/test_soundlayer_contract.cpp.

#include "KernelSoundLayer.h"

#include <QString>
#include <QStringList>

#include <vector>

class CFakeSoundLayer : public CKernelSoundLayer
{
    Q_OBJECT

public:
    CFakeSoundLayer()
    {
        // The size must match the pitch limit in isKey, which is the only bounds check before the
        // indexing.
        m_vKeys[0].assign(128, 0);
        m_vKeys[1].assign(128, 0);
    }

    bool startDevices(QString& sErr) override
    {
        log("startDevices");
        // sErr is overwritten on success too, with the empty text.
        sErr = m_sDeviceError;
        return m_sDeviceError.isEmpty();
    }
    bool setSoundState(CKernel::SoundState state, QString& sErr) override
    {
        // Logged before either early return, so repeated and refused requests show up as well.
        log(QStringLiteral("setSoundState %1").arg(int(state)));
        // Asking for the current state succeeds without an announcement, even if that state is set
        // to fail.
        if (state == m_state)
            return true;
        if (state == m_failState) {
            sErr = QStringLiteral("no device");
            return false;
        }
        // Stored before the announcement, so that a receiver calling getSoundState reads the new
        // state. A refused request leaves the old one in place.
        m_state = state;
        announceSoundState();
        return true;
    }
    CKernel::SoundState getSoundState() const override { return m_state; }
    void adaptSoundToConfigAndSoundSettAndArea() override { log("adaptSoundToConfigAndSoundSettAndArea"); }
    void adaptSoundToTuning() override { log("adaptSoundToTuning"); }
    void adaptSoundToMidiChannels() override { log("adaptSoundToMidiChannels"); }
    void adaptSoundToPlayCursor() override { log("adaptSoundToPlayCursor"); }
    void adaptSoundToMouseCursor() override { log("adaptSoundToMouseCursor"); }
    void adaptSoundToClavSett(int n) override { log(QStringLiteral("adaptSoundToClavSett %1").arg(n)); }
    void setSoundMuting(bool b) override { m_bMuting = b; }
    bool isSoundMuting() const override { return m_bMuting; }
    void setSoundOnlySpecTone(int n) override { m_nOnlyTone = n; }
    void getSoundInterestArea(double& dStart, double& dEnd) const override
    {
        dStart = 1.0;
        dEnd = 2.0;
    }
    // Offset by 100 so that a result is recognisable as this layer's: 0.5 gives 100.5.
    double getFuturePlayCursor(double dSecs) const override { return 100.0 + dSecs; }
    void clavKeyPressed(int nClav, int nPitch) override
    {
        if (isKey(nClav, nPitch))
            m_vKeys[nClav][size_t(nPitch)] = 1;
    }
    void clavKeyReleased(int nClav, int nPitch) override
    {
        if (isKey(nClav, nPitch))
            m_vKeys[nClav][size_t(nPitch)] = 0;
    }
    bool isClavKeyPressed(int nClav, int nPitch) const override
    {
        return isKey(nClav, nPitch) && m_vKeys[nClav][size_t(nPitch)];
    }
    bool isAnyClavKeyPressed(int nClav) const override
    {
        // isKey needs a pitch, so the keyboard number is checked here before it indexes the array.
        if (nClav < 0 || nClav > 1)
            return false;
        for (unsigned char c : m_vKeys[nClav])
            if (c)
                return true;
        return false;
    }
    void clavReset(int nClav) override
    {
        log(QStringLiteral("clavReset %1").arg(nClav));
        for (int i = 0; i < 2; ++i) {
            // A negative number resets both keyboards, with one signal for each; 2 or more resets
            // none, though the call is logged. The keys are cleared before the signal goes out.
            if (nClav < 0 || nClav == i) {
                m_vKeys[i].assign(128, 0);
                emit si_clavReset(i);
            }
        }
    }
    CSoundWizard* prepareSoundWizard() override { return nullptr; }
    bool unprepareSoundWizard(CSoundWizard*, bool, bool, QString&) override { return true; }
    void getInstrDlgData(CAsyncMidiSamplePlayer*& p, int& c, int& k) override
    {
        p = nullptr;
        c = 15;
        k = 2;
    }
    void getMetrDlgData(CAsyncMidiSamplePlayer*& p, int& c, int& k) override
    {
        p = nullptr;
        c = 9;
        k = 3;
    }

    void log(const QString& s) { m_calls << s; }
    // Keyboards 0 and 1, MIDI pitches; anything else is ignored, as by the
    // program's layers.
    static bool isKey(int nClav, int nPitch) { return nClav >= 0 && nClav < 2 && nPitch >= 0 && nPitch < 128; }

    QStringList m_calls;
    QString m_sDeviceError;
    CKernel::SoundState m_state = CKernel::SOUND_OFF;
    // An int rather than the enum, so that it can hold -1 until a test picks a state to refuse.
    int m_failState = -1;
    bool m_bMuting = false;
    int m_nOnlyTone = -1;
    std::vector<unsigned char> m_vKeys[2];
};

// Sound configuration: defaults by processor count, the stored record and
// the settings value around it, older and newer versions, damaged values.
#include "Archive.h"
#include "ConfigSound.h"
#include "KeyTools.h"

#include <QDataStream>

#include <gtest/gtest.h>

namespace {

// A record as the settings store keeps it, written field by field; the
// inner version decides whether the amplification is present.
QByteArray storedValue(int nOuter, int nInner, double dAmplif)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    CArchive ar(&stream, true, true);
    serInt32O(ar, nOuter);
    serInt32O(ar, nInner);
    QString sIn = "Mikro", sOut = "Lautsprecher", sMidi = "Synth";
    serString(ar, sIn);
    if (nInner >= 2)
        serDouble(ar, dAmplif);
    int nInBuf = 111;
    serInt32(ar, nInBuf);
    double dWin = 0.04, dHop = 0.008, dRate = 80.0;
    serDouble(ar, dWin);
    serDouble(ar, dHop);
    serDouble(ar, dRate);
    int nMode = 2, nSmooth = 3;
    serInt32(ar, nMode);
    serInt32(ar, nSmooth);
    double dThr = 0.35;
    serDouble(ar, dThr);
    int nInLat = 42;
    serInt32(ar, nInLat);
    serString(ar, sOut);
    int nOutBuf = 150, nOutVol = 77, nOutLat = 190;
    serInt32(ar, nOutBuf);
    serInt32(ar, nOutVol);
    serInt32(ar, nOutLat);
    serString(ar, sMidi);
    int nMidiVol = 55, nMidiLat = 33;
    serInt32(ar, nMidiVol);
    serInt32(ar, nMidiLat);
    bool bVel = false, bCal = true, bConf = true;
    serBool8(ar, bVel);
    serBool8(ar, bCal);
    serBool8(ar, bConf);
    return bytes;
}

void expectStoredFields(const CConfigSound& c)
{
    EXPECT_EQ(c.m_sWaveInDev, QString("Mikro"));
    EXPECT_EQ(c.m_nWaveInBufLatMs, 111);
    EXPECT_EQ(c.m_dSynthFftWinDur, 0.04);
    EXPECT_EQ(c.m_dSynthFftWinOffset, 0.008);
    EXPECT_EQ(c.m_dSynthRate, 80.0);
    EXPECT_EQ(c.m_nSynthPhaseMode, 2);
    EXPECT_EQ(c.m_nSynthPhaseSmooth, 3);
    EXPECT_EQ(c.m_dWaveInThreshold, 0.35);
    EXPECT_EQ(c.m_nWaveInLatMs, 42);
    EXPECT_EQ(c.m_sWaveOutDev, QString("Lautsprecher"));
    EXPECT_EQ(c.m_nWaveOutBufLatMs, 150);
    EXPECT_EQ(c.m_nWaveOutVol, 77);
    EXPECT_EQ(c.m_nWaveOutLatMs, 190);
    EXPECT_EQ(c.m_sMidiOutDev, QString("Synth"));
    EXPECT_EQ(c.m_nMidiOutVol, 55);
    EXPECT_EQ(c.m_nMidiOutLatMs, 33);
    EXPECT_FALSE(c.m_bMidiOutVelAmplif);
    EXPECT_TRUE(c.m_bCalibrated);
    EXPECT_TRUE(c.m_bConfigured);
}

} // namespace

TEST(ConfigSound, DefaultsForOneAndSeveralProcessors)
{
    struct Case
    {
        int nCPUs, nInBuf, nInLat, nOutBuf, nOutLat;
        double dRate;
    };
    for (const Case& k : {Case{1, 300, 20, 250, 270, 60.0}, Case{2, 200, 60, 200, 220, 100.0},
                          Case{16, 200, 60, 200, 220, 100.0}}) {
        CConfigSound c;
        c.setDefaults(k.nCPUs);
        EXPECT_EQ(c.m_nWaveInBufLatMs, k.nInBuf) << k.nCPUs;
        EXPECT_EQ(c.m_nWaveInLatMs, k.nInLat) << k.nCPUs;
        EXPECT_EQ(c.m_nWaveOutBufLatMs, k.nOutBuf) << k.nCPUs;
        EXPECT_EQ(c.m_nWaveOutLatMs, k.nOutLat) << k.nCPUs;
        EXPECT_EQ(c.m_dSynthRate, k.dRate) << k.nCPUs;
        // The rest does not depend on the processors.
        EXPECT_TRUE(c.m_sWaveInDev.isEmpty() && c.m_sWaveOutDev.isEmpty() && c.m_sMidiOutDev.isEmpty());
        EXPECT_EQ(c.m_dWaveInAmplif, 1.0);
        EXPECT_EQ(c.m_dWaveInThreshold, 0.2);
        EXPECT_EQ(c.m_dSynthFftWinDur, 0.05);
        EXPECT_EQ(c.m_dSynthFftWinOffset, 0.01);
        EXPECT_EQ(c.m_nSynthPhaseMode, 1);
        EXPECT_EQ(c.m_nSynthPhaseSmooth, 0);
        EXPECT_EQ(c.m_nWaveOutVol, 100);
        EXPECT_EQ(c.m_nMidiOutVol, 100);
        EXPECT_EQ(c.m_nMidiOutLatMs, 10);
        EXPECT_TRUE(c.m_bMidiOutVelAmplif);
        EXPECT_FALSE(c.m_bCalibrated);
        EXPECT_FALSE(c.m_bConfigured);
    }
    // A new record takes the defaults of this machine.
    CConfigSound here, expected;
    expected.setDefaults(getNumLogCPUs());
    EXPECT_EQ(here, expected);
}

TEST(ConfigSound, SettingsValueRoundTripAndLayout)
{
    CConfigSound c;
    const QByteArray empty = c.toSettingsValue();
    // Two versions, three empty names of 4 bytes, 5 doubles, 9 further int32, 3 flags.
    ASSERT_EQ(empty.size(), 99);
    EXPECT_EQ(empty.left(8), QByteArray::fromHex("0200000002000000"));

    c.m_sWaveInDev = "Eingang Ä";
    c.m_dWaveInAmplif = 2.5;
    c.m_sWaveOutDev = "Ausgang";
    c.m_nWaveOutVol = 150;
    c.m_dSynthRate = 75.0;
    c.m_sMidiOutDev = "FluidSynth";
    c.m_bCalibrated = true;
    c.m_bConfigured = true;
    c.m_bMidiOutVelAmplif = false;
    CConfigSound d;
    d.fromSettingsValue(QVariant(c.toSettingsValue()));
    EXPECT_EQ(d, c);
}

TEST(ConfigSound, StoredOrderIsReadFieldByField)
{
    CConfigSound c;
    c.fromSettingsValue(QVariant(storedValue(2, 2, 3.0)));
    expectStoredFields(c);
    EXPECT_EQ(c.m_dWaveInAmplif, 3.0);
    // Writing gives back the same bytes.
    EXPECT_EQ(c.toSettingsValue(), storedValue(2, 2, 3.0));
}

TEST(ConfigSound, OlderInnerVersionKeepsTheDefaultAmplification)
{
    CConfigSound c;
    c.m_dWaveInAmplif = 9.0; // reading starts from the defaults
    c.fromSettingsValue(QVariant(storedValue(2, 1, 0.0)));
    expectStoredFields(c);
    EXPECT_EQ(c.m_dWaveInAmplif, 1.0);
    // A newer inner record inside a known outer version reads as version 2.
    CConfigSound d;
    d.fromSettingsValue(QVariant(storedValue(2, 3, 4.0)));
    expectStoredFields(d);
    EXPECT_EQ(d.m_dWaveInAmplif, 4.0);
}

TEST(ConfigSound, NewerOuterVersionAndBadValuesChangeNothing)
{
    const CConfigSound defaults;
    const QByteArray good = storedValue(2, 2, 3.0);
    const QVariant bad[] = {
        QVariant(),                        // nothing stored
        QVariant(storedValue(3, 2, 3.0)),  // a later program's value
        QVariant(good.left(50)),           // cut off inside the record
        QVariant(QByteArray()),            // empty
    };
    for (const QVariant& v : bad) {
        CConfigSound c;
        c.fromSettingsValue(v);
        EXPECT_EQ(c, defaults);
    }
    // An older outer version is read.
    CConfigSound c;
    c.fromSettingsValue(QVariant(storedValue(1, 2, 3.0)));
    expectStoredFields(c);
}

TEST(ConfigSound, RecordAloneThroughTheArchive)
{
    CConfigSound c;
    c.m_nWaveInLatMs = 77;
    c.m_nSynthPhaseMode = 2;
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        CArchive ar(&stream, true, true);
        c.serialize(ar);
    }
    EXPECT_EQ(bytes.size(), 95);
    CConfigSound d;
    QDataStream stream(bytes);
    CArchive ar(&stream, false, true);
    d.serialize(ar);
    EXPECT_EQ(d, c);
    EXPECT_EQ(stream.status(), QDataStream::Ok);
}

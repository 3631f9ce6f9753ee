// Sound configuration: defaults by processor count, the stored record and
// the settings value around it, older and newer versions, damaged values.
#include "Archive.h"
#include "ConfigSound.h"
#include "FluidPulseOut.h"
#include "FuzzSeeds.h"
#include "KeyTools.h"

#include <QDataStream>

#include <climits>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

// The fields of a stored record, as the test writes them.
struct StoredFields
{
    // These values differ from the fixed defaults that the tests below expect, so a field that was
    // skipped while reading shows up as a wrong value instead of passing by luck.
    double dAmplif = 3.0;
    int nInBuf = 111;
    double dWin = 0.04, dHop = 0.008, dRate = 80.0;
    int nMode = 2, nSmooth = 3;
    double dThr = 0.35;
    int nInLat = 42;
    int nOutBuf = 150, nOutVol = 77, nOutLat = 190;
    int nMidiVol = 55, nMidiLat = 33;
};

// A record as the settings store keeps it, written field by field; the
// inner version decides whether the amplification is present.
QByteArray storedValue(int nOuter, int nInner, StoredFields f)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    CArchive ar(&stream, true, true);
    // Both versions lead the value, the outer one first. The outer one belongs to the settings
    // value, the inner one to the record itself, and the tests vary them independently.
    serInt32O(ar, nOuter);
    serInt32O(ar, nInner);
    QString sIn = "Mikro", sOut = "Lautsprecher", sMidi = "Synth";
    serString(ar, sIn);
    // A version 1 record goes straight from the input device name to the buffer length. Writing
    // the amplification there as well would shift each later field by 8 bytes.
    if (nInner >= 2)
        serDouble(ar, f.dAmplif);
    serInt32(ar, f.nInBuf);
    serDouble(ar, f.dWin);
    serDouble(ar, f.dHop);
    serDouble(ar, f.dRate);
    serInt32(ar, f.nMode);
    serInt32(ar, f.nSmooth);
    serDouble(ar, f.dThr);
    serInt32(ar, f.nInLat);
    serString(ar, sOut);
    serInt32(ar, f.nOutBuf);
    serInt32(ar, f.nOutVol);
    serInt32(ar, f.nOutLat);
    serString(ar, sMidi);
    serInt32(ar, f.nMidiVol);
    serInt32(ar, f.nMidiLat);
    // Each flag is the opposite of its default (true, false, false), so all three must really be
    // read to match expectStoredFields.
    bool bVel = false, bCal = true, bConf = true;
    serBool8(ar, bVel);
    serBool8(ar, bCal);
    serBool8(ar, bConf);
    return bytes;
}

// Shorthand for a record in which just the amplification varies. With an inner version of 1 the
// amplification passed in does not reach the bytes.
QByteArray storedValue(int nOuter, int nInner, double dAmplif)
{
    StoredFields f;
    f.dAmplif = dAmplif;
    return storedValue(nOuter, nInner, f);
}

// From a message to its sound leaving the sink, ms: the synthesizer's
// stream buffer and two blocks at the stream's rate.
int streamLatencyMs()
{
    // The buffer length is asked for on each call, so the result follows setBufferFrames; a value
    // worked out once would go stale in the test that changes the buffer.
    const int nFrames = CFluidPulseOut::getBufferFrames() + 2 * CFluidPulseOut::BLOCK_FRAMES;
    // Frames times 1000 over the rate gives milliseconds, rounded to the nearest whole one because
    // the configuration field is an int.
    return int(std::lround(nFrames * 1000.0 / CFluidPulseOut::RATE));
}

// Expects the field values of an unchanged StoredFields plus the names and flags that storedValue
// writes. The amplification is left out, since whether it is stored depends on the inner version;
// tests that care about it check it themselves.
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
    // One processor gets longer buffers and a lower synthesis rate than several. The rows for 2
    // and 16 expect the same numbers, so the choice is between one and more than one, not a scale
    // that grows with the count.
    struct Case
    {
        int nCPUs, nInBuf, nInLat, nOutBuf, nOutLat;
        double dRate;
    };
    // Latencies chosen from measurements through PulseAudio; the wave output
    // is heard about 315 ms after the MIDI output.
    for (const Case& k :
         {Case{1, 300, 60, 250, 410, 60.0}, Case{2, 200, 60, 200, 360, 100.0}, Case{16, 200, 60, 200, 360, 100.0}}) {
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
        EXPECT_EQ(c.m_nMidiOutLatMs, streamLatencyMs());
        EXPECT_TRUE(c.m_bMidiOutVelAmplif);
        EXPECT_FALSE(c.m_bCalibrated);
        EXPECT_FALSE(c.m_bConfigured);
    }
    // A new record takes the defaults of this machine.
    CConfigSound here, expected;
    expected.setDefaults(getNumLogCPUs());
    EXPECT_EQ(here, expected);
}

// The MIDI latency a new record starts from is the software synthesizer's
// stream: its buffer, the block a message waits for and the sink's block, at
// the stream's rate. A stream of another buffer moves it along.
TEST(ConfigSound, MidiLatencyFollowsTheSynthesizersStream)
{
    // The buffer length is static state of CFluidPulseOut, shared by the tests of this process, so
    // the value found here is kept for putting back at the end.
    const int nDefault = CFluidPulseOut::getBufferFrames();
    for (int nFrames : {nDefault, 4096, 2048, 16384}) {
        CFluidPulseOut::setBufferFrames(nFrames);
        CConfigSound c;
        // Checked on two paths, the constructor and an explicit setDefaults: both must ask for the
        // buffer length as it is now, not as it was when the program started.
        EXPECT_EQ(c.m_nMidiOutLatMs, streamLatencyMs()) << nFrames;
        c.setDefaults(1);
        EXPECT_EQ(c.m_nMidiOutLatMs, streamLatencyMs()) << nFrames;
    }
    // The checks in the loop are EXPECT and not ASSERT, so a failed one does not return early and
    // this line still runs. Without it, later tests would start from a buffer of 16384 frames.
    CFluidPulseOut::setBufferFrames(nDefault);
}

TEST(ConfigSound, SettingsValueRoundTripAndLayout)
{
    CConfigSound c;
    // The size adds up as 8 for the versions, 12 for the names, 40 for the doubles, 36 for the
    // integers and 3 for the flags, 99 bytes in all. A field added to the record changes this sum
    // and calls for a new inner version, or stored values would be read at the wrong places.
    const QByteArray empty = c.toSettingsValue();
    // Two versions, three empty names of 4 bytes, 5 doubles, 9 further int32, 3 flags.
    ASSERT_EQ(empty.size(), 99);
    // Outer and inner version are both 2, each stored as four bytes with the lowest byte first.
    EXPECT_EQ(empty.left(8), QByteArray::fromHex("0200000002000000"));

    // The changes touch each kind of field: text, double, integer and flag. The umlaut shows that
    // names outside ASCII survive the trip.
    c.m_sWaveInDev = "Eingang Ä";
    c.m_dWaveInAmplif = 2.5;
    c.m_sWaveOutDev = "Ausgang";
    c.m_nWaveOutVol = 150;
    c.m_dSynthRate = 75.0;
    c.m_sMidiOutDev = "FluidSynth";
    c.m_bCalibrated = true;
    c.m_bConfigured = true;
    c.m_bMidiOutVelAmplif = false;
    // The target starts from the defaults, so the fields changed in c can match only if they came
    // through the bytes.
    CConfigSound d;
    d.fromSettingsValue(QVariant(c.toSettingsValue()));
    EXPECT_EQ(d, c);
    // The two values double as starting inputs for the fuzzer; a seed that cannot be written fails
    // the test.
    EXPECT_TRUE(writeFuzzSeed("configsound", "default.bin", empty));
    EXPECT_TRUE(writeFuzzSeed("configsound", "changed.bin", c.toSettingsValue()));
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
    // The record holds no amplification, so the result must be the default 1.0. A 9.0 left over
    // here would mean that reading kept the old contents of the object.
    c.fromSettingsValue(QVariant(storedValue(2, 1, 0.0)));
    expectStoredFields(c);
    EXPECT_TRUE(writeFuzzSeed("configsound", "version1.bin", storedValue(2, 1, 0.0)));
    EXPECT_EQ(c.m_dWaveInAmplif, 1.0);
    // A newer inner record inside a known outer version reads as version 2.
    CConfigSound d;
    // The amplification is read for an inner version of 3 too, so its presence must be tested as
    // "2 or higher". A test for exactly 2 would take its 8 bytes for the fields that follow.
    d.fromSettingsValue(QVariant(storedValue(2, 3, 4.0)));
    expectStoredFields(d);
    EXPECT_EQ(d.m_dWaveInAmplif, 4.0);
}

TEST(ConfigSound, NewerOuterVersionAndBadValuesChangeNothing)
{
    const CConfigSound defaults;
    const QByteArray good = storedValue(2, 2, 3.0);
    // The value cut to 50 bytes still holds both versions, the input device name and the
    // amplification complete. Comparing it with the defaults therefore shows that a read which
    // fails part way leaves none of the fields it had already decoded.
    const QVariant bad[] = {
        QVariant(),                       // nothing stored
        QVariant(storedValue(3, 2, 3.0)), // a later program's value
        QVariant(good.left(50)),          // cut off inside the record
        QVariant(QByteArray()),           // empty
    };
    for (const QVariant& v : bad) {
        CConfigSound c;
        c.fromSettingsValue(v);
        EXPECT_EQ(c, defaults);
    }
    // An older outer version is read.
    CConfigSound c;
    // Outer version 1 with inner version 2 is accepted: the outer number alone does not say which
    // fields the record has.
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
    // Four bytes fewer than the 99 of the settings value: serialize writes the inner version,
    // while the outer one is added by toSettingsValue.
    EXPECT_EQ(bytes.size(), 95);
    CConfigSound d;
    QDataStream stream(bytes);
    // The second argument turns the direction: with true the archive writes, with false it reads.
    // One serialize serves both, which keeps the order of the fields the same on either side.
    CArchive ar(&stream, false, true);
    d.serialize(ar);
    EXPECT_EQ(d, c);
    // A status of Ok shows that reading did not run past the 95 bytes.
    EXPECT_EQ(stream.status(), QDataStream::Ok);
}

// A stored value outside its field's range would leave playback or the
// capture broken until the sound set-up runs again: that field keeps its
// default, every other field is read.
TEST(ConfigSound, FieldsOutOfRangeKeepTheirDefaults)
{
    const CConfigSound def;
    CConfigSound stored;
    // The undamaged record as it is read, the base from which each case below builds its
    // expectation.
    stored.fromSettingsValue(QVariant(storedValue(2, 2, StoredFields())));
    const double dNaN = std::nan("");
    const struct
    {
        const char* szCase;
        // Each case has two halves. damage spoils one field before the bytes are written; expect
        // sets the matching field of the expected configuration back to its default. A new case
        // must name the same field in both.
        std::function<void(StoredFields&)> damage;
        std::function<void(CConfigSound&)> expect;
    } cases[] = {
        {"amplification 0", [](StoredFields& f) { f.dAmplif = 0.0; },
         [&](CConfigSound& c) { c.m_dWaveInAmplif = def.m_dWaveInAmplif; }},
        {"amplification not a number", [&](StoredFields& f) { f.dAmplif = dNaN; },
         [&](CConfigSound& c) { c.m_dWaveInAmplif = def.m_dWaveInAmplif; }},
        {"amplification 1000", [](StoredFields& f) { f.dAmplif = 1000.0; },
         [&](CConfigSound& c) { c.m_dWaveInAmplif = def.m_dWaveInAmplif; }},
        {"input buffer 0", [](StoredFields& f) { f.nInBuf = 0; },
         [&](CConfigSound& c) { c.m_nWaveInBufLatMs = def.m_nWaveInBufLatMs; }},
        {"negative input buffer", [](StoredFields& f) { f.nInBuf = -200; },
         [&](CConfigSound& c) { c.m_nWaveInBufLatMs = def.m_nWaveInBufLatMs; }},
        {"window 0", [](StoredFields& f) { f.dWin = 0.0; },
         [&](CConfigSound& c) { c.m_dSynthFftWinDur = def.m_dSynthFftWinDur; }},
        {"window of an hour", [](StoredFields& f) { f.dWin = 3600.0; },
         [&](CConfigSound& c) { c.m_dSynthFftWinDur = def.m_dSynthFftWinDur; }},
        {"negative window offset", [](StoredFields& f) { f.dHop = -0.01; },
         [&](CConfigSound& c) { c.m_dSynthFftWinOffset = def.m_dSynthFftWinOffset; }},
        {"synthesis rate 0", [](StoredFields& f) { f.dRate = 0.0; },
         [&](CConfigSound& c) { c.m_dSynthRate = def.m_dSynthRate; }},
        {"negative synthesis rate", [](StoredFields& f) { f.dRate = -100.0; },
         [&](CConfigSound& c) { c.m_dSynthRate = def.m_dSynthRate; }},
        {"infinite synthesis rate", [](StoredFields& f) { f.dRate = INFINITY; },
         [&](CConfigSound& c) { c.m_dSynthRate = def.m_dSynthRate; }},
        {"phase mode 0", [](StoredFields& f) { f.nMode = 0; },
         [&](CConfigSound& c) { c.m_nSynthPhaseMode = def.m_nSynthPhaseMode; }},
        {"phase mode 3", [](StoredFields& f) { f.nMode = 3; },
         [&](CConfigSound& c) { c.m_nSynthPhaseMode = def.m_nSynthPhaseMode; }},
        {"negative phase smoothing", [](StoredFields& f) { f.nSmooth = -1; },
         [&](CConfigSound& c) { c.m_nSynthPhaseSmooth = def.m_nSynthPhaseSmooth; }},
        {"phase smoothing of a million lines", [](StoredFields& f) { f.nSmooth = 1000000; },
         [&](CConfigSound& c) { c.m_nSynthPhaseSmooth = def.m_nSynthPhaseSmooth; }},
        {"threshold above the level scale", [](StoredFields& f) { f.dThr = 1.5; },
         [&](CConfigSound& c) { c.m_dWaveInThreshold = def.m_dWaveInThreshold; }},
        {"negative threshold", [](StoredFields& f) { f.dThr = -0.1; },
         [&](CConfigSound& c) { c.m_dWaveInThreshold = def.m_dWaveInThreshold; }},
        {"negative input latency", [](StoredFields& f) { f.nInLat = -60; },
         [&](CConfigSound& c) { c.m_nWaveInLatMs = def.m_nWaveInLatMs; }},
        {"input latency of a minute", [](StoredFields& f) { f.nInLat = 60000; },
         [&](CConfigSound& c) { c.m_nWaveInLatMs = def.m_nWaveInLatMs; }},
        {"output buffer 0", [](StoredFields& f) { f.nOutBuf = 0; },
         [&](CConfigSound& c) { c.m_nWaveOutBufLatMs = def.m_nWaveOutBufLatMs; }},
        {"largest output buffer", [](StoredFields& f) { f.nOutBuf = INT_MAX; },
         [&](CConfigSound& c) { c.m_nWaveOutBufLatMs = def.m_nWaveOutBufLatMs; }},
        {"negative wave volume", [](StoredFields& f) { f.nOutVol = -1; },
         [&](CConfigSound& c) { c.m_nWaveOutVol = def.m_nWaveOutVol; }},
        {"wave volume 201", [](StoredFields& f) { f.nOutVol = 201; },
         [&](CConfigSound& c) { c.m_nWaveOutVol = def.m_nWaveOutVol; }},
        {"negative output latency", [](StoredFields& f) { f.nOutLat = INT_MIN; },
         [&](CConfigSound& c) { c.m_nWaveOutLatMs = def.m_nWaveOutLatMs; }},
        {"MIDI volume 1000", [](StoredFields& f) { f.nMidiVol = 1000; },
         [&](CConfigSound& c) { c.m_nMidiOutVol = def.m_nMidiOutVol; }},
        {"negative MIDI latency", [](StoredFields& f) { f.nMidiLat = -10; },
         [&](CConfigSound& c) { c.m_nMidiOutLatMs = def.m_nMidiOutLatMs; }},
    };
    // For "input buffer 0" the bytes carry a 0 where 111 stood. The result must have the default
    // buffer length, yet still the window of 0.04, the rate of 80 and the rest of the stored
    // values.
    for (const auto& k : cases) {
        // Fresh fields for each case, so that the damage of one does not carry over into the next.
        StoredFields f;
        k.damage(f);
        CConfigSound c, expected = stored;
        c.fromSettingsValue(QVariant(storedValue(2, 2, f)));
        k.expect(expected);
        // Comparing whole records checks both sides at once: the damaged field fell back, and its
        // neighbours did not.
        EXPECT_EQ(c, expected) << k.szCase;
    }

    // The ends of each range are values of their own.
    StoredFields f;
    // Pairs with the refused values above: an amplification of 100 is kept where 1000 is not, and
    // a threshold of 0 where -0.1 is not.
    f.dAmplif = 100.0;
    f.nInBuf = CConfigSound::MAX_BUF_MS;
    f.dThr = 0.0;
    f.nInLat = 0;
    f.nOutBuf = CConfigSound::MIN_BUF_MS;
    f.nOutVol = CConfigSound::MAX_VOL_PERCENT;
    f.nOutLat = CConfigSound::MAX_LAT_MS;
    f.nMidiVol = 0;
    f.nMidiLat = 0;
    CConfigSound c;
    c.fromSettingsValue(QVariant(storedValue(2, 2, f)));
    // Writing the record out again must give the same bytes. A limit that was refused by mistake
    // would come back as its default, for instance a MIDI volume of 100 instead of 0.
    EXPECT_EQ(c.toSettingsValue(), storedValue(2, 2, f));
}

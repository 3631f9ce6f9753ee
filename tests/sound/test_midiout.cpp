// CMidiOut: the bytes of every channel operation, refused messages, opening
// by name, auto-open and the device volume, against a recording output.
#include "HangLimit.h"
#include "MidiOut.h"
#include "MidiRecorder.h"

#include <RtMidi.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

const QString NOT_OPEN = QStringLiteral("Fehler: Midi-Ausgabegerät ist nicht geöffnet.");

// Gives each test an open output whose messages end up in the recorder. Because the list is
// emptied after opening, a test sees only what it caused itself.
class MidiOutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Attached before open(), so that the opening messages are recorded as well and can then
        // be discarded.
        m_rec.attach(m_out);
        ASSERT_TRUE(m_out.open());
        m_rec.take(); // the device volume and expression of the open
    }
    CMidiOut m_out;
    CMidiRecorder m_rec;
};

// One operation and the exact messages it must send. The name only labels a failure.
struct ByteCase
{
    const char* szName;
    std::function<bool(CMidiOut&)> fn;
    std::vector<MidiMsg> vExpected;
};

// Out-of-range arguments are clamped, not refused: channel -5 becomes 0 and channel 16 becomes 15.
// A pitch bend is split into 7-bit halves with the low one first, so 8193 = 64 * 128 + 1 is sent
// as 1, 64, and 20000 is limited to 16383, sent as 127, 127.
TEST_F(MidiOutTest, ChannelOperationsSendClampedBytes)
{
    // A NaN tuning must still produce valid bytes. The row that uses it expects the centre value
    // 64 for both fine and coarse, the same as no detuning.
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    // Controllers 101 and 100 select a parameter and 6 sets its value. Tuning is counted in 64ths
    // of a semitone and split into the nearest coarse step and a fine rest, both centred on 64.
    // For +0.5 that is 32 = 1 * 64 - 32, so coarse is 65 and fine 32. For -0.25 it is -16, so
    // coarse stays 64 and fine is 48. Tuning -100 stops at coarse 0 with fine 64.
    const std::vector<ByteCase> vCases = {
        {"volume", [](CMidiOut& o) { return o.setVolume(3, 100); }, {{0xB3, 7, 100}}},
        {"volume clamped", [](CMidiOut& o) { return o.setVolume(-5, 200); }, {{0xB0, 7, 127}}},
        {"expression", [](CMidiOut& o) { return o.setExpression(16, 5); }, {{0xBF, 11, 5}}},
        {"pan", [](CMidiOut& o) { return o.setPanorama(2, -3); }, {{0xB2, 10, 0}}},
        {"bend range",
         [](CMidiOut& o) { return o.setPitchBendRange(1, 12); },
         {{0xB1, 101, 0}, {0xB1, 100, 0}, {0xB1, 6, 12}}},
        {"tuning +0.5",
         [](CMidiOut& o) { return o.setTuning(0, 0.5); },
         {{0xB0, 101, 0}, {0xB0, 100, 1}, {0xB0, 6, 32}, {0xB0, 101, 0}, {0xB0, 100, 2}, {0xB0, 6, 65}}},
        {"tuning -0.25",
         [](CMidiOut& o) { return o.setTuning(4, -0.25); },
         {{0xB4, 101, 0}, {0xB4, 100, 1}, {0xB4, 6, 48}, {0xB4, 101, 0}, {0xB4, 100, 2}, {0xB4, 6, 64}}},
        {"tuning +1",
         [](CMidiOut& o) { return o.setTuning(0, 1.0); },
         {{0xB0, 101, 0}, {0xB0, 100, 1}, {0xB0, 6, 64}, {0xB0, 101, 0}, {0xB0, 100, 2}, {0xB0, 6, 65}}},
        {"tuning -1.6",
         [](CMidiOut& o) { return o.setTuning(0, -1.6); }, // a = -102: coarse -2, fine 26
         {{0xB0, 101, 0}, {0xB0, 100, 1}, {0xB0, 6, 90}, {0xB0, 101, 0}, {0xB0, 100, 2}, {0xB0, 6, 62}}},
        {"tuning far below",
         [](CMidiOut& o) { return o.setTuning(0, -100.0); },
         {{0xB0, 101, 0}, {0xB0, 100, 1}, {0xB0, 6, 64}, {0xB0, 101, 0}, {0xB0, 100, 2}, {0xB0, 6, 0}}},
        {"tuning NaN",
         [NaN](CMidiOut& o) { return o.setTuning(0, NaN); },
         {{0xB0, 101, 0}, {0xB0, 100, 1}, {0xB0, 6, 64}, {0xB0, 101, 0}, {0xB0, 100, 2}, {0xB0, 6, 64}}},
        {"bend centre", [](CMidiOut& o) { return o.setPitchBend(0, 8192); }, {{0xE0, 0, 64}}},
        {"bend low", [](CMidiOut& o) { return o.setPitchBend(7, -1); }, {{0xE7, 0, 0}}},
        {"bend high", [](CMidiOut& o) { return o.setPitchBend(0, 20000); }, {{0xE0, 127, 127}}},
        {"bend odd", [](CMidiOut& o) { return o.setPitchBend(0, 8193); }, {{0xE0, 1, 64}}},
        {"program", [](CMidiOut& o) { return o.setInstrument(16, 200); }, {{0xCF, 127}}},
        {"note on", [](CMidiOut& o) { return o.switchNote(5, 60, 200); }, {{0x95, 60, 127}}},
        {"velocity 0 is note-off", [](CMidiOut& o) { return o.switchNote(0, 60, 0); }, {{0x80, 60, 0}}},
        {"negative velocity", [](CMidiOut& o) { return o.switchNote(0, 300, -5); }, {{0x80, 127, 0}}},
        {"all off", [](CMidiOut& o) { return o.switchAllNotesOffWithoutRelease(2); }, {{0xB2, 120, 0}}},
        {"all off, release", [](CMidiOut& o) { return o.switchAllNotesOffWithRelease(2); }, {{0xB2, 123, 0}}},
    };
    for (const ByteCase& c : vCases) {
        EXPECT_TRUE(c.fn(m_out)) << c.szName;
        // take() also empties the recorder, so each row is compared with its own messages only.
        EXPECT_EQ(m_rec.take(), c.vExpected) << c.szName;
    }
}

// A message must have two or three bytes and a status from 0x80 to 0xEF. The length and the status
// have separate error texts, and the number in the second is the status byte in decimal: 0xF0
// gives 240, and 0x3C, a data byte in the status position, gives 60.
TEST_F(MidiOutTest, SendEventRefusesWhatIsNoChannelMessage)
{
    const std::vector<std::pair<MidiMsg, QString>> vRefused = {
        {{}, "Fehler beim Senden von Midi-Nachricht: Unerlaubte Länge."},
        {{0x90}, "Fehler beim Senden von Midi-Nachricht: Unerlaubte Länge."},
        {{0x90, 60, 100, 0}, "Fehler beim Senden von Midi-Nachricht: Unerlaubte Länge."},
        {{0xF0, 1, 2}, "Fehler beim Senden von Midi-Nachricht: Ungültiges Kommando (240)."},
        {{0xF8, 0}, "Fehler beim Senden von Midi-Nachricht: Ungültiges Kommando (248)."},
        {{0x3C, 100}, "Fehler beim Senden von Midi-Nachricht: Ungültiges Kommando (60)."},
    };
    for (const auto& c : vRefused) {
        EXPECT_FALSE(m_out.sendEvent(c.first));
        EXPECT_EQ(m_out.getLastError(), c.second);
    }
    // Refused messages must not reach the output at all, not even in a corrected form.
    EXPECT_TRUE(m_rec.take().empty());

    // The edges of the channel messages pass; data bytes above 127 become 127.
    EXPECT_TRUE(m_out.sendEvent({0x80, 1, 2}));
    EXPECT_TRUE(m_out.sendEvent({0xEF, 200, 255}));
    EXPECT_TRUE(m_out.sendEvent({0xC3, 128}));
    // Clamping touches only the data bytes and keeps the length, so the two-byte program change
    // stays at two bytes.
    EXPECT_EQ(m_rec.take(), (std::vector<MidiMsg>{{0x80, 1, 2}, {0xEF, 127, 127}, {0xC3, 127}}));
}

// A tuning consists of six messages. With two accepted, the third attempt fails and the remaining
// three are not tried, which gives three attempts but two recorded messages.
TEST_F(MidiOutTest, SeveralMessagesStopAtTheFirstFailure)
{
    m_rec.setAcceptCount(2);
    // Opening the output has already caused attempts, so only the difference belongs to
    // setTuning().
    const int nBefore = m_rec.getAttempts();
    EXPECT_FALSE(m_out.setTuning(0, 0.5));
    EXPECT_EQ(m_rec.getAttempts() - nBefore, 3);
    EXPECT_EQ(m_rec.take().size(), 2u);
    EXPECT_EQ(m_out.getLastError(), "Fehler beim Senden von Midi-Nachricht: Nachricht nicht angenommen.");
}

// Volume and expression can be set while the output is closed. They are kept and sent by open(),
// first the volume on channels 0 to 15, then the expression in the same order.
TEST(MidiOut, OpenSendsDeviceVolumeAndExpressionOnAllChannels)
{
    CMidiOut out;
    CMidiRecorder rec;
    rec.attach(out);
    out.setDeviceVolume(300); // stored clamped; closed, so nothing is sent
    out.setDeviceExpression(90);
    EXPECT_EQ(out.getDeviceVolume(), 127);
    EXPECT_TRUE(rec.take().empty());

    ASSERT_TRUE(out.open());
    std::vector<MidiMsg> vExpected;
    for (int c = 0; c < 16; ++c)
        vExpected.push_back({static_cast<unsigned char>(0xB0 + c), 7, 127});
    for (int c = 0; c < 16; ++c)
        vExpected.push_back({static_cast<unsigned char>(0xB0 + c), 11, 90});
    EXPECT_EQ(rec.take(), vExpected);

    // On an open output the new volume goes out at once: -4 is stored as 0 and sent to the sixteen
    // channels, without repeating the expression.
    out.setDeviceVolume(-4);
    EXPECT_EQ(out.getDeviceVolume(), 0);
    const std::vector<MidiMsg> vSent = rec.take();
    ASSERT_EQ(vSent.size(), 16u);
    EXPECT_EQ(vSent[15], (MidiMsg{0xBF, 7, 0}));
}

// A closed output makes every kind of send used here fail and sets the error text. With auto-open,
// the first note opens the output itself and is sent after the opening messages.
TEST(MidiOut, ClosedOutputSendsNothingUnlessAutoOpen)
{
    CMidiOut out;
    CMidiRecorder rec;
    rec.attach(out);
    EXPECT_FALSE(out.isOpen());
    EXPECT_FALSE(out.switchNote(0, 60, 100));
    EXPECT_FALSE(out.sendEvent({0x90, 60, 100}));
    EXPECT_FALSE(out.setTuning(0, 0.5));
    EXPECT_EQ(out.getLastError(), NOT_OPEN);
    EXPECT_TRUE(rec.take().empty());

    out.setAutoOpenMode(true);
    EXPECT_TRUE(out.switchNote(0, 60, 100));
    EXPECT_TRUE(out.isOpen());
    const std::vector<MidiMsg> vSent = rec.take();
    ASSERT_EQ(vSent.size(), 33u); // the open's 32 controllers, then the note
    EXPECT_EQ(vSent.back(), (MidiMsg{0x90, 60, 100}));

    out.close();
    out.setAutoOpenMode(false);
    // With the mode switched off again, testOpen() only reports the closed output and sets the
    // error; it does not open it.
    EXPECT_FALSE(out.testOpen());
    EXPECT_EQ(out.getLastError(), NOT_OPEN);
}

TEST(MidiOut, PortNamesLoseTheirChangingNumbers)
{
    // Only a "number:number" at the very end that follows a space is removed. The 2:0 inside
    // "Piano 2:0 Out 128:12" stays, and "NoSpace20:0" is unchanged because no space comes before
    // the digits.
    const std::vector<std::pair<QString, QString>> vCases = {
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {"USB Keys:USB Keys MIDI 1 24:1", "USB Keys:USB Keys MIDI 1"},
        {"Piano 2:0 Out 128:12", "Piano 2:0 Out"},
        {"Software-Synthesizer", "Software-Synthesizer"},
        {"NoSpace20:0", "NoSpace20:0"},
    };
    for (const auto& c : vCases)
        EXPECT_EQ(CMidiOut::stripPortNumbers(c.first), c.second) << c.first.toStdString();
}

TEST(MidiOut, DeviceListStartsWithTheSynthesizer)
{
    CMidiOut out;
    // The entry placed here must disappear: getDeviceList() replaces the contents of the list and
    // does not append to them.
    std::vector<QString> vList = {"stale"};
    out.getDeviceList(vList);
    ASSERT_FALSE(vList.empty());
    EXPECT_EQ(vList.front(), MIDI_SOFT_SYNTH);
    // Stripping a listed name must change nothing, which shows that the names were listed without
    // port numbers. The synthesizer at index 0 is checked separately.
    for (size_t i = 1; i < vList.size(); ++i)
        EXPECT_EQ(vList[i], CMidiOut::stripPortNumbers(vList[i]));
}

TEST(MidiOut, VanishedDeviceIsNotPresent)
{
    CMidiOut out;
    out.setDeviceName("Gone Keyboard:Gone Keyboard MIDI 1 20:0");
    EXPECT_FALSE(out.open());
    EXPECT_FALSE(out.isOpen());
    // The text quotes the device name as it was set, with its numbers, although these play no part
    // in recognising a port.
    EXPECT_EQ(out.getLastError(), "Fehler beim Öffnen von Midi-Ausgabegerät "
                                  "'Gone Keyboard:Gone Keyboard MIDI 1 20:0': Gerät nicht vorhanden.");
}

// Sound or not, an empty name means the synthesizer: it opens, or it fails
// quickly with a text that names it.
TEST(MidiOut, EmptyDeviceNameOpensTheSynthesizer)
{
    // A hang is the entry's time limit to catch.
    CMidiOut out;
    // No recorder is attached here, so this is a real attempt to open, and both outcomes are valid
    // depending on the machine.
    const bool bOpen = out.open();
    if (bOpen) {
        EXPECT_TRUE(out.isOpen());
        EXPECT_TRUE(out.switchNote(0, 60, 1));
        EXPECT_TRUE(out.switchNote(0, 60, 0));
        out.close();
        EXPECT_FALSE(out.isOpen());
    } else {
        const QString sPrefix = "Fehler beim Öffnen von Midi-Ausgabegerät 'Software-Synthesizer': ";
        EXPECT_TRUE(out.getLastError().startsWith(sPrefix)) << out.getLastError().toStdString();
        EXPECT_GT(out.getLastError().size(), sPrefix.size()); // with the synthesizer's reason
    }
}

// With an ALSA sequencer: a port of our own is listed without its numbers,
// opened by a stored name with stale numbers, and receives the bytes.
TEST(MidiOut, AlsaPortReceivesTheMessages)
{
    std::unique_ptr<RtMidiIn> pIn;
    try {
        // Created inside the try block because RtMidi reports a missing sequencer by an exception,
        // from the constructor or from opening the port. The test is then skipped.
        pIn.reset(new RtMidiIn(RtMidi::LINUX_ALSA, "Sorvanta Test"));
        pIn->openVirtualPort("Probe In");
    } catch (const RtMidiError&) {
        GTEST_SKIP() << "no ALSA sequencer";
    }
    CMidiOut out;
    std::vector<QString> vList;
    out.getDeviceList(vList);
    const QString sName = "Sorvanta Test:Probe In";
    ASSERT_NE(std::find(vList.begin(), vList.end(), sName), vList.end());

    // The numbers are made up to differ from the real port's, so open() has to find the port by
    // the name without them.
    out.setDeviceName(sName + " 199:7");
    ASSERT_TRUE(out.open()) << out.getLastError().toStdString();
    ASSERT_TRUE(out.switchNote(3, 64, 90));

    std::vector<MidiMsg> vGot;
    QElapsedTimer timer;
    timer.start();
    // Polls until the note has arrived or the time limit is reached. The check for an empty list
    // comes first, because back() must not be called on one.
    while (timer.elapsed() < HANG_LIMIT_MS && (vGot.empty() || vGot.back() != MidiMsg{0x93, 64, 90})) {
        MidiMsg v;
        pIn->getMessage(&v);
        // getMessage() does not wait. An empty vector means nothing has arrived yet, so the loop
        // sleeps briefly instead of spinning.
        if (v.empty())
            QThread::msleep(5);
        else
            vGot.push_back(v);
    }
    // 32 controllers from opening and the note. The first one shows that the device volume is 80
    // when none has been set.
    ASSERT_EQ(vGot.size(), 33u);
    EXPECT_EQ(vGot.front(), (MidiMsg{0xB0, 7, 80}));
    EXPECT_EQ(vGot.back(), (MidiMsg{0x93, 64, 90}));
}

} // namespace

// The instrument and metronome dialogs: what they announce while open and
// on cancel, the remembered test octave, the test figure and the metronome
// rows as the MIDI player sends them, and the instrument test heard through
// the real synthesizer, rendered offline.
#include "MidiRecorder.h"

#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "FluidSynthOut.h"
#include "MidiInstrDlg.h"
#include "MidiMetrDlg.h"
#include "ModalDriver.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

namespace {

// MIDI messages with the program-clock time at which the player sent them.
class CTimedRecorder
{
public:
    // The void* must be a CTimedRecorder, since the cast is unchecked. Time and message are stored
    // as one pair under the lock, so take() can run on another thread while messages arrive.
    static bool sink(void* pUser, const MidiMsg& vMsg)
    {
        auto* p = static_cast<CTimedRecorder*>(pUser);
        std::lock_guard<std::mutex> lock(p->m_mutex);
        p->m_vMsgs.push_back({getTickSecs(), vMsg});
        return true;
    }
    // Returns a copy and leaves the list as it is, so a second call would give the same messages
    // again, followed by any newer ones.
    std::vector<std::pair<double, MidiMsg>> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vMsgs;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<double, MidiMsg>> m_vMsgs;
};

QTreeWidget* tree(QWidget* p)
{
    return p->findChild<QTreeWidget*>("treeInstr");
}
QSpinBox* number(QWidget* p)
{
    return p->findChild<QSpinBox*>("spInstr");
}
QComboBox* octave(QWidget* p)
{
    return p->findChild<QComboBox*>("cbTestOct");
}
// Looks up the button box by object name and dereferences it at once, so the widget must contain
// one called "buttonBox" with both standard buttons.
QPushButton* okCancel(QWidget* p, bool bOk)
{
    return p->findChild<QDialogButtonBox*>("buttonBox")->button(bOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
}

// The notes switched on (status 0x9n, velocity > 0) in message order.
std::vector<int> noteOns(const std::vector<std::pair<double, MidiMsg>>& v, int nChannel)
{
    std::vector<int> keys;
    // nChannel counts from 0, so 15 matches status 0x9F. The size is tested before the bytes are
    // read, because a program change has only two.
    for (const auto& m : v)
        if (m.second.size() == 3 && m.second[0] == 0x90 + nChannel && m.second[2] > 0)
            keys.push_back(m.second[1]);
    return keys;
}

} // namespace

// exec() does not return until the dialog closes, so the edits and checks run in the driver's
// callback while the dialog is open. The announcements are then counted from outside.
TEST(MidiInstrDlg, AnnouncesChangesAndUndoesThemOnCancel)
{
    MidiInstrDlg dlg;
    dlg.setInstr(40);
    // The spy is connected after setInstr(40), so setting the opening program cannot add to the
    // count.
    QSignalSpy spy(&dlg, &MidiInstrDlg::si_instrChanged);
    // The driver has to exist before exec() is called, because nothing after that call runs until
    // the callback has clicked a button.
    CModalDriver drv([&](QWidget* w) {
        EXPECT_EQ(number(w)->value(), 40);
        EXPECT_FALSE(w->findChild<QGroupBox*>("grTest")->isVisibleTo(w)); // no output: no test
        tree(w)->setCurrentItem(tree(w)->topLevelItem(2));                // a group: nothing
        EXPECT_EQ(dlg.getInstr(), 40);
        EXPECT_EQ(number(w)->value(), 40);
        // Two ways of choosing are tried in turn: the spin box selects 73, then the second entry
        // of the first group selects program 1.
        number(w)->setValue(73);
        tree(w)->setCurrentItem(tree(w)->topLevelItem(0)->child(1));
        okCancel(w, false)->click();
    });
    EXPECT_EQ(dlg.exec(), 0);
    // One signal for each of the two choices and one for the restore. Selecting the group row adds
    // none, or the count would be 4.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].toInt(), 73);
    EXPECT_EQ(spy[1][0].toInt(), 1);
    EXPECT_EQ(spy[2][0].toInt(), 40); // back to the program at opening
    EXPECT_EQ(dlg.getInstr(), 40);

    // Cancelling without a change announces nothing.
    MidiInstrDlg dlg2;
    dlg2.setInstr(5);
    QSignalSpy spy2(&dlg2, &MidiInstrDlg::si_instrChanged);
    CModalDriver drv2([&](QWidget* w) { okCancel(w, false)->click(); });
    dlg2.exec();
    EXPECT_EQ(spy2.count(), 0);
}

// The test octave is static and outlives each dialog. The rejected pass runs first and must leave
// 4 behind, because the accepted pass again expects to open with 4.
TEST(MidiInstrDlg, TestOctaveIsKeptOnlyWhenAccepted)
{
    MidiInstrDlg::setTestOct(4);
    for (bool bOk : {false, true}) {
        MidiInstrDlg dlg;
        CModalDriver drv([&](QWidget* w) {
            EXPECT_EQ(octave(w)->currentData().toInt(), 4);
            // findData() searches the stored octave value, not the row, so the test does not
            // depend on how the entries are ordered.
            octave(w)->setCurrentIndex(octave(w)->findData(2));
            okCancel(w, bOk)->click();
        });
        dlg.exec();
        EXPECT_EQ(MidiInstrDlg::testOct(), bOk ? 2 : 4);
    }
    // Puts the shared value back, since later tests in the same process would otherwise start with
    // octave 2.
    MidiInstrDlg::setTestOct(4);
}

TEST(MidiInstrDlg, TestFigureInTheChosenOctave)
{
    CAsyncMidiSamplePlayer player;
    CTimedRecorder rec;
    // The sink is installed before the player starts, so its messages go to the recorder from the
    // beginning.
    player.setOutputSink(&rec, &CTimedRecorder::sink);
    ASSERT_TRUE(player.startPlayer());
    MidiInstrDlg dlg;
    dlg.setInstr(0);
    dlg.setMidiPlayer(&player, 15, 2);
    octave(&dlg)->setCurrentIndex(octave(&dlg)->findData(1)); // "C1 - C2"
    QElapsedTimer timer;
    timer.start();
    // click() runs the connected slot before it returns, so the elapsed time measures how long the
    // whole figure takes. The limit of 2200 ms leaves 50 ms of tolerance below the 2250 ms of
    // pauses.
    dlg.findChild<QPushButton*>("buTest")->click();
    EXPECT_GE(timer.elapsed(), 2200); // 2.25 s of pauses
    // Leaves the player a little time for its last messages before it is stopped and the list is
    // read.
    waitGUI(0.1);
    player.stopPlayer();
    const std::vector<int> keys = noteOns(rec.take(), 15);
    // The G of the chord before is held on into the last chord (same stroke id).
    const std::vector<int> expected = {24, 28, 31, 36, 26, 29, 31, 35, 24, 28, 36};
    // Octave 1 puts C at key 24. The keys read as 24 28 31 36, then 26 29 31 35, then 24 28 36.
    // The last chord has only three note-ons because its 31 is still sounding.
    EXPECT_EQ(keys, expected);
}

// The instrument test heard: the dialog's messages, at the times the player
// sent them, played into the software synthesizer offline. A flute holds its
// long note; a piano's fades.
TEST(MidiInstrDlg, TestSoundPlaysTheChosenProgramThroughTheSynthesizer)
{
    if (!QFileInfo(CFluidSynthOut::getDefSoundFontPath()).isFile())
        GTEST_SKIP() << "General MIDI soundfont not installed";
    const double RATE = 22050.0;
    // The levels of the long note near its start and near its end, kept per program so that the
    // two instruments can be compared after the loop.
    struct CHeard
    {
        double dStart, dLate;
        int nProgram;
    };
    std::vector<CHeard> heard;
    // The order matters: the comparison at the end reads heard[0] as the flute (73) and heard[1]
    // as the piano (0).
    for (int nProgram : {73, 0}) {
        CAsyncMidiSamplePlayer player;
        CTimedRecorder rec;
        player.setOutputSink(&rec, &CTimedRecorder::sink);
        ASSERT_TRUE(player.startPlayer());
        MidiInstrDlg dlg;
        dlg.setInstr(nProgram);
        dlg.setMidiPlayer(&player, 15, 2);
        octave(&dlg)->setCurrentIndex(octave(&dlg)->findData(4)); // C4 - C5
        dlg.findChild<QPushButton*>("buTest")->click();
        waitGUI(0.1);
        player.stopPlayer();
        const auto msgs = rec.take();
        ASSERT_FALSE(msgs.empty());

        // A new synthesizer for each program, so no sound left over from the flute can leak into
        // the piano's measurement.
        CFluidSynthOut synth;
        ASSERT_TRUE(synth.openOffline(RATE)) << synth.getLastError().toStdString();
        std::vector<float> mono;
        // The first message defines time zero, so message times become positions in the rendered
        // sound.
        const double t0 = msgs.front().first;
        double dRendered = 0.0;
        // Renders the sound up to time t, so that the next event takes effect at its own moment.
        // dRendered advances by the whole frames really produced, which keeps rounding from adding
        // up: a gap of 0.01 s is 220.5 frames, 220 are rendered and the remaining half counts
        // towards the next call.
        const auto renderTo = [&](double t) {
            const int n = int((t - dRendered) * RATE);
            // Messages sent at practically the same time leave no full frame between them, so
            // nothing is rendered and they reach the synthesizer together.
            if (n <= 0)
                return;
            std::vector<float> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
            // A failing ASSERT_ leaves only this lambda, not the test. The macro also requires a
            // function that returns void.
            ASSERT_TRUE(synth.renderFloat(n, l.data(), r.data()));
            for (int i = 0; i < n; i++)
                mono.push_back(0.5f * (l[size_t(i)] + r[size_t(i)]));
            dRendered += n / RATE;
        };
        double dLongNote = -1.0;
        for (const auto& m : msgs) {
            renderTo(m.first - t0);
            synth.sendEvent(m.second);
            // Octave 4 moves the figure to C4 = 60, so its upper C is 72. That key is struck
            // twice, in the first and in the last chord. The test dLongNote < 0 keeps the first.
            if (m.second.size() == 3 && m.second[0] == 0x9F && m.second[1] == 72 && m.second[2] > 0 && dLongNote < 0)
                dLongNote = m.first - t0;
        }
        renderTo(dRendered + 0.5);
        // The program changes to the chosen one before the first note.
        bool bProgram = false;
        for (const auto& m : msgs) {
            if (m.second == MidiMsg{0xCF, static_cast<unsigned char>(nProgram)})
                bProgram = true;
            // Stops at the first note message on the channel, so a program change that came later
            // would not count.
            if (m.second.size() == 3 && m.second[0] == 0x9F)
                break;
        }
        EXPECT_TRUE(bProgram) << nProgram;
        // Also catches the case where key 72 was never struck, because dLongNote would still be
        // -1. The window positions below depend on it.
        ASSERT_GT(dLongNote, 0.3);
        // The long C5 (0.9 s): its level at the start and near the end.
        const auto level = [&](double a, double b) {
            double d = 0;
            const size_t i0 = size_t(a * RATE), i1 = std::min(mono.size(), size_t(b * RATE));
            for (size_t i = i0; i < i1; i++)
                d += double(mono[i]) * mono[i];
            return std::sqrt(d / std::max<size_t>(1, i1 - i0));
        };
        // Both windows lie inside the 0.9 s of the note. The first begins 0.05 s late to skip the
        // attack.
        heard.push_back(
            {level(dLongNote + 0.05, dLongNote + 0.25), level(dLongNote + 0.65, dLongNote + 0.85), nProgram});
        EXPECT_GT(heard.back().dStart, 0.005) << nProgram; // it sounds
    }
    // Dividing the late level by the early one removes the loudness of the instrument, leaving
    // only how well it holds. If the flute keeps 0.9 of its level, the piano must keep less than
    // 0.54.
    const double dFlute = heard[0].dLate / heard[0].dStart, dPiano = heard[1].dLate / heard[1].dStart;
    EXPECT_GT(dFlute, 0.6);
    EXPECT_LT(dPiano, 0.6 * dFlute);
}

TEST(MidiMetrDlg, EditsAnnounceTheWholeConfigurationAndCancelRestores)
{
    MidiMetrDlg dlg;
    // Rows and columns are 0 and 1. An index of 2 in either place gives a null pointer.
    EXPECT_EQ(dlg.getCbPerc(2, 0), nullptr);
    EXPECT_EQ(dlg.getSbPerc(0, 2), nullptr);
    QComboBox* pCb = dlg.getCbPerc(0, 0);
    // One entry for no instrument plus the percussion keys 35 to 81, which are 81 - 35 + 1 = 47.
    ASSERT_EQ(pCb->count(), 1 + 47);
    EXPECT_EQ(pCb->itemText(0), "[Kein]");
    EXPECT_EQ(pCb->itemData(0).toInt(), -1);
    EXPECT_EQ(pCb->itemData(1).toInt(), 35);

    const CMidiMetrConfig opened;
    dlg.setConfig(opened);
    std::vector<CMidiMetrConfig> seen;
    QObject::connect(&dlg, &MidiMetrDlg::si_configChanged, [&](const CMidiMetrConfig& c) { seen.push_back(c); });
    CModalDriver drv([&](QWidget* w) {
        auto* d = static_cast<MidiMetrDlg*>(w);
        EXPECT_EQ(d->getCbPerc(0, 1)->currentData().toInt(), 81);
        EXPECT_EQ(d->getCbPerc(1, 1)->currentData().toInt(), -1);
        EXPECT_EQ(d->getSbPerc(1, 0)->value(), 80);
        EXPECT_TRUE(seen.empty());              // showing the values announced nothing
        d->getCbPerc(0, 0)->setCurrentIndex(0); // "[Kein]"
        d->getSbPerc(1, 0)->setValue(100);
        okCancel(w, false)->click();
    });
    dlg.exec();
    // Two edits and the restore on cancel. Each signal carries the full configuration, so the
    // second still contains the -1 from the first edit.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].m_nKey[0][0], -1);
    EXPECT_EQ(seen[1].m_nKey[0][0], -1);
    EXPECT_EQ(seen[1].m_nVel[1][0], 100);
    EXPECT_EQ(seen[2], opened);
    EXPECT_EQ(dlg.getConfig(), opened);
}

TEST(MidiMetrDlg, RowTestThroughTheDirectOutput)
{
    // Key and velocity of the two columns of one row, and the messages their test should produce.
    struct Case
    {
        int k0, v0, k1, v1;
        std::vector<MidiMsg> expected;
    };
    const std::vector<Case> cases = {
        {37, 80, 81, 60, {{0x99, 37, 80}, {0x99, 81, 60}, {0x89, 37, 0}, {0x89, 81, 0}}},
        {37, 60, 37, 90, {{0x99, 37, 90}, {0x89, 37, 0}}}, // one note, the larger velocity
        {-1, 80, -1, 80, {}},                              // "[Kein]" twice: silence
    };
    for (const Case& c : cases) {
        CMidiOut out;
        CMidiRecorder rec;
        rec.attach(out);
        ASSERT_TRUE(out.open());
        MidiMetrDlg dlg;
        CMidiMetrConfig conf;
        conf.m_nKey[1][0] = c.k0;
        conf.m_nVel[1][0] = c.v0;
        conf.m_nKey[1][1] = c.k1;
        conf.m_nVel[1][1] = c.v1;
        dlg.setConfig(conf);
        // Channel 9 counted from 0, hence the status bytes 0x99 and 0x89 in the table.
        dlg.setMidiOut(&out, 9);
        // Drops what opening and setting up have sent, so only the messages of playTest() are
        // compared.
        rec.take();
        dlg.playTest(1);
        // Read directly after the call, so playTest() must have switched its notes off before it
        // returns.
        std::vector<MidiMsg> got = rec.take();
        // Note-offs may come as 0x8n or as 0x9n with velocity 0.
        for (MidiMsg& m : got)
            if (m.size() == 3 && (m[0] & 0xF0) == 0x90 && m[2] == 0)
                m[0] = 0x80 | (m[0] & 0x0F);
        EXPECT_EQ(got, c.expected) << c.k0 << " " << c.k1;
    }
}

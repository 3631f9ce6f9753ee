// Accuracy of the pitch recognition side by side with aubio's yinfft and yin
// on the same signals in the same run, where the true pitch is known at every
// step:
//   - generated harmonic tones with vibrato (+-50 cents at 5.5 Hz) and glides,
//     clean and with white noise at 20 dB SNR;
//   - a MIDI melody rendered offline by FluidSynth with General MIDI programs
//     53 "Choir Aahs" and 54 "Voice Oohs", at its own pitch and an octave lower.
// Per signal set and method: the share of voiced steps within 50 and 10 cents
// of the truth, of octave errors (off by more than 600 cents) and of steps
// without any pitch. Each set is one benchmark whose counters are these
// shares; a summary table follows.
//
// Methods: "ours" is the raw recogniser; "ours+corr" is what the program
// draws: steps whose overtone strength stays below the default input
// threshold count as not sung (no pitch), the others pass the octave-error
// corrector over +-10 steps as the kernel runs it.
//
// Ours runs with the program's settings: 22050 Hz, window 0.05 s, frame
// offset 0.01 s, A4 = 440 Hz, the default singing range 36 .. 89. aubio gets
// a window of 1024 samples (46 ms, its default 2048 at 44.1 kHz) and a hop
// of 220 samples, its default tolerances and silence threshold.
#include "NumTools.h"
#include "PitchCorrector.h"
#include "PitchRecog.h"
#include "SineGen.h"
#include "WavePool.h"

#include <QCoreApplication>

#include <aubio/aubio.h>
#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

const int RATE = 22050;
const double WINDOW_HALF = 0.0283; // s: the analysed window reaches this far around its time

double pitchToHz(double p)
{
    return 440.0 * std::pow(2.0, (p - 69.0) / 12.0);
}

// A signal and its truth: pitch at a time, NaN where nothing is voiced (or
// the window would reach beyond a note).
struct CSignal
{
    std::vector<float> vSamples;
    std::function<double(double)> truth;
};

// ---- Generated tones ----

// Harmonics 1 .. 10 falling as 1/k along a pitch curve, peak about 0.5.
CSignal makeTone(double dSecs, std::function<double(double)> pitchAt, double dSnrDb, unsigned nSeed)
{
    CSignal s;
    s.vSamples.resize(size_t(dSecs * RATE));
    double ph = 0.0, dSq = 0.0;
    for (size_t i = 0; i < s.vSamples.size(); ++i) {
        ph += 2.0 * M_PI * pitchToHz(pitchAt(double(i) / RATE)) / RATE;
        double x = 0.0;
        for (int k = 1; k <= 10; ++k)
            if (k * pitchToHz(pitchAt(double(i) / RATE)) < RATE * 0.5)
                x += 0.17 / k * std::sin(k * ph + 0.4 * k * k);
        s.vSamples[i] = float(x);
        dSq += x * x;
    }
    if (dSnrDb < 100.0) {
        std::mt19937 gen(nSeed);
        std::normal_distribution<double> noise(0.0, std::sqrt(dSq / double(s.vSamples.size())) *
                                                        std::pow(10.0, -dSnrDb / 20.0));
        for (float& x : s.vSamples)
            x += float(noise(gen));
    }
    s.truth = [pitchAt, dSecs](double t) {
        return t - WINDOW_HALF < 0.0 || t + WINDOW_HALF > dSecs ? NAN : pitchAt(t);
    };
    return s;
}

std::vector<CSignal> vibratoTones(double dSnrDb)
{
    std::vector<CSignal> v;
    unsigned nSeed = 1;
    for (double p0 = 38.0; p0 <= 84.0; p0 += 4.0)
        v.push_back(makeTone(
            2.0, [p0](double t) { return p0 + 0.5 * std::sin(2.0 * M_PI * 5.5 * t); }, dSnrDb, nSeed++));
    return v;
}

std::vector<CSignal> glides(double dSnrDb)
{
    std::vector<CSignal> v;
    unsigned nSeed = 100;
    for (auto ab : std::vector<std::pair<double, double>>{{40, 64}, {64, 40}, {55, 79}, {84, 60}})
        v.push_back(makeTone(
            2.0, [ab](double t) { return ab.first + (ab.second - ab.first) * t / 2.0; }, dSnrDb, nSeed++));
    return v;
}

// ---- FluidSynth rendering of the test melody ----

struct CNote
{
    double dOn, dOff;
    int nKey;
};

struct CRender
{
    fluid_synth_t* pSynth = nullptr;
    long long nRendered = 0; // samples rendered so far
    int nTranspose = 0;
    std::map<int, double> onTimes;
    std::vector<CNote> vNotes;
};

int onMidiEvent(void* pData, fluid_midi_event_t* pEvent)
{
    CRender& r = *static_cast<CRender*>(pData);
    const int nType = fluid_midi_event_get_type(pEvent);
    if (nType == 0xC0)
        return FLUID_OK; // keep our instrument
    if (nType == 0x80 || nType == 0x90) {
        const int nKey = fluid_midi_event_get_key(pEvent) + r.nTranspose;
        fluid_midi_event_set_key(pEvent, nKey);
        const double t = double(r.nRendered) / RATE;
        if (nType == 0x90 && fluid_midi_event_get_velocity(pEvent) > 0) {
            r.onTimes[nKey] = t;
        } else if (r.onTimes.count(nKey)) {
            r.vNotes.push_back({r.onTimes[nKey], t, nKey});
            r.onTimes.erase(nKey);
        }
    }
    return fluid_synth_handle_midi_event(r.pSynth, pEvent);
}

// Renders the melody with a GM program (0-based), transposed; empty when
// FluidSynth or its files are missing.
CSignal renderMelody(const char* pszMidi, int nProgram, int nTranspose, std::string& sErr)
{
    CSignal s;
    fluid_settings_t* pSettings = new_fluid_settings();
    fluid_settings_setnum(pSettings, "synth.sample-rate", RATE);
    fluid_settings_setint(pSettings, "synth.reverb.active", 0);
    fluid_settings_setint(pSettings, "synth.chorus.active", 0);
    fluid_settings_setstr(pSettings, "player.timing-source", "sample");
    CRender r;
    r.pSynth = new_fluid_synth(pSettings);
    r.nTranspose = nTranspose;
    if (fluid_synth_sfload(r.pSynth, "/usr/share/sounds/sf2/FluidR3_GM.sf2", 1) == FLUID_FAILED) {
        sErr = "FluidR3_GM.sf2 missing";
    } else {
        fluid_synth_program_change(r.pSynth, 0, nProgram);
        fluid_player_t* pPlayer = new_fluid_player(r.pSynth);
        fluid_player_set_playback_callback(pPlayer, onMidiEvent, &r);
        if (fluid_player_add(pPlayer, pszMidi) != FLUID_OK) {
            sErr = std::string("cannot read ") + pszMidi;
        } else {
            fluid_player_play(pPlayer);
            std::vector<float> left(64), right(64);
            // Until the player ends, then one second of release; left and
            // right averaged, as one microphone hears them.
            long long nEnd = -1;
            while (nEnd < 0 || r.nRendered < nEnd) {
                fluid_synth_write_float(r.pSynth, 64, left.data(), 0, 1, right.data(), 0, 1);
                for (int i = 0; i < 64; ++i)
                    s.vSamples.push_back(0.5f * (left[size_t(i)] + right[size_t(i)]));
                r.nRendered += 64;
                if (nEnd < 0 && fluid_player_get_status(pPlayer) == FLUID_PLAYER_DONE)
                    nEnd = r.nRendered + RATE;
            }
        }
        delete_fluid_player(pPlayer);
    }
    delete_fluid_synth(r.pSynth);
    delete_fluid_settings(pSettings);
    float fPeak = 0.0f;
    for (float x : s.vSamples)
        fPeak = std::max(fPeak, std::fabs(x));
    if (fPeak > 0.0f)
        for (float& x : s.vSamples)
            x *= 0.5f / fPeak;
    // Voiced: the whole window inside a note, from 0.15 s after its start:
    // the melody is legato, and until then the release of the previous note
    // still sounds beside the slow attack of the new one.
    const std::vector<CNote> vNotes = r.vNotes;
    s.truth = [vNotes](double t) {
        for (const CNote& n : vNotes)
            if (t - WINDOW_HALF >= n.dOn + 0.15 && t + WINDOW_HALF <= n.dOff)
                return double(n.nKey);
        return double(NAN);
    };
    return s;
}

// ---- The trackers: time, MIDI pitch (0: none) and strength per step ----

struct CStep
{
    double first;  // s
    double second; // MIDI pitch, 0: none
    double dStrength;
};
using CTrack = std::vector<CStep>;

CTrack trackOurs(const CSignal& s)
{
    static CPitchRecog* pRecog = [] {
        auto* p = new CPitchRecog;
        p->init(RATE, 0.0, 0.05, 0.01, 440.0, 36, 89);
        return p;
    }();
    CWavePool pool(0);
    pool.setRate(RATE);
    pool.m_vValues = s.vSamples;
    CTrack track;
    const int nWave = pRecog->getWaveSize();
    double l, st, p;
    for (int i = 0;; ++i) {
        const int nStart = RND(i * 220.5);
        if (nStart + nWave > pool.getSize())
            break;
        pRecog->analyze(&pool, nStart, l, st, p, 0, nullptr);
        track.push_back({double(nStart) / RATE + pRecog->getAnalyzeOffset(), p, st});
    }
    return track;
}

// As the kernel corrects the curve: the above-threshold raw pitches within
// +-10 steps vote; steps below the threshold have no pitch.
CTrack correctLikeTheKernel(const CTrack& raw)
{
    static const CPitchCorrector corrector;
    const double dThreshold = levelValueToRms(0.2);
    CTrack out = raw;
    std::vector<double> vWin;
    const int n = int(raw.size());
    for (int c = 0; c < n; ++c) {
        if (raw[size_t(c)].dStrength <= dThreshold) {
            out[size_t(c)].second = 0.0;
            continue;
        }
        vWin.clear();
        int nPos = 0;
        for (int i = std::max(0, c - 10); i <= std::min(c + 10, n - 1); ++i)
            if (raw[size_t(i)].dStrength > dThreshold) {
                if (i == c)
                    nPos = int(vWin.size());
                vWin.push_back(raw[size_t(i)].second);
            }
        corrector.correct(vWin, nPos, 20.5, 108.5, 1, out[size_t(c)].second);
    }
    return out;
}

CTrack trackAubio(const CSignal& s, const char* pszMethod)
{
    const uint_t nBuf = 1024, nHop = 220;
    aubio_pitch_t* pPitch = new_aubio_pitch(pszMethod, nBuf, nHop, RATE);
    aubio_pitch_set_unit(pPitch, "midi");
    fvec_t* pIn = new_fvec(nHop);
    fvec_t* pOut = new_fvec(1);
    CTrack track;
    for (size_t n = 0; n + nHop <= s.vSamples.size(); n += nHop) {
        for (uint_t i = 0; i < nHop; ++i)
            pIn->data[i] = s.vSamples[n + i];
        aubio_pitch_do(pPitch, pIn, pOut);
        // The window ends with the samples just given.
        track.push_back({(double(n + nHop) - nBuf * 0.5) / RATE, double(pOut->data[0]), 0.0});
    }
    del_fvec(pIn);
    del_fvec(pOut);
    del_aubio_pitch(pPitch);
    return track;
}

// ---- Scoring ----

struct CScore
{
    long nVoiced = 0, n50 = 0, n10 = 0, nOctave = 0, nNone = 0;
    void add(const CScore& o)
    {
        nVoiced += o.nVoiced;
        n50 += o.n50;
        n10 += o.n10;
        nOctave += o.nOctave;
        nNone += o.nNone;
    }
    double share(long n) const { return nVoiced ? double(n) / double(nVoiced) : 0.0; }
};

CScore score(const CSignal& s, const CTrack& track)
{
    CScore sc;
    for (const auto& step : track) {
        const double dTrue = s.truth(step.first);
        if (std::isnan(dTrue))
            continue;
        ++sc.nVoiced;
        if (step.second <= 0.0) {
            ++sc.nNone;
            continue;
        }
        const double dCents = std::fabs(step.second - dTrue) * 100.0;
        sc.n50 += dCents <= 50.0;
        sc.n10 += dCents <= 10.0;
        sc.nOctave += dCents > 600.0;
    }
    return sc;
}

const char* const METHODS[] = {"ours", "ours+corr", "aubio-yinfft", "aubio-yin"};
const int METHOD_COUNT = 4;

CTrack track(const CSignal& s, int nMethod)
{
    switch (nMethod) {
    case 0:
        return trackOurs(s);
    case 1:
        return correctLikeTheKernel(trackOurs(s));
    case 2:
        return trackAubio(s, "yinfft");
    default:
        return trackAubio(s, "yin");
    }
}

struct CSet
{
    std::string sName;
    bool bGenerated;
    std::vector<CSignal> vSignals;
    std::string sErr;
};

std::vector<CSet>& sets()
{
    static std::vector<CSet> v;
    return v;
}

std::map<std::pair<std::string, int>, CScore>& results()
{
    static std::map<std::pair<std::string, int>, CScore> m;
    return m;
}

void buildSets()
{
    sets().push_back({"vibrato", true, vibratoTones(1000.0), ""});
    sets().push_back({"vibrato 20dB", true, vibratoTones(20.0), ""});
    sets().push_back({"glide", true, glides(1000.0), ""});
    sets().push_back({"glide 20dB", true, glides(20.0), ""});
    const std::string sMidi = std::string(SORVANTA_TESTDATA_DIR) + "/midi/music21-test18-lyrics-utf8.mid";
    // The melody lies at 59 .. 69; an octave lower for a man's voice.
    for (int nProgram : {52, 53})
        for (int nTranspose : {0, -12}) {
            std::string sName = nProgram == 52 ? "choir aahs (53)" : "voice oohs (54)";
            if (nTranspose)
                sName += " -12";
            CSet set{sName, false, {}, ""};
            CSignal s = renderMelody(sMidi.c_str(), nProgram, nTranspose, set.sErr);
            if (!s.vSamples.empty())
                set.vSignals.push_back(std::move(s));
            sets().push_back(std::move(set));
        }
}

void BM_Accuracy(benchmark::State& state, size_t nSet, int nMethod)
{
    const CSet& set = sets()[nSet];
    if (set.vSignals.empty()) {
        state.SkipWithError(set.sErr.c_str());
        return;
    }
    CScore total;
    for (auto _ : state) {
        total = CScore();
        for (const CSignal& s : set.vSignals)
            total.add(score(s, track(s, nMethod)));
    }
    results()[{set.sName, nMethod}] = total;
    state.counters["within50"] = total.share(total.n50);
    state.counters["within10"] = total.share(total.n10);
    state.counters["octave"] = total.share(total.nOctave);
    state.counters["nopitch"] = total.share(total.nNone);
    state.counters["steps"] = double(total.nVoiced);
}

void printSummary()
{
    std::printf("\n%-20s %-13s %8s %8s %8s %8s %7s\n", "signals", "method", "<=50c", "<=10c", "octave", "none",
                "steps");
    for (int nGroup = 0; nGroup < 2; ++nGroup) {
        const bool bGenerated = nGroup == 0;
        for (int m = 0; m < METHOD_COUNT; ++m) {
            CScore all;
            for (const CSet& set : sets()) {
                if (set.bGenerated != bGenerated || !results().count({set.sName, m}))
                    continue;
                const CScore& sc = results()[{set.sName, m}];
                all.add(sc);
                std::printf("%-20s %-13s %8.4f %8.4f %8.4f %8.4f %7ld\n", set.sName.c_str(), METHODS[m],
                            sc.share(sc.n50), sc.share(sc.n10), sc.share(sc.nOctave), sc.share(sc.nNone), sc.nVoiced);
            }
            std::printf("%-20s %-13s %8.4f %8.4f %8.4f %8.4f %7ld\n", bGenerated ? "ALL GENERATED" : "ALL RENDERED",
                        METHODS[m], all.share(all.n50), all.share(all.n10), all.share(all.nOctave),
                        all.share(all.nNone), all.nVoiced);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    buildSets();
    for (size_t n = 0; n < sets().size(); ++n)
        for (int m = 0; m < METHOD_COUNT; ++m)
            benchmark::RegisterBenchmark(("accuracy/" + sets()[n].sName + "/" + METHODS[m]).c_str(), BM_Accuracy, n, m)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}

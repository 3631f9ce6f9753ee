// The example files of both GUI languages in the module folder: each
// template imports through the kernel with its voices, tones, key and
// lyrics; each project opens with a rated take on its template's tones,
// whose stored rating is the kernel's rating of the take; and they sound:
// the MIDI files through the software synthesizer, the takes through the
// WAV export.
#include "ExampleTake.h"
#include "FluidSynthOut.h"
#include "KernelTestTools.h"
#include "RecordRating.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "SpecImport.h"
#include "TonarisFlags.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>

namespace {

QString exampleDir(const char* szLang)
{
    return QStringLiteral(SORVANTA_MODULE_DIR "/example/") + szLang;
}

struct TTemplate
{
    const char* szLang;
    const char* szFile;
    QStringList voices;
    int nTones;
    int nLow, nHigh; // range of the melody (MIDI)
    int nFifths;
    int nNum, nDenom; // time signature
    const char* szLyricsStart;
};

const std::vector<TTemplate>& templates()
{
    static const std::vector<TTemplate> v = {
        {"de",
         "Stille Nacht.mid",
         {"Melodie", "Klavier", "Bass"},
         46,
         58,
         75,
         -2,
         6,
         8,
         "Stille Nacht, heilige Nacht! Alles schläft, einsam wacht"},
        {"en",
         "Silent Night.mid",
         {"Melody", "Piano", "Bass"},
         46,
         58,
         75,
         -2,
         6,
         8,
         "Silent night, holy night, All is calm, all is bright"},
        {"de",
         "Ode an die Freude.mirx",
         {"Melodie", "Begleitung"},
         62,
         57,
         69,
         2,
         4,
         4,
         "Freude, schöner Götterfunken, Tochter aus Elysium,"},
        {"en",
         "Ode to Joy.mirx",
         {"Melody", "Accompaniment"},
         62,
         57,
         69,
         2,
         4,
         4,
         "Joyful, joyful, we adore thee, God of glory, Lord of love;"},
        {"de",
         "Haenschen klein.mir",
         {"Melodie", "Klavier"},
         49,
         65,
         72,
         -1,
         4,
         4,
         "Hänschen klein ging allein in die weite Welt hinein."},
        {"en",
         "Lightly Row.mir",
         {"Melody", "Piano"},
         49,
         65,
         72,
         -1,
         4,
         4,
         "Lightly row, lightly row, o'er the glassy waves we go;"},
    };
    return v;
}

struct TProject
{
    const char* szLang;
    const char* szFile;
    const char* szTemplate; // the template that was sung
    unsigned nSeed;         // the singer's mistakes (scripts/make-examples.sh)
};

const std::vector<TProject>& projects()
{
    static const std::vector<TProject> v = {
        {"de", "Stille Nacht (gesungen).sorvt", "Stille Nacht.mid", 2},
        {"en", "Silent Night (sung).sorvt", "Silent Night.mid", 1},
    };
    return v;
}

// The lyrics of the template as one text: "-" joins syllables, "_" (held)
// is dropped, other syllables end a word.
QString lyricsText(const CSongDoc& doc)
{
    QString s;
    for (const QString& syl : doc.m_vSyllText) {
        if (syl.endsWith('-'))
            s += syl.chopped(1);
        else
            s += (syl.endsWith('_') ? syl.chopped(1) : syl) + ' ';
    }
    return s;
}

double rms(const float* p, size_t n)
{
    double d = 0.0;
    for (size_t i = 0; i < n; ++i)
        d += double(p[i]) * p[i];
    return n ? std::sqrt(d / double(n)) : 0.0;
}

// The 16-bit samples of a mono WAV file, scaled to -1..1; empty when the
// file is not one.
std::vector<float> readWav16Mono(const QString& sPath, int& nRate)
{
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return {};
    std::vector<float> v;
    int nChannels = 0, nBits = 0;
    for (int p = 12; p + 8 <= b.size();) {
        const QByteArray id = b.mid(p, 4);
        const int n = int(qFromLittleEndian<quint32>(b.constData() + p + 4));
        if (n < 0 || p + 8 + n > b.size())
            break;
        const char* d = b.constData() + p + 8;
        if (id == "fmt " && n >= 16) {
            nChannels = qFromLittleEndian<quint16>(d + 2);
            nRate = int(qFromLittleEndian<quint32>(d + 4));
            nBits = qFromLittleEndian<quint16>(d + 14);
        } else if (id == "data" && nChannels == 1 && nBits == 16) {
            for (int i = 0; i + 1 < n; i += 2)
                v.push_back(float(qFromLittleEndian<qint16>(d + i)) / 32768.0f);
        }
        p += 8 + n + (n & 1);
    }
    return v;
}

// The MIDI file played by FluidSynth's own file player on the General MIDI
// soundfont, offline, mono at nRate Hz, until the player ends (at most
// dMaxSecs).
std::vector<float> renderMidiFile(const QString& sPath, int nRate, double dMaxSecs)
{
    std::vector<float> out;
    fluid_settings_t* pSett = new_fluid_settings();
    fluid_settings_setnum(pSett, "synth.sample-rate", nRate);
    fluid_synth_t* pSynth = new_fluid_synth(pSett);
    fluid_player_t* pPlayer = nullptr;
    if (pSynth && fluid_synth_sfload(pSynth, QFile::encodeName(CFluidSynthOut::getDefSoundFontPath()), 1) >= 0) {
        pPlayer = new_fluid_player(pSynth);
        if (fluid_player_add(pPlayer, QFile::encodeName(sPath)) == FLUID_OK && fluid_player_play(pPlayer) == FLUID_OK) {
            const int nBlock = 512;
            std::vector<float> vL(nBlock), vR(nBlock);
            while (fluid_player_get_status(pPlayer) == FLUID_PLAYER_PLAYING && out.size() < dMaxSecs * nRate) {
                fluid_synth_write_float(pSynth, nBlock, vL.data(), 0, 1, vR.data(), 0, 1);
                for (int i = 0; i < nBlock; ++i)
                    out.push_back(0.5f * (vL[size_t(i)] + vR[size_t(i)]));
            }
        }
    }
    if (pPlayer)
        delete_fluid_player(pPlayer);
    if (pSynth)
        delete_fluid_synth(pSynth);
    delete_fluid_settings(pSett);
    return out;
}

} // namespace

TEST(Examples, EachLanguageHoldsExactlyTheTestedFiles)
{
    for (const char* szLang : {"de", "en"}) {
        QSet<QString> expected;
        for (const TTemplate& t : templates())
            if (QString(t.szLang) == szLang)
                expected << t.szFile;
        for (const TProject& p : projects())
            if (QString(p.szLang) == szLang)
                expected << p.szFile;
        const QStringList found = QDir(exampleDir(szLang)).entryList(QDir::Files);
        EXPECT_EQ(QSet<QString>(found.begin(), found.end()), expected) << szLang;
    }
}

TEST_F(KernelTest, ExampleTemplatesImportWithVoicesTonesKeyAndLyrics)
{
    for (const TTemplate& t : templates()) {
        SCOPED_TRACE(t.szFile);
        CSpecImport im(k().getTonaris());
        ASSERT_TRUE(im.doImport(exampleDir(t.szLang) + "/" + t.szFile, 1, CTonarisFlags()))
            << qPrintable(im.getLastError());
        std::vector<QString> vNames;
        std::vector<int> vDepths;
        im.getVoices(vNames, vDepths);
        EXPECT_EQ(QStringList(vNames.begin(), vNames.end()), t.voices);
        EXPECT_EQ(im.m_key.m_nFifths, t.nFifths);
        EXPECT_FALSE(im.m_key.m_bMinor);
        EXPECT_EQ(im.m_time.m_nNum, t.nNum);
        EXPECT_EQ(im.m_time.m_nDenom, t.nDenom);
        EXPECT_EQ(vDepths[0], 1); // the melody is one line; the accompaniment has chords
        EXPECT_GE(*std::max_element(vDepths.begin() + 1, vDepths.end()), 3);

        k().fileNew();
        k().importSpec(&im, 0, 1, nullptr);
        ASSERT_EQ(doc().m_nPractMode, CSongDoc::MODE_SPEC);
        const std::vector<int>& p = doc().m_vSpTonePitch;
        EXPECT_EQ(int(p.size()), t.nTones);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(*std::min_element(p.begin(), p.end()), t.nLow);
        EXPECT_EQ(*std::max_element(p.begin(), p.end()), t.nHigh);
        // Singable: no tone below B flat 2 or above G 5, no leap above an octave.
        EXPECT_GE(t.nLow, 46);
        EXPECT_LE(t.nHigh, 79);
        for (size_t i = 1; i < p.size(); ++i)
            EXPECT_LE(std::abs(p[i] - p[i - 1]), 12) << i;
        EXPECT_TRUE(lyricsText(doc()).startsWith(QString::fromUtf8(t.szLyricsStart))) << qPrintable(lyricsText(doc()));
        // One bar of count-in before the first tone.
        EXPECT_GT(doc().m_vSpToneStart[0], 0.5);
    }
}

TEST_F(KernelTest, ExampleProjectsHoldARatedTakeOnTheirTemplatesTones)
{
    for (const TProject& pr : projects()) {
        SCOPED_TRACE(pr.szFile);
        // The tones of the template that was sung.
        CSpecImport im(k().getTonaris());
        ASSERT_TRUE(im.doImport(exampleDir(pr.szLang) + "/" + pr.szTemplate, 1, CTonarisFlags()));
        k().fileNew();
        k().importSpec(&im, 0, 1, nullptr);
        const std::vector<int> vPitch = doc().m_vSpTonePitch;
        const std::vector<double> vStart = doc().m_vSpToneStart;

        ASSERT_TRUE(k().fileOpen(exampleDir(pr.szLang) + "/" + pr.szFile, nullptr)) << qPrintable(k().getLastError());
        ASSERT_EQ(doc().m_nPractMode, CSongDoc::MODE_SPEC);
        EXPECT_EQ(doc().m_vSpTonePitch, vPitch);
        ASSERT_EQ(doc().m_vSpToneStart.size(), vStart.size());
        for (size_t i = 0; i < vStart.size(); ++i)
            EXPECT_NEAR(doc().m_vSpToneStart[i], vStart[i], 1e-9);
        CSongRecording* pRec = doc().getRec();
        ASSERT_TRUE(pRec);
        EXPECT_TRUE(pRec->hasTake());

        // The stored rating is what the kernel makes of the stored take.
        const CRecordRating stored = pRec->m_rating;
        k().calcSongSampleAll(-1, -1);
        k().calcSpToneRating(-1);
        k().adaptDocRating();
        EXPECT_NEAR(pRec->m_rating.m_dCompleteness, stored.m_dCompleteness, 1e-9);
        EXPECT_NEAR(pRec->m_rating.m_dToneRating, stored.m_dToneRating, 1e-9);
        EXPECT_NEAR(pRec->m_rating.m_dTotRating, stored.m_dTotRating, 1e-9);

        // A good but human take: nearly every tone rated and within tolerance.
        EXPECT_GE(stored.m_dCompleteness, 0.9);
        EXPECT_GT(stored.m_dToneRating, 0.02);
        EXPECT_LT(stored.m_dToneRating, 0.15);
        int nOnTone = 0;
        for (int i = 0; i < k().getNumSpToneRatings(); ++i) {
            CSpToneRating r;
            k().getSpToneRating(i, r);
            nOnTone += r.m_bRated && std::fabs(r.m_dDeviation) < 0.5;
        }
        EXPECT_GE(nOnTone, int(0.85 * double(vPitch.size())));
    }
}

// The committed projects are what the examples' tool makes today: a change
// of the synthesizer, the analysis or the rating that would make another
// take shows here (scripts/make-examples.sh then makes them anew).
TEST_F(KernelTest, ExampleProjectsAreWhatTheirToolMakes)
{
    for (const TProject& pr : projects()) {
        SCOPED_TRACE(pr.szFile);
        QString sErr;
        ASSERT_TRUE(makeExampleTake(k(), exampleDir(pr.szLang) + "/" + pr.szTemplate, pr.nSeed, sErr))
            << qPrintable(sErr);
        const CRecordRating made = doc().getRec()->m_rating;
        std::vector<CSpToneRating> vMade(size_t(k().getNumSpToneRatings()));
        for (int i = 0; i < int(vMade.size()); ++i)
            k().getSpToneRating(i, vMade[size_t(i)]);

        ASSERT_TRUE(k().fileOpen(exampleDir(pr.szLang) + "/" + pr.szFile, nullptr));
        k().calcSpToneRating(-1);
        const CRecordRating& stored = doc().getRec()->m_rating;
        EXPECT_NEAR(made.m_dCompleteness, stored.m_dCompleteness, 1e-9);
        EXPECT_NEAR(made.m_dToneRating, stored.m_dToneRating, 0.01);
        ASSERT_EQ(k().getNumSpToneRatings(), int(vMade.size()));
        for (int i = 0; i < int(vMade.size()); ++i) {
            CSpToneRating r;
            k().getSpToneRating(i, r);
            EXPECT_EQ(r.m_bRated, vMade[size_t(i)].m_bRated) << i;
            EXPECT_NEAR(r.m_dDeviation, vMade[size_t(i)].m_dDeviation, 0.05) << i;
        }
    }
}

TEST_F(KernelTest, ExampleTakesExportAsAudibleWavFiles)
{
    QTemporaryDir tmp;
    for (const TProject& pr : projects()) {
        SCOPED_TRACE(pr.szFile);
        ASSERT_TRUE(k().fileOpen(exampleDir(pr.szLang) + "/" + pr.szFile, nullptr));
        const QString sWav = tmp.filePath(QStringLiteral("take.wav"));
        ASSERT_TRUE(k().exportWav(sWav)) << qPrintable(k().getLastError());
        int nRate = 0;
        const std::vector<float> v = readWav16Mono(sWav, nRate);
        ASSERT_EQ(nRate, CSongRecording::SAMPLE_RATE);
        ASSERT_EQ(int(v.size()), doc().m_nNumRecordSamples[CSongDoc::MODE_SPEC]);
        // Silent before the first tone, sounding in the middle of every tone.
        const size_t nFirst = size_t(doc().m_vSpToneStart[0] * nRate);
        EXPECT_LT(rms(v.data(), nFirst), 1e-3);
        int nSounding = 0;
        for (size_t t = 0; t < doc().m_vSpTonePitch.size(); ++t) {
            const double dMid = 0.5 * (doc().m_vSpToneStart[t] + doc().m_vSpToneEnd[t]);
            const size_t i = size_t(dMid * nRate) - 1000;
            nSounding += rms(v.data() + i, 2000) > 0.02;
        }
        EXPECT_EQ(nSounding, int(doc().m_vSpTonePitch.size()));
    }
}

TEST(Examples, MidiTemplatesSoundThroughTheSynthesizer)
{
    const int nRate = 22050;
    for (const TTemplate& t : templates()) {
        if (!QString(t.szFile).endsWith(QLatin1String(".mid")))
            continue;
        SCOPED_TRACE(t.szFile);
        const std::vector<float> v = renderMidiFile(exampleDir(t.szLang) + "/" + t.szFile, nRate, 120.0);
        // 24 bars of 6/8 at 66 dotted quarters a minute: 43.6 s.
        ASSERT_GT(v.size(), size_t(43.0 * nRate));
        ASSERT_LT(v.size(), size_t(50.0 * nRate));
        // Every second of the song sounds.
        for (size_t i = 0; i + nRate <= size_t(43.0 * nRate); i += size_t(nRate))
            EXPECT_GT(rms(v.data() + i, size_t(nRate)), 0.005) << "second " << i / nRate;
    }
}

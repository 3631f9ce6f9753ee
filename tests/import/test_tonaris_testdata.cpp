// Every MusicXML score of the shared test data, plain and compressed, loads
// through our score library and imports as a template: one voice per score
// voice that sounds, and the notation of each voice lines up with its notes.

#include "TonarisTestTools.h"

#include "SpecImport.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <cmath>
#include <set>

namespace {

QStringList testScores()
{
    QStringList v;
    QDirIterator it(QStringLiteral(SORVANTA_TESTDATA_DIR "/musicxml"),
                    {QStringLiteral("*.xml"), QStringLiteral("*.musicxml"), QStringLiteral("*.mxl")}, QDir::Files);
    while (it.hasNext())
        v << it.next();
    v.sort();
    return v;
}

// A time in whole notes on the library's grid of 1/1536.
long long units(double dWhole)
{
    return std::llround(dWhole * 1536.0);
}

// Times at which the notation's chords with notes start; those tied from the
// chord before are listed apart.
void chordOnsets(const std::vector<CMusicChord>& chords, rational start, std::set<long long>& struck,
                 std::set<long long>& tiedOn)
{
    rational pos = start;
    for (const CMusicChord& c : chords) {
        if (!c.isRest())
            ((c.m_nFlags & CMusicChord::FLAG_TIE_PREV) ? tiedOn : struck).insert(units(pos.getD()));
        pos += c.getRhythmDur(true);
    }
}

} // namespace

TEST(TonarisTestData, EveryScoreImportsWithNotationAlongItsNotes)
{
    const QStringList scores = testScores();
    ASSERT_GE(scores.size(), 17);
    CTonaris tonaris;
    CTonaris* pTonaris = &tonaris;
    ASSERT_TRUE(pTonaris->init(moduleDir()));
    QTemporaryDir dir;
    CTonarisFlags flags;
    flags.m_bOrnaments = false; // ornaments add notes that the notation does not show

    for (const QString& sScore : scores) {
        const QFileInfo info(sScore);
        SCOPED_TRACE(qPrintable(info.fileName()));
        const QString sCopy =
            dir.filePath(info.completeBaseName() +
                         (info.suffix() == QLatin1String("mxl") ? QStringLiteral(".mirx") : QStringLiteral(".mir")));
        ASSERT_TRUE(QFile::copy(sScore, sCopy));
        CSpecImport imp(pTonaris);
        if (info.fileName().startsWith(QLatin1String("02a-Rests"))) {
            // Rests alone: no voice to sing.
            EXPECT_FALSE(imp.doImport(sCopy, 1, flags));
            EXPECT_EQ(imp.getLastError(), QStringLiteral("Fehler: Die Datei enthält keine einzige Stimme."));
            continue;
        }
        ASSERT_TRUE(imp.doImport(sCopy, 1, flags)) << qPrintable(imp.getLastError());

        // One template voice per score voice (the MIDI reader takes 16 at most).
        ASSERT_TRUE(pTonaris->loadMirFile(sCopy));
        std::vector<int> vStaffs, vVoices;
        pTonaris->getVoices(vStaffs, vVoices, nullptr, nullptr);
        ASSERT_EQ(imp.m_vVoiceNames.size(), std::min<size_t>(vStaffs.size(), 16));

        size_t nNotes = 0;
        for (size_t i = 0; i < imp.m_vVoiceNames.size(); ++i) {
            SCOPED_TRACE(i);
            nNotes += onsetsOf(imp.m_vSampleMaps[i]).size();
            EXPECT_GT(imp.m_vMirStaffs[i], 0);
            EXPECT_GT(imp.m_vMirVoices[i], 0);
            std::vector<CMusicChord> chords;
            pTonaris->buildCompleteVoiceScore(imp.m_vMirStaffs[i], imp.m_vMirVoices[i], imp.m_time, rational(0, 1),
                                              chords, nullptr, nullptr, nullptr, nullptr);
            std::set<long long> struck, tiedOn, notes;
            chordOnsets(chords, imp.m_countInOffset, struck, tiedOn);
            for (const auto& o : onsetsOf(imp.m_vSampleMaps[i]))
                notes.insert(units(o.first));
            // Every struck chord sounds, and every note starts where a chord does.
            for (long long t : struck)
                EXPECT_TRUE(notes.count(t)) << "chord without a note at " << t / 1536.0;
            for (long long t : notes)
                EXPECT_TRUE(struck.count(t) || tiedOn.count(t)) << "note without a chord at " << t / 1536.0;
        }
        EXPECT_GT(nNotes, 0u);
    }
}

// The shared document of the body tests and the comparison of two documents.

#include "test_songdoc_tools.h"

#include "MusicClef.h"

#include <cmath>

namespace songdoctest {

// Spells out the byte layout of a document body field by field, so the order of the statements is
// the format and moving one changes the bytes. The sub-objects still write themselves through
// serialize(). nVersion is both stored and used to pick the optional fields: version 3 adds
// m_noteSett, version 4 the two chord tone fields, version 5 m_bExPassed. A call with 2 writes
// none of these.
QByteArray writeBodyByHand(CSongDoc& d, int nVersion, int nClavs)
{
    // Declared before the stream and the archive, which write into it, so it is destroyed after
    // them.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    CArchive ar(&stream, true, true);
    serInt32O(ar, nVersion);
    // The sizes of both modes come before the first recording, interleaved as duration, song
    // samples and record samples for mode 0, then the same for mode 1.
    for (int m = 0; m < 2; ++m) {
        serDouble(ar, d.m_dDocDur[m]);
        serInt32O(ar, d.m_nNumSongSamples[m]);
        serInt32O(ar, d.m_nNumRecordSamples[m]);
    }
    for (int m = 0; m < 2; ++m) {
        // The count goes ahead of the recordings, so an empty list still leaves a 0 in the bytes.
        serInt32O(ar, int(d.m_vvRecs[size_t(m)].size()));
        for (const std::unique_ptr<CSongRecording>& pRec : d.m_vvRecs[size_t(m)])
            pRec->serialize(ar);
    }
    serDouble(ar, d.m_dStdPitchFrq);
    serBool8O(ar, d.m_bScoreFile);
    serStringO(ar, d.m_sScoreSuffix);
    serializeVecBYTE(ar, d.m_vScoreFile);
    d.m_key.serialize(ar);
    serBool8O(ar, d.m_bUpBeat);
    serInt32O(ar, d.m_countInOffset.getP());
    serInt32O(ar, d.m_countInOffset.getQ());
    d.m_importFlags.serialize(ar);
    d.m_tempoMap.serialize(ar);
    serDouble(ar, d.m_dSpecTempo);
    serializeVecString(ar, d.m_vVoiceNames);
    serializeVecInt32(ar, d.m_vVoiceChannel);
    serializeVecSer(ar, d.m_vVoiceMaps);
    serializeVecSer(ar, d.m_vVoiceLyrics);
    // Up to version 3 the lyrics are followed directly by m_vVoiceInstr.
    if (nVersion > 3)
        serializeVecInt32(ar, d.m_vVoiceChordDepth);
    // The order inside the braces is the order in the bytes. Pointers are used because the
    // elements of an initializer list are const copies, while the helper can work on the
    // document's own vectors this way.
    for (std::vector<int>* pv :
         {&d.m_vVoiceInstr, &d.m_vVoiceStaff, &d.m_vVoiceStaffVoice, &d.m_vVoiceScoreTransp, &d.m_vVoiceTransp})
        serializeVecInt32(ar, *pv);
    serBool8O(ar, d.m_bHasLyrics);
    serializeVecDouble(ar, d.m_vSpToneStart);
    serializeVecDouble(ar, d.m_vSpToneEnd);
    for (std::vector<int>* pv :
         {&d.m_vSpTonePitch, &d.m_vSpToneChordFirst, &d.m_vSpToneChordLast, &d.m_vSpToneSyllable})
        serializeVecInt32(ar, *pv);
    serializeVecSer(ar, d.m_vSpToneScoreSett);
    serializeVecSer(ar, d.m_vSpChords);
    serializeVecShort16(ar, d.m_vSpChordAccid);
    serializeVecInt32(ar, d.m_vSpChordTone);
    serializeVecDouble(ar, d.m_vSpChordStart);
    serDouble(ar, d.m_dSpChordsDur);
    serializeVecDouble(ar, d.m_vSyllStart);
    serializeVecDouble(ar, d.m_vSyllEnd);
    serializeVecString(ar, d.m_vSyllText);
    serializeVecInt32(ar, d.m_vSyllToneFirst);
    serializeVecInt32(ar, d.m_vSyllToneLast);
    serInt32O(ar, d.m_nPractMode);
    // The current recording of both modes is stored here, far behind the lists it points into.
    serInt32O(ar, d.m_nCurrRec[0]);
    serInt32O(ar, d.m_nCurrRec[1]);
    serBool8O(ar, d.m_bSpecLoaded);
    serInt32O(ar, d.m_nPractVoice);
    if (nVersion > 3)
        serInt32O(ar, d.m_nPractChordTone);
    // Grouped by kind: both cursors, then both starts. The area limits further down are grouped by
    // mode instead, start and end of mode 0 before those of mode 1.
    for (double x : {d.m_dPlayCursor[0], d.m_dPlayCursor[1], d.m_dPlayStart[0], d.m_dPlayStart[1]})
        serDouble(ar, x);
    serializeVecInt32(ar, d.m_vClavMarkPitches);
    for (double x : {d.m_dAreaStart[0], d.m_dAreaEnd[0], d.m_dAreaStart[1], d.m_dAreaEnd[1]})
        serDouble(ar, x);
    d.m_guiValues.serialize(ar);
    d.m_recogSett.serialize(ar);
    // The rating settings are written as three integers, a fixed 1 and then the tolerance of each
    // mode, while the neighbouring settings go through their own serialize().
    serInt32O(ar, 1);
    serInt32O(ar, d.m_ratingSett.m_nTolCent[0]);
    serInt32O(ar, d.m_ratingSett.m_nTolCent[1]);
    d.m_displaySett[0].serialize(ar);
    d.m_displaySett[1].serialize(ar);
    d.m_soundSett.serialize(ar);
    // This gate opens one version earlier than the one for the chord tone fields, so version 3 has
    // note settings but no chord depth.
    if (nVersion >= 3)
        d.m_noteSett.serialize(ar);
    // nClavs is both the stored count and the number of entries that follow. It must not exceed
    // the size of m_clavSett; 0 writes the count alone.
    serInt32O(ar, nClavs);
    for (int i = 0; i < nClavs; ++i)
        d.m_clavSett[i].serialize(ar);
    if (nVersion > 4)
        serBool8O(ar, d.m_bExPassed);
    return bytes;
}

namespace {

// Fills a recording with values computed from the index and nSeed alone, so every run gives the
// same data and different seeds give different recordings. The song samples must already exist,
// because the loop runs over the present size and adds none.
void fillRecording(CSongRecording& rec, int nSeed)
{
    for (size_t i = 0; i < rec.m_vSongSamples.size(); ++i) {
        CSongSample& s = rec.m_vSongSamples[i];
        // The seed shifts the index: sample 4 with seed 3 gives x = 7 and so a level of 0.007.
        const double x = double(i) + nSeed;
        s.m_fLevel = float(0.001 * x);
        s.m_fStrength = float(0.5 + 0.25 * std::sin(x));
        s.m_fPitch = float(62.0 + std::sin(0.1 * x));
        // Samples 0, 3, 6 and so on get three amplitudes, the others keep the vector they came
        // with. Sample 9 with seed 3 gets 0.87, 0.4 and 0.2, since 9 % 7 is 2.
        if (i % 3 == 0)
            s.m_vOtAmpl = {float(0.9 - 0.01 * nSeed), 0.4f, float(0.1 * (i % 7))};
        // The periods 5, 2 and 4 mix the flags: sample 1 is interpolated and valid, sample 11
        // interpolated and invalid. An invalid sample has an odd index, so it is never above the
        // threshold as well.
        s.m_bInterpolated = i % 5 == 1;
        s.m_bAboveThr = i % 2 == 0;
        s.m_bValid = i % 4 != 3;
        s.m_fCorrPitch = s.m_fPitch + 0.01f;
        // The two discrete pitches run with periods 3 and 2, so they differ for some samples:
        // sample 2 gets 64 and 62.
        s.m_nDiscrPitch = short(62 + int(i % 3));
        s.m_nCurrDiscrPitch = short(62 + int(i % 2));
        // NaN is unequal to itself, so a plain float comparison of this field would call two
        // identical samples different. The vector comparison in expectEqualRecordings() therefore
        // depends on how the sample's operator== treats it.
        s.m_fSmPitch = i % 11 == 0 ? std::nanf("") : s.m_fPitch - 0.02f;
    }
    // The audio has to grow before the loop, which overwrites existing elements only. It sets
    // indices 1000 to 1199, and the size check ends it early if the pool is shorter.
    rec.growAudio(1200);
    std::vector<float>& audio = rec.m_pWavePool->m_vValues;
    for (size_t i = 1000; i < 1200 && i < audio.size(); ++i)
        audio[i] = float(0.5 * std::sin(0.05 * double(i) + nSeed));
}

void expectEqualMaps(const CMidiSampleMap& a, const CMidiSampleMap& b)
{
    // Keeps the loop from indexing past the shorter map. A fatal assertion leaves only this
    // function, so expectEqualDocs() still goes on to the next voice.
    ASSERT_EQ(a.getNumEntries(), b.getNumEntries());
    for (int i = 0; i < a.getNumEntries(); ++i) {
        EXPECT_EQ(a.getEntryRhythmT(i), b.getEntryRhythmT(i));
        EXPECT_TRUE(a.getEntrySample(i) == b.getEntrySample(i)) << "entry " << i;
    }
}

// Looks at value, flags, explicit duration and the step and alteration of the notes; a difference
// in any other member would pass unnoticed.
void expectEqualChords(const std::vector<CMusicChord>& a, const std::vector<CMusicChord>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].m_nValue, b[i].m_nValue) << i;
        EXPECT_EQ(a[i].m_nFlags, b[i].m_nFlags) << i;
        EXPECT_EQ(a[i].m_explicitDur, b[i].m_explicitDur) << i;
        // A different number of notes ends the whole comparison here, so later chords are not
        // reported.
        ASSERT_EQ(a[i].m_notes.size(), b[i].m_notes.size()) << i;
        for (size_t j = 0; j < a[i].m_notes.size(); ++j) {
            EXPECT_EQ(a[i].m_notes[j].m_nStep, b[i].m_notes[j].m_nStep);
            EXPECT_EQ(a[i].m_notes[j].m_nAlter, b[i].m_notes[j].m_nAlter);
        }
    }
}

void expectEqualRecordings(const CSongRecording& a, const CSongRecording& b)
{
    EXPECT_EQ(a.m_sName, b.m_sName);
    EXPECT_TRUE(a.m_vSongSamples == b.m_vSongSamples);
    EXPECT_EQ(a.m_pWavePool->getRate(), b.m_pWavePool->getRate());
    EXPECT_EQ(a.getAudioLength(), b.getAudioLength());
    // Both sides pass through as16Bit() first, so differences that this conversion drops do not
    // count. The other fields must match exactly.
    EXPECT_TRUE(as16Bit(wholeAudio(a)) == as16Bit(wholeAudio(b)));
    EXPECT_EQ(a.getOctShift(), b.getOctShift());
    EXPECT_EQ(a.m_bOctAuto, b.m_bOctAuto);
    EXPECT_EQ(a.m_rating.m_dCompleteness, b.m_rating.m_dCompleteness);
    EXPECT_EQ(a.m_rating.m_dToneRating, b.m_rating.m_dToneRating);
    EXPECT_EQ(a.m_rating.m_dTotRating, b.m_rating.m_dTotRating);
}

} // namespace

// Fills the document in order of dependence: voices first, then the tones, chords and syllables
// built from them, then recordings and settings. Whatever is not set here keeps its value from
// newDoc().
void fillDocument(CSongDoc& doc)
{
    doc.newDoc(nullptr, nullptr);
    doc.setDocDuration(0, 0.2);
    doc.setDocDuration(1, 3.0);

    // Template: two voices at 1 s per whole note after a count-in of 3/4.
    doc.m_tempoMap.setFromRhythmT({0.0, 1.75}, {1.0, 0.5});
    doc.m_key = CMusicKey(2, false);
    doc.m_bUpBeat = true;
    doc.m_countInOffset = rational(3, 4);
    doc.m_importFlags.m_bRepeats = false;
    doc.m_importFlags.m_bOrnaments = false;
    doc.m_dSpecTempo = 0.9;
    doc.m_dStdPitchFrq = 442.5;
    doc.m_vVoiceNames = {"Sopran", "Alt"};
    doc.m_vVoiceChannel = {0, 3};
    // The first voice has four spans without gaps, with 74 twice in a row; the second has 66 and
    // 69 on the same span, which fits the chord depths 1 and 2 below. Both begin at 0.75, the
    // count-in offset.
    doc.m_vVoiceMaps = {buildMap({{0.75, 1.0, 74, 1}, {1.0, 1.25, 74, 2}, {1.25, 1.75, 78, 3}, {1.75, 2.5, 76, 4}}),
                        buildMap({{0.75, 1.75, 66, 1}, {0.75, 1.75, 69, 2}, {1.75, 2.5, 67, 3}})};
    // Three syllables for four notes: they sit at the starts of the first, second and fourth, so
    // the note at 1.25 has none of its own.
    CMidiLyricTab lyrics;
    lyrics.append(0.75, "Hal-");
    lyrics.append(1.0, "lo_");
    lyrics.append(1.75, "Welt");
    // The second voice gets an empty table, because the m_vVoice vectors run in parallel with one
    // element per voice.
    doc.m_vVoiceLyrics = {lyrics, CMidiLyricTab()};
    doc.m_vVoiceChordDepth = {1, 2};
    doc.m_vVoiceInstr = {0, 73};
    doc.m_vVoiceStaff = {0, 1};
    doc.m_vVoiceStaffVoice = {0, 1};
    doc.m_vVoiceScoreTransp = {0, -2};
    doc.m_vVoiceTransp = {1, 1};
    doc.m_bHasLyrics = true;
    doc.m_bSpecLoaded = true;
    doc.m_nPractMode = 1;

    doc.m_nPractVoice = 0;
    doc.m_nPractChordTone = -1;
    // The arguments repeat m_nPractVoice and m_nPractChordTone; change them together, or the
    // stored selection no longer matches the tones.
    doc.setSpTonesFromMidiVoice(0, -1);
    // Valid only after the tones have been set, as indices 1 and 2 must exist.
    doc.m_vSpToneScoreSett[1].m_nSpelling = 1;
    doc.m_vSpToneScoreSett[2].m_quant.m_nRaster = 8;
    CMusicClef clef;
    doc.buildSpChords(&clef);
    // Copied after the call that received the clef by pointer, so the settings hold the clef as
    // buildSpChords() left it.
    doc.m_noteSett.m_clef = clef;
    doc.buildSpLyrics();
    // Kept as a score-based template (the notation above stays as stored).
    doc.m_bScoreFile = true;
    doc.m_sScoreSuffix = "mirx";
    // Contains a zero byte before the end, so code that treated the data as a zero-terminated
    // string would lose the last byte.
    doc.m_vScoreFile = {0x50, 0x4B, 0x03, 0x04, 0x00, 0xFF};

    // Recordings: two of free practice, the second current, one of the template.
    doc.m_vvRecs[0].clear();
    doc.m_vvRecs[0].push_back(doc.createRecording("Erster Versuch", 0));
    doc.m_vvRecs[0].push_back(doc.createRecording("Zweiter Versuch", 0));
    doc.m_nCurrRec[0] = 1;
    fillRecording(*doc.m_vvRecs[0][0], 1);
    fillRecording(*doc.m_vvRecs[0][1], 2);
    // Replaces the first recording of mode 1 instead of appending, so newDoc() must have left one
    // slot there. The unique_ptr frees the old recording.
    doc.m_vvRecs[1][0] = doc.createRecording(QString(), 1);
    CSongRecording& spec = *doc.m_vvRecs[1][0];
    fillRecording(spec, 3);
    spec.setOctShift(-1);
    spec.m_rating.m_dCompleteness = 0.5;
    spec.m_rating.m_dToneRating = 0.2;
    // Has to follow the two partial ratings, from which the total is adapted.
    spec.m_rating.adaptTotRating();

    // Cursor and start get different values in each mode, so exchanged modes or fields show up in
    // the comparison.
    doc.m_dPlayCursor[0] = 0.125;
    doc.m_dPlayCursor[1] = 1.5;
    doc.m_dPlayStart[0] = 0.0625;
    doc.m_dPlayStart[1] = 0.75;
    doc.m_vClavMarkPitches = {60, 64, 67};
    doc.m_dAreaStart[1] = 0.75;
    doc.m_dAreaEnd[1] = 2.25;

    doc.m_guiValues.m_dXScroll[1] = 0.5;
    doc.m_guiValues.m_dYZoom[0] = 12.0;
    doc.m_guiValues.m_bDisplayExpanded[3] = true;
    doc.m_guiValues.m_bSoundExpanded[1] = true;
    doc.m_guiValues.m_bOtExpanded = true;
    doc.m_guiValues.m_nOtAxis = 1;
    doc.m_guiValues.m_dOtXZoom[1] = 12.5;
    doc.m_recogSett.m_nRecogPitchLow = 40;
    doc.m_recogSett.m_dSmoothWin = 0.1;
    doc.m_recogSett.m_bSoftTol = false;
    doc.m_ratingSett.m_nTolCent[0] = 30;
    doc.m_ratingSett.m_nTolCent[1] = 80;
    doc.m_displaySett[0].score = false;
    doc.m_displaySett[0].songCurveSmooth = 2;
    doc.m_displaySett[1].lyricsVoice = 1;
    doc.m_displaySett[1].lyricsColAccent = true;
    // Must come before the indexed writes below, which need an element for each of the two voices.
    doc.m_soundSett.initAccVecs(2);
    doc.m_soundSett.m_vAccVoiceOn[1] = 0;
    doc.m_soundSett.m_vAccVoiceVol[0] = 90;
    doc.m_soundSett.m_vAccVoiceInstrOwn[1] = 1;
    doc.m_soundSett.m_vAccVoiceInstr[1] = 41;
    doc.m_soundSett.m_nMetrIntervalQ = 8;
    doc.m_soundSett.m_metrConfig.m_nKey[1][1] = 42;
    doc.m_soundSett.m_dTempo[1] = 0.8;
    doc.m_soundSett.m_bLoop = false;
    doc.m_soundSett.m_nPunchPreBeats = 3;
    // The members are set one by one, so the clef stored earlier stays in place.
    doc.m_noteSett.m_time = CMusicTime(3, 4);
    doc.m_noteSett.m_timeOffset = {1, 4};
    doc.m_noteSett.m_key = CMusicKey(2, false);
    doc.m_noteSett.m_alter.setMinor();
    doc.m_noteSett.m_nTransp = -3;
    doc.m_noteSett.m_quant.m_nRaster = 8;
    doc.m_noteSett.m_bRealtimeNote = false;
    doc.m_clavSett[0].m_nInstr = 73;
    doc.m_clavSett[0].m_nAltInstr = 40;
    doc.m_clavSett[1].m_nInstr = 40;
    doc.m_clavSett[1].m_nAltInstr = 40;
    doc.m_clavSett[1].m_bCMarker = false;
    doc.m_bExPassed = true;
    // Called last, when tones, durations and tempo map are final. expectEqualDocs() compares
    // m_vSongSampleSpTone, which writeBodyByHand() does not write, so a document read from those
    // bytes has to work it out again.
    doc.updateSongSampleSpToneTable();
}

// Compares two documents member by member, doubles exactly and without tolerance. Most checks let
// the run continue, but a size mismatch in one of the asserted vectors ends the function and
// leaves the rest unchecked.
void expectEqualDocs(const CSongDoc& a, const CSongDoc& b)
{
    for (int m = 0; m < 2; ++m) {
        // Adds the mode to each failure message in this pass, including those from
        // expectEqualRecordings().
        SCOPED_TRACE(m);
        EXPECT_EQ(a.m_dDocDur[m], b.m_dDocDur[m]);
        EXPECT_EQ(a.m_nNumSongSamples[m], b.m_nNumSongSamples[m]);
        EXPECT_EQ(a.m_nNumRecordSamples[m], b.m_nNumRecordSamples[m]);
        ASSERT_EQ(a.m_vvRecs[size_t(m)].size(), b.m_vvRecs[size_t(m)].size());
        for (size_t i = 0; i < a.m_vvRecs[size_t(m)].size(); ++i)
            expectEqualRecordings(*a.m_vvRecs[size_t(m)][i], *b.m_vvRecs[size_t(m)][i]);
        EXPECT_EQ(a.m_nCurrRec[m], b.m_nCurrRec[m]);
        EXPECT_EQ(a.m_dPlayCursor[m], b.m_dPlayCursor[m]);
        EXPECT_EQ(a.m_dPlayStart[m], b.m_dPlayStart[m]);
        EXPECT_EQ(a.m_dAreaStart[m], b.m_dAreaStart[m]);
        EXPECT_EQ(a.m_dAreaEnd[m], b.m_dAreaEnd[m]);
        // A failure of this form reports only that the objects differ, not which member does.
        EXPECT_TRUE(a.m_displaySett[m] == b.m_displaySett[m]);
        EXPECT_TRUE(a.m_clavSett[m] == b.m_clavSett[m]);
    }
    EXPECT_EQ(a.m_dStdPitchFrq, b.m_dStdPitchFrq);
    EXPECT_EQ(a.m_bScoreFile, b.m_bScoreFile);
    EXPECT_EQ(a.m_sScoreSuffix, b.m_sScoreSuffix);
    EXPECT_EQ(a.m_vScoreFile, b.m_vScoreFile);
    EXPECT_TRUE(a.m_key == b.m_key);
    EXPECT_EQ(a.m_bUpBeat, b.m_bUpBeat);
    EXPECT_EQ(a.m_countInOffset, b.m_countInOffset);
    EXPECT_TRUE(a.m_importFlags == b.m_importFlags);
    EXPECT_TRUE(a.m_tempoMap == b.m_tempoMap);
    EXPECT_EQ(a.m_dSpecTempo, b.m_dSpecTempo);

    EXPECT_EQ(a.m_vVoiceNames, b.m_vVoiceNames);
    EXPECT_EQ(a.m_vVoiceChannel, b.m_vVoiceChannel);
    ASSERT_EQ(a.m_vVoiceMaps.size(), b.m_vVoiceMaps.size());
    for (size_t v = 0; v < a.m_vVoiceMaps.size(); ++v)
        expectEqualMaps(a.m_vVoiceMaps[v], b.m_vVoiceMaps[v]);
    ASSERT_EQ(a.m_vVoiceLyrics.size(), b.m_vVoiceLyrics.size());
    for (size_t v = 0; v < a.m_vVoiceLyrics.size(); ++v) {
        EXPECT_EQ(a.m_vVoiceLyrics[v].m_vRhythmT, b.m_vVoiceLyrics[v].m_vRhythmT);
        EXPECT_EQ(a.m_vVoiceLyrics[v].m_vSyllables, b.m_vVoiceLyrics[v].m_vSyllables);
    }
    EXPECT_EQ(a.m_vVoiceChordDepth, b.m_vVoiceChordDepth);
    EXPECT_EQ(a.m_vVoiceInstr, b.m_vVoiceInstr);
    EXPECT_EQ(a.m_vVoiceStaff, b.m_vVoiceStaff);
    EXPECT_EQ(a.m_vVoiceStaffVoice, b.m_vVoiceStaffVoice);
    EXPECT_EQ(a.m_vVoiceScoreTransp, b.m_vVoiceScoreTransp);
    EXPECT_EQ(a.m_vVoiceTransp, b.m_vVoiceTransp);
    EXPECT_EQ(a.m_bHasLyrics, b.m_bHasLyrics);

    EXPECT_EQ(a.m_vSpToneStart, b.m_vSpToneStart);
    EXPECT_EQ(a.m_vSpToneEnd, b.m_vSpToneEnd);
    EXPECT_EQ(a.m_vSpTonePitch, b.m_vSpTonePitch);
    EXPECT_EQ(a.m_vSpToneChordFirst, b.m_vSpToneChordFirst);
    EXPECT_EQ(a.m_vSpToneChordLast, b.m_vSpToneChordLast);
    EXPECT_EQ(a.m_vSpToneSyllable, b.m_vSpToneSyllable);
    ASSERT_EQ(a.m_vSpToneScoreSett.size(), b.m_vSpToneScoreSett.size());
    for (size_t k = 0; k < a.m_vSpToneScoreSett.size(); ++k) {
        EXPECT_TRUE(a.m_vSpToneScoreSett[k].m_quant == b.m_vSpToneScoreSett[k].m_quant);
        EXPECT_EQ(a.m_vSpToneScoreSett[k].m_nSpelling, b.m_vSpToneScoreSett[k].m_nSpelling);
    }
    expectEqualChords(a.m_vSpChords, b.m_vSpChords);
    EXPECT_EQ(a.m_vSpChordAccid, b.m_vSpChordAccid);
    EXPECT_EQ(a.m_vSpChordTone, b.m_vSpChordTone);
    EXPECT_EQ(a.m_vSpChordStart, b.m_vSpChordStart);
    EXPECT_EQ(a.m_dSpChordsDur, b.m_dSpChordsDur);
    EXPECT_EQ(a.m_vSyllStart, b.m_vSyllStart);
    EXPECT_EQ(a.m_vSyllEnd, b.m_vSyllEnd);
    EXPECT_EQ(a.m_vSyllText, b.m_vSyllText);
    EXPECT_EQ(a.m_vSyllToneFirst, b.m_vSyllToneFirst);
    EXPECT_EQ(a.m_vSyllToneLast, b.m_vSyllToneLast);

    EXPECT_EQ(a.m_nPractMode, b.m_nPractMode);
    EXPECT_EQ(a.m_bSpecLoaded, b.m_bSpecLoaded);
    EXPECT_EQ(a.m_nPractVoice, b.m_nPractVoice);
    EXPECT_EQ(a.m_nPractChordTone, b.m_nPractChordTone);
    EXPECT_EQ(a.m_vClavMarkPitches, b.m_vClavMarkPitches);
    EXPECT_TRUE(a.m_guiValues == b.m_guiValues);
    EXPECT_TRUE(a.m_recogSett == b.m_recogSett);
    EXPECT_TRUE(a.m_ratingSett == b.m_ratingSett);
    EXPECT_TRUE(a.m_soundSett == b.m_soundSett);
    EXPECT_TRUE(a.m_noteSett == b.m_noteSett);
    EXPECT_EQ(a.m_bExPassed, b.m_bExPassed);
    // These two vectors are not part of the bytes from writeBodyByHand(), so here the comparison
    // covers derived state as well as stored fields.
    EXPECT_EQ(a.m_vSongSampleSpTone, b.m_vSongSampleSpTone);
    EXPECT_EQ(a.m_vSongSampleInCentral, b.m_vSongSampleInCentral);
}

} // namespace songdoctest

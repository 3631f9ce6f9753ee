// The order in which our score library plays the bars of a score: repeats
// (with and without a number of passes), endings, repeats nested in endings,
// da capo, dal segno, fine and coda. Each case is a small score whose bar k
// holds one whole note of its own pitch, so the notes of the converted MIDI
// file tell the bars in the order they are played.

#include "TonarisTestTools.h"

#include <QStringList>
#include <QTemporaryDir>

namespace {

// Writes small MusicXML scores, lets the library load them and save them as MIDI, and reads back
// from the MIDI file what was played. In the first test buildScore turns short bar texts into a
// score, and playedBars runs it through the library and translates each note's key back into a bar
// number with barKey. This works only while buildScore and barKey give a bar the same pitch. The
// second test writes its score by hand and checks the sung syllables and their times instead.
const char STEPS[] = "CDEFGAB";
// Semitones above C for the letter at the same index in STEPS. buildScore writes the letter and
// barKey expects the key, so the two tables must change together.
const int STEP_SEMI[] = {0, 2, 4, 5, 7, 9, 11};

int barKey(int nBar) // MIDI key of the note of bar nBar (from 0), C3 upwards on white keys
{
    // Keys rise strictly with the bar, so no two bars share one. Bar index 8 gives 48 + 12 + 2 =
    // 62, the D4 that buildScore writes as step D, octave 3 + 8 / 7 = 4. Index 46 reaches 127, the
    // highest MIDI key, so a score can hold at most 47 bars.
    return 48 + 12 * (nBar / 7) + STEP_SEMI[nBar % 7];
}

// The ending numbers a bar belongs to ("1", "1, 2"), empty for none.
QString endingOf(const QString& sBar)
{
    // The first token with a bracket decides: "[1,2 :|" gives "1, 2", the form the number
    // attribute of an ending takes.
    for (const QString& sTok : sBar.split(' ', Qt::SkipEmptyParts))
        if (sTok.startsWith('['))
            return sTok.mid(1).replace(',', QStringLiteral(", "));
    return QString();
}

// A score from one text per bar, tokens separated by blanks:
//   |:  forward repeat     :|  backward repeat     :|3  backward repeat, times 3
//   [1  in ending 1        [1,2  in ending "1, 2"
//   S segno   C coda   F fine   DC da capo   DS dal segno   TC to coda
QByteArray buildScore(const std::vector<QString>& vBars)
{
    QByteArray xml = "<score-partwise><part-list><score-part id='P'><part-name>Sopran</part-name></score-part>"
                     "</part-list><part id='P'>";
    for (int i = 0; i < int(vBars.size()); ++i) {
        const QStringList toks = vBars[size_t(i)].split(' ', Qt::SkipEmptyParts);
        const QString sEnding = endingOf(vBars[size_t(i)]);
        // Neighbouring bars with the same numbers form one ending. In the nested case bars 2 to 5
        // all carry "[1", so the start is written at bar 2 alone and the stop at bar 5 alone.
        const bool bEndingStart = !sEnding.isEmpty() && (i == 0 || endingOf(vBars[size_t(i - 1)]) != sEnding);
        const bool bEndingStop =
            !sEnding.isEmpty() && (i + 1 == int(vBars.size()) || endingOf(vBars[size_t(i + 1)]) != sEnding);
        QString s = QStringLiteral("<measure number='%1'>").arg(i + 1);
        if (toks.contains(QStringLiteral("|:")) || bEndingStart) {
            s += "<barline location='left'>";
            // MusicXML wants the ending before the repeat inside a barline, here and at the right
            // barline.
            if (bEndingStart)
                s += QStringLiteral("<ending number='%1' type='start'/>").arg(sEnding);
            if (toks.contains(QStringLiteral("|:")))
                s += "<repeat direction='forward'/>";
            s += "</barline>";
        }
        // With one division per quarter, the duration 4 of each note fills the 4/4 bar exactly.
        // playedBars relies on this when it checks the ticks.
        if (i == 0)
            s += "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                 "</attributes>";
        // Segno and coda stand before the note because a jump lands at the start of their bar.
        // Fine, To Coda, D.C. and D.S. follow the note, so their own bar is still played before
        // they act.
        if (toks.contains(QStringLiteral("S")))
            s += "<direction><direction-type><segno/></direction-type><sound segno='s'/></direction>";
        if (toks.contains(QStringLiteral("C")))
            s += "<direction><direction-type><coda/></direction-type><sound coda='c'/></direction>";
        s += QStringLiteral("<note><pitch><step>%1</step><octave>%2</octave></pitch><duration>4</duration>"
                            "<type>whole</type></note>")
                 .arg(QChar(STEPS[i % 7]))
                 .arg(3 + i / 7);
        if (toks.contains(QStringLiteral("F")))
            s += "<direction><direction-type><words>Fine</words></direction-type><sound fine='yes'/></direction>";
        if (toks.contains(QStringLiteral("TC")))
            s += "<direction><direction-type><words>To Coda</words></direction-type><sound tocoda='c'/></direction>";
        if (toks.contains(QStringLiteral("DC")))
            s += "<direction><direction-type><words>D.C.</words></direction-type><sound dacapo='yes'/></direction>";
        if (toks.contains(QStringLiteral("DS")))
            s += "<direction><direction-type><words>D.S.</words></direction-type><sound dalsegno='s'/></direction>";
        QString sBackward;
        // Matched by prefix because the number of passes may be glued on: ":|3" is longer than two
        // characters and gives times='3', while a bare ":|" gets no times attribute.
        for (const QString& t : toks)
            if (t.startsWith(QStringLiteral(":|")))
                sBackward = t.size() > 2 ? QStringLiteral("<repeat direction='backward' times='%1'/>").arg(t.mid(2))
                                         : QStringLiteral("<repeat direction='backward'/>");
        if (!sBackward.isEmpty() || bEndingStop) {
            s += "<barline location='right'>";
            // An ending that closes with a backward repeat gets "stop", one that simply runs on,
            // such as "[2", gets "discontinue".
            if (bEndingStop)
                s += QStringLiteral("<ending number='%1' type='%2'/>")
                         .arg(sEnding, sBackward.isEmpty() ? QStringLiteral("discontinue") : QStringLiteral("stop"));
            s += sBackward + "</barline>";
        }
        xml += s.toUtf8() + "</measure>";
    }
    return xml + "</part></score-partwise>";
}

// The bars (counted from 1) in the order the converted MIDI file plays them.
std::vector<int> playedBars(CTonaris& tonaris, const std::vector<QString>& vBars, const CTonarisFlags& flags)
{
    QTemporaryDir dir;
    const QString sScore = dir.filePath(QStringLiteral("order.mir"));
    const QString sMidi = dir.filePath(QStringLiteral("order.mid"));
    EXPECT_TRUE(writeTextFile(sScore, buildScore(vBars)));
    // Set on every call, before loading, because the caller reuses one object and the flags of the
    // case before would otherwise still apply.
    tonaris.setFlags(flags);
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. A failure is
    // recorded and the code runs on, so the check after parsing has to catch a missing file.
    EXPECT_TRUE(tonaris.loadMirFile(sScore)) << qPrintable(tonaris.getLastError());
    EXPECT_TRUE(tonaris.saveAsMidi(sMidi)) << qPrintable(tonaris.getLastError());
    CMidiParser parser;
    EXPECT_TRUE(parser.parse(sMidi)) << qPrintable(parser.getLastError());
    std::vector<int> v;
    // The voice is read from track 1, so at least two tracks are needed. The empty order returned
    // otherwise matches no expected order.
    if (!parser.isValidParsed() || parser.getNumTracks() < 2)
        return v;
    for (const TnNoteOn& n : noteOns(parser, 1)) {
        int nBar = 0;
        // A key that belongs to no bar ends the search at vBars.size() and is reported as one bar
        // past the last, a number that no expected order contains.
        while (nBar < int(vBars.size()) && barKey(nBar) != n.nKey)
            ++nBar;
        v.push_back(nBar + 1);
        // A whole note is 1536 ticks, so the third note played must start at 2 * 1536 = 3072. This
        // shows gaps and overlaps that the order of pitches alone would hide.
        EXPECT_EQ(n.nTick, int(v.size() - 1) * 1536) << "bar " << nBar + 1 << " not a whole bar after the last";
    }
    return v;
}

} // namespace

TEST(TonarisPlayOrder, RepeatsEndingsAndJumpsInTheOrderOfTheirBars)
{
    // The score with eight endings: bar 1 repeated, endings 1..7 each
    // returning to it, ending 8 last.
    std::vector<QString> vEight{QStringLiteral("|:")};
    std::vector<int> vEightOrder;
    for (int k = 1; k <= 7; ++k) {
        vEight.push_back(QStringLiteral("[%1 :|").arg(k));
        // Ending k is bar k + 1, so the order runs 1, 2, 1, 3 up to 1, 8, and the line after the
        // loop adds 1, 9.
        vEightOrder.insert(vEightOrder.end(), {1, k + 1});
    }
    vEight.push_back(QStringLiteral("[8"));
    vEightOrder.insert(vEightOrder.end(), {1, 9});

    // Jump marks count only after the jump: in "dal segno al coda" bar 3 is first played on into
    // bar 4, then D.S. returns to bar 2 and To Coda leads from bar 3 to bar 5. Repeats are not
    // taken again after D.C., as {1, 2, 1, 3, 4, 1, 3, 4} shows.
    const struct
    {
        const char* pszName;
        std::vector<QString> vBars;
        std::vector<int> vOrder;
    } CASES[] = {
        {"plain repeat", {"|:", ":|", ""}, {1, 2, 1, 2, 3}},
        {"repeat played three times", {"|:", ":|3", ""}, {1, 2, 1, 2, 1, 2, 3}},
        {"backward sign without forward returns to the end of the last repeat",
         {"|:", ":|", "", ":|"},
         {1, 2, 1, 2, 3, 4, 3, 4}},
        {"two endings", {"|:", "[1 :|", "[2", ""}, {1, 2, 1, 3, 4}},
        {"three endings without times", {"|:", "[1 :|", "[2 :|", "[3", ""}, {1, 2, 1, 3, 1, 4, 5}},
        {"one ending for two passes", {"|:", "[1,2 :|", "[3", ""}, {1, 2, 1, 2, 1, 3, 4}},
        {"endings without a forward sign", {"", "[1 :|", "[2", ""}, {1, 2, 1, 3, 4}},
        {"eight endings", vEight, vEightOrder},
        {"repeat nested in the first ending",
         {"|:", "[1", "[1 |:", "[1 :|", "[1 :|", "[2", ""},
         {1, 2, 3, 4, 3, 4, 5, 1, 6, 7}},
        {"repeat nested in a repeat", {"|:", "|:", ":|", ":|", ""}, {1, 2, 3, 2, 3, 4, 1, 2, 3, 2, 3, 4, 5}},
        {"da capo al fine", {"", ":|", "F", "DC"}, {1, 2, 1, 2, 3, 4, 1, 2, 3}},
        {"da capo takes the last ending", {"|:", "[1 :|", "[2", "DC"}, {1, 2, 1, 3, 4, 1, 3, 4}},
        {"dal segno al coda", {"", "S", "TC", "DS", "C", ""}, {1, 2, 3, 4, 2, 3, 5, 6}},
        {"dal segno over a repeat, then the coda", {"S |:", ":|", "TC", "DS", "C"}, {1, 2, 1, 2, 3, 4, 1, 2, 3, 5}},
    };
    CRealTonaris tonaris;
    for (const auto& c : CASES) {
        // Names the case in failures reported from inside playedBars, whose line numbers are the
        // same for every case.
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(playedBars(tonaris, c.vBars, CTonarisFlags()), c.vOrder);
    }

    // Without repeats the last ending is taken; without jumps the score is
    // played as written.
    CTonarisFlags noRepeats;
    noRepeats.m_bRepeats = false;
    // Endings 1 and 2, bars 2 and 3, are left out altogether.
    EXPECT_EQ(playedBars(tonaris, {"|:", "[1 :|", "[2 :|", "[3", ""}, noRepeats), (std::vector<int>{1, 4, 5}));
    CTonarisFlags noJumps;
    noJumps.m_bJumps = false;
    EXPECT_EQ(playedBars(tonaris, {"", "S", "TC", "DS", "C", ""}, noJumps), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(TonarisPlayOrder, ThreeVersesOnThreeEndingsAreSungInTurn)
{
    // The repeat sign carries no number of passes; the third ending asks for a third.
    auto bar = [](int nBar, const char* pszStep, const QByteArray& lyrics, const QByteArray& left,
                  const QByteArray& right) {
        // The right barline must follow the note. Divisions are given in bar 1 only and hold for
        // the bars after it.
        return QByteArray("<measure number='") + QByteArray::number(nBar) + "'>" + left +
               (nBar == 1 ? "<attributes><divisions>1</divisions></attributes>" : "") + "<note><pitch><step>" +
               pszStep + "</step><octave>4</octave></pitch><duration>4</duration><type>whole</type>" + lyrics +
               "</note>" + right + "</measure>";
    };
    auto lyric = [](int nLine, const char* pszText) {
        return QByteArray("<lyric number='") + QByteArray::number(nLine) + "'><text>" + pszText + "</text></lyric>";
    };
    // Bar 1 carries all three verses, each ending only the line of its own pass, so a wrong pass
    // would show as a wrong or missing syllable.
    const QByteArray xml =
        "<score-partwise><part-list><score-part id='P'/></part-list><part id='P'>" +
        bar(1, "C", lyric(1, "eins") + lyric(2, "zwei") + lyric(3, "drei"),
            "<barline location='left'><repeat direction='forward'/></barline>", "") +
        bar(2, "D", lyric(1, "a"), "<barline location='left'><ending number='1' type='start'/></barline>",
            "<barline location='right'><ending number='1' type='stop'/><repeat direction='backward'/></barline>") +
        bar(3, "E", lyric(2, "b"), "<barline location='left'><ending number='2' type='start'/></barline>",
            "<barline location='right'><ending number='2' type='stop'/><repeat direction='backward'/></barline>") +
        bar(4, "F", lyric(3, "c"), "<barline location='left'><ending number='3' type='start'/></barline>",
            "<barline location='right'><ending number='3' type='discontinue'/></barline>") +
        "</part></score-partwise>";
    QTemporaryDir dir;
    const QString sScore = dir.filePath(QStringLiteral("verses.mir"));
    const QString sMidi = dir.filePath(QStringLiteral("verses.mid"));
    ASSERT_TRUE(writeTextFile(sScore, xml));
    CRealTonaris tonaris;
    ASSERT_TRUE(tonaris.loadMirFile(sScore)) << qPrintable(tonaris.getLastError());
    ASSERT_TRUE(tonaris.saveAsMidi(sMidi));
    CMidiParser parser;
    ASSERT_TRUE(parser.parse(sMidi)) << qPrintable(parser.getLastError());
    // The bars are played 1, 2, 1, 3, 1, 4 at 1536 ticks each. Bar 1 therefore returns at 0, 3072
    // and 6144 with the next verse each time, and the endings fall in between.
    EXPECT_EQ(lyricsOf(parser, 1),
              (std::vector<std::pair<int, QString>>{
                  {0, "eins"}, {1536, "a"}, {3072, "zwei"}, {4608, "b"}, {6144, "drei"}, {7680, "c"}}));
}

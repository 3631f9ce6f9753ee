// Text, whole-file and keyboard helpers.
#include "FileTools.h"
#include "KeyTools.h"
#include "TextTools.h"
#include "WidgetTools.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TextTools, TrimJoinAndCopy)
{
    QString s = "--ab-c--";
    trimRight(s, "-");
    EXPECT_EQ(s, "--ab-c");
    // The second argument is a set of characters, not a prefix: "--ab-c" does not start with "-x",
    // yet both dashes go. Trimming stops at the first character outside the set, so the inner dash
    // stays.
    trimLeft(s, "-x");
    EXPECT_EQ(s, "ab-c");
    QString all = "xxx";
    trimRight(all, "x");
    EXPECT_TRUE(all.isEmpty());
    // The string is already empty here, so this covers trimming with nothing left to look at.
    trimLeft(all, "x");
    EXPECT_TRUE(all.isEmpty());

    EXPECT_EQ(sepString({"a", "b", "c"}, ", ", "<", ">"), "<a>, <b>, <c>");
    EXPECT_EQ(sepString({"a"}, ", ", "", ""), "a");
    EXPECT_EQ(sepString({}, ", ", "<", ">"), "");

    std::vector<QString> v{"old"};
    // The old content is replaced, not appended to: "old" must be gone afterwards.
    setStringVecFromList(v, {"x", "y"});
    EXPECT_EQ(v, (std::vector<QString>{"x", "y"}));
}

TEST(TextTools, UniqueNames)
{
    struct Case
    {
        std::vector<QString> list;
        // nStart is the first number tried. nFirst and nLast are inclusive indexes of the entries
        // compared, while the pair -1, 0 compares the whole list: in the first case both entries
        // count as taken, which gives "Voice 2".
        int nStart, nFirst, nLast;
        // With true the bare name is never returned, even if it is free: an empty list gives
        // "Voice 1" instead of "Voice".
        bool bForce;
        const char* sExpected;
    };
    const Case cases[] = {
        {{"Voice", "Voice 1"}, 1, -1, 0, false, "Voice 2"},
        {{}, 1, -1, 0, false, "Voice"},
        {{}, 1, -1, 0, true, "Voice 1"},
        {{"Voice", "Voice 1"}, 1, 1, 1, false, "Voice"},    // only entry 1 compared
        {{"Voice", "Voice 1"}, 1, 1, 0, true, "Voice 1"},   // last < first: nothing compared
        {{"Voice", "voice 0"}, 0, -1, 0, false, "Voice 0"}, // case-sensitive
        {{"Voice"}, 1, 0, 9, false, "Voice 1"},             // bounds beyond the list
    };
    for (const Case& c : cases)
        EXPECT_EQ(calcUniqueStr("Voice", c.list, " ", "", c.nStart, c.nFirst, c.nLast, c.bForce), QString(c.sExpected))
            << c.sExpected;
    // The two strings after the list enclose the number: "t" and "t(1)" are taken, so 2 is tried
    // next and gives "t(2)".
    EXPECT_EQ(calcUniqueStr("t", {"t", "t(1)"}, "(", ")", 1, -1, 0, false), "t(2)");
}

TEST(TextTools, CharacterClasses)
{
    const QString sUml = QString::fromUtf8("Grüße42");
    EXPECT_TRUE(isAllLetterOrNumber(sUml, ""));
    // An empty string has no offending character, so it passes this check and the opposite one
    // below.
    EXPECT_TRUE(isAllLetterOrNumber("", ""));
    EXPECT_FALSE(isAllLetterOrNumber("a b", ""));
    EXPECT_TRUE(isAllLetterOrNumber("a b", " "));
    EXPECT_TRUE(isAllNoLetterOrNumber("-- !", ""));
    EXPECT_TRUE(isAllNoLetterOrNumber("", "x"));
    // The extra characters count as letters in both functions: they are allowed above, but here
    // the "!" makes the check fail.
    EXPECT_FALSE(isAllNoLetterOrNumber("-- !", "!"));
    EXPECT_FALSE(isAllNoLetterOrNumber(QString::fromUtf8("ß"), ""));
    EXPECT_TRUE(containsOneOf("Hello", "xyzL", Qt::CaseInsensitive));
    EXPECT_FALSE(containsOneOf("Hello", "xyzL", Qt::CaseSensitive));
    EXPECT_FALSE(containsOneOf("Hello", "", Qt::CaseSensitive));
}

TEST(TextTools, Utf8OrLatin1)
{
    // Both arrays encode U+00E4, in two bytes and in one. The closing 0 is for the calls with
    // length -1, which read up to it.
    const unsigned char utf8[] = {0xC3, 0xA4, 0};
    const unsigned char latin1[] = {0xE4, 0};
    const unsigned char cut[] = {'a', 0xC3, 0}; // a sequence cut off at the end
    EXPECT_EQ(fromUtf8OrLatin1(utf8, 2), QString(QChar(0xE4)));
    EXPECT_EQ(fromUtf8OrLatin1(utf8, -1), QString(QChar(0xE4)));
    EXPECT_EQ(fromUtf8OrLatin1(latin1, 1), QString(QChar(0xE4)));
    // One bad sequence turns the whole input to Latin-1, so the stray 0xC3 becomes a character of
    // its own and is not dropped.
    EXPECT_EQ(fromUtf8OrLatin1(cut, -1), QString::fromLatin1("a\xC3"));
    EXPECT_EQ(fromUtf8OrLatin1(utf8, 0), QString());

    QString s = "junk";
    EXPECT_TRUE(testCodec("UTF-8", utf8, 2, &s));
    EXPECT_EQ(s, QString(QChar(0xE4)));
    // 0xE4 opens a three-byte sequence in UTF-8, so alone it is invalid. The failure also clears
    // the output, which still held the result of the call before.
    EXPECT_FALSE(testCodec("UTF-8", latin1, 1, &s));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_FALSE(testCodec("no-such-codec", utf8, 2, &s));
    EXPECT_TRUE(testCodec("ISO-8859-1", latin1, 1, nullptr));
}

TEST(FileTools, WholeFileRoundTrip)
{
    QTemporaryDir dir;
    const QString sPath = dir.filePath("data.bin");
    // The zero bytes at the start and end would be lost if the data were handled as a C string.
    const std::vector<unsigned char> data{0, 1, 2, 255, 0};
    ASSERT_TRUE(writeFileFromBuf(sPath, data));
    // Longer than the file on purpose: reading must shrink the buffer to 5 bytes, not just
    // overwrite its start.
    std::vector<unsigned char> buf{9, 9, 9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(readFileToBuf(sPath, buf));
    EXPECT_EQ(buf, data);
    // Writing again truncates.
    ASSERT_TRUE(writeFileFromBuf(sPath, {7}));
    ASSERT_TRUE(readFileToBuf(sPath, buf));
    EXPECT_EQ(buf, std::vector<unsigned char>{7});
    // An empty file is a success with an empty buffer; only the return value tells it from a
    // failed read.
    ASSERT_TRUE(writeFileFromBuf(sPath, {}));
    ASSERT_TRUE(readFileToBuf(sPath, buf));
    EXPECT_TRUE(buf.empty());
}

TEST(FileTools, FailuresAreReportedAndLeaveNoData)
{
    QTemporaryDir dir;
    // Filled beforehand, so that the check for an empty buffer proves that a failed read clears
    // it.
    std::vector<unsigned char> buf{1, 2};
    EXPECT_FALSE(readFileToBuf(dir.filePath("missing"), buf));
    EXPECT_TRUE(buf.empty());
    EXPECT_FALSE(writeFileFromBuf(dir.filePath("no/such/folder/x"), {1}));
    EXPECT_FALSE(writeFileFromBuf(dir.path(), {1})); // a folder, not a file
}

// A write that cannot reach the disk must not report success.
TEST(FileTools, FullDiskWriteFails)
{
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // The device opens normally and refuses the data with "no space left". So few bytes can sit in
    // a write buffer, so the error may show only when that is flushed.
    EXPECT_FALSE(writeFileFromBuf("/dev/full", std::vector<unsigned char>(100, 1)));
}

TEST(FileTools, TempFileNames)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    for (const char* szName : {"t0.mid", "t1.mid", "t3.mid"}) {
        QFile f(dir.filePath(szName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The lowest free number wins: 0 and 1 exist, so the gap at 2 is filled although 3 is taken.
    EXPECT_EQ(buildTempFileName(dir, "t", ".mid"), dir.filePath("t2.mid"));
    EXPECT_EQ(buildTempFileName(dir, "u", ".mid"), dir.filePath("u0.mid"));
    // A name once given is taken: the next caller (another process too) gets
    // another one, never a file in use.
    EXPECT_TRUE(QFile::exists(dir.filePath("t2.mid")));
    EXPECT_EQ(QFileInfo(dir.filePath("t2.mid")).size(), 0);
    // Depends on the first call above, which created t2.mid; with t3.mid already there, 4 is next.
    EXPECT_EQ(buildTempFileName(dir, "t", ".mid"), dir.filePath("t4.mid"));
    // A folder where nothing can be made still ends the search.
    EXPECT_EQ(buildTempFileName(QDir(dir.filePath("none")), "t", ".mid"), dir.filePath("none/t0.mid"));
}

TEST(KeyTools, ModifierNamesAndTooltips)
{
    EXPECT_EQ(getKeyModifierName(Qt::CTRL), "Ctrl");
    EXPECT_EQ(getKeyModifierName(Qt::SHIFT), "Shift");
    EXPECT_EQ(getKeyModifierName(Qt::ALT), "Alt");

    QString sTip = "Play";
    appendShortcutsToTooltip(sTip, {QKeySequence(Qt::Key_Space)}, "");
    EXPECT_EQ(sTip, "Play [Space]");
    sTip = "Stop";
    appendShortcutsToTooltip(sTip, {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_S)}, "Maus rechts");
    EXPECT_EQ(sTip, "Stop [Esc; Ctrl+S; Maus rechts]");
    sTip = "Nothing";
    // Without a shortcut the extra text is dropped too, and no empty brackets appear.
    appendShortcutsToTooltip(sTip, {}, "extra");
    EXPECT_EQ(sTip, "Nothing");

    // Qt derives the default tool tip from the text and strips the dots, hence "Play" below.
    QAction action("Play...");
    appendShortcutsToTooltip(&action, "");
    EXPECT_EQ(action.toolTip(), "Play"); // no shortcuts: Qt's default stays
    action.setShortcut(QKeySequence(Qt::Key_Space));
    appendShortcutsToTooltip(&action, "");
    EXPECT_EQ(action.toolTip(), "Play [Space]");

    // Holds only while no modifier key is pressed during the run; the keypad flag is masked out
    // because it is no such key.
    EXPECT_EQ(queryKeyboardModifiersX() & ~Qt::KeypadModifier, Qt::NoModifier);
    EXPECT_GE(getNumLogCPUs(), 1);
}

// The window's tests draw the staff head and the notes in the program's
// music font from the first test on, as the program has it from its start
// (the coordinator registers it from beside the program, and a test
// executable lies elsewhere). Qt 5 keeps the font it found for a family at
// each size for the rest of the process, and a font added later does not
// replace it: a test without the music font, whose staff head looked up
// its signs in a stand-in font at the default zoom, left the next test
// measuring the clef in that stand-in at that zoom, and the pitch axis's
// fit after an import framed the tones differently from the same import
// in a fresh process.
#include "MirFont.h"
#include "MusicGlyphs.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <string>

namespace {

class CMusicFontEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_nId = QFontDatabase::addApplicationFont(QStringLiteral(SORVANTA_MODULE_DIR "/font/miradon3.ttf"));
        ASSERT_GE(m_nId, 0) << "the music font could not be registered";
    }
    void TearDown() override
    {
        if (m_nId >= 0)
            QFontDatabase::removeApplicationFont(m_nId);
    }

private:
    int m_nId = -1;
};

const auto* g_pMusicFont = ::testing::AddGlobalTestEnvironment(new CMusicFontEnvironment);

} // namespace

// Any test, whatever its fixture and whatever ran before it, finds the
// music font itself at the staff's sizes: the default zoom's, a fit's and
// a small one's.
TEST(MusicFont, EveryWindowTestHasTheProgramsMusicFont)
{
    for (const double dLineDist : {51.43, 68.57, 29.53, 4.0}) {
        const QFont font = createMirFont(dLineDist);
        const QFontInfo info(font);
        EXPECT_EQ(std::string(MIR_FONT_FAMILY), info.family().toStdString()) << "at " << font.pixelSize() << " px";
        EXPECT_TRUE(info.exactMatch()) << "at " << font.pixelSize() << " px";
    }
}

// The kernel's score-library binding, handed to the document, and its table
// of default instruments.

#include "ClavSettings.h"
#include "KernelTestTools.h"
#include "SongDoc.h"
#include "Tonaris.h"

TEST_F(KernelTest, TheKernelOwnsOneBindingAndHandsItToTheDocument)
{
    EXPECT_EQ(g_pKernel, &k());
    CTonaris* pTonaris = k().getTonaris();
    ASSERT_NE(pTonaris, nullptr);
    EXPECT_EQ(doc().getScoreVoiceReader(), pTonaris);
    EXPECT_TRUE(k().init()); // a second init keeps the binding
    EXPECT_EQ(k().getTonaris(), pTonaris);
}

TEST(KernelTonaris, ABindingThatCannotLoadDoesNotFailTheKernel)
{
    CPrivateStore store;
    {
        // The folder does not exist. The binding is created by init, so it is null before;
        // afterwards it exists but testInit tells that it did not load.
        CKernel kernel(QStringLiteral("/nonexistent"));
        EXPECT_EQ(kernel.getTonaris(), nullptr);
        EXPECT_TRUE(kernel.init());
        ASSERT_NE(kernel.getTonaris(), nullptr);
        EXPECT_FALSE(kernel.getTonaris()->testInit());
    }
    // The kernel clears the global pointer when it ends, hence the inner scope.
    EXPECT_EQ(g_pKernel, nullptr);
}

TEST(KernelTonaris, DefaultInstrumentsComeFromTheKeyboardSettings)
{
    // MIDI programs run from 0 to 127; the loop also takes one value beyond each end.
    for (int nProgram = -1; nProgram <= 128; ++nProgram)
        EXPECT_EQ(CKernel::getDefInstrInd(nProgram), CClavSettings::getDefInstrInd(nProgram)) << nProgram;
    // A fixed value catches a change that both functions share.
    EXPECT_EQ(CKernel::getDefInstrInd(73), 1);
}

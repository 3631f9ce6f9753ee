// Construction, init and destruction of the kernel; its signals.

#include "ConfigSound.h"
#include "KernelTestTools.h"
#include "SongDoc.h"

#include <QDir>
#include <QMetaMethod>
#include <QSignalSpy>

TEST(KernelSignals, TheTwentyTwoInDeclaredOrder)
{
    // The strings must be in Qt's normalised form, without spaces and with const references
    // reduced to the plain type, because that is what methodSignature() returns.
    const char* szExpected[] = {"si_configSoundUpdate()",
                                "si_docModified()",
                                "si_docUpdate()",
                                "si_docSongSampleUpdate(int,int)",
                                "si_docRecogSettUpdate()",
                                "si_docRatingSettUpdate()",
                                "si_docDisplaySettUpdate()",
                                "si_docSoundSettUpdate()",
                                "si_docNoteSettUpdate()",
                                "si_docClavSettUpdate(int)",
                                "si_recOctUpdate(int,bool,bool)",
                                "si_spToneRatingUpdate(int)",
                                "si_playCursorUpdate(double)",
                                "si_playStartUpdate(double)",
                                "si_mouseCursorUpdate(double)",
                                "si_clavMarkPitchUpdate()",
                                "si_areaUpdate(double,double)",
                                "si_soundStateUpdate(CKernel::SoundState)",
                                "si_waveInLevelUpdate(double)",
                                "si_clavReset(int)",
                                "si_midiSoundUpdate(bool,QString)",
                                "si_soundLost(QString)",
                                "si_exPassed()"};
    const QMetaObject& mo = CKernel::staticMetaObject;
    QStringList signatures;
    // Starting at methodOffset() leaves out the signals inherited from QObject. Slots and
    // invokable methods share the same index range, hence the check of the method type.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        if (mo.method(i).methodType() == QMetaMethod::Signal)
            signatures << QString::fromLatin1(mo.method(i).methodSignature());
    }
    QStringList expected;
    for (const char* sz : szExpected)
        expected << sz;
    // The lists are compared as a whole, so a signal added, removed, renamed or moved in the class
    // has to be matched in the table above.
    EXPECT_EQ(signatures, expected);
}

TEST_F(KernelTest, InitMakesANewDocumentAndRelaysTheSoundLayer)
{
    EXPECT_EQ(g_pKernel, m_pKernel.get());
    EXPECT_NE(k().getRecogSettManag(), nullptr);
    EXPECT_NE(k().getDisplaySettManag(), nullptr);
    EXPECT_NE(k().getTonaris(), nullptr);
    EXPECT_NE(k().getCourseManager(), nullptr);
    QString sLang;
    EXPECT_TRUE(QDir(k().getLanguageDir(&sLang)).exists()); // the build's module folder
    EXPECT_EQ(sLang, "de");

    // The spies have to be connected before the state changes, since they record only what is
    // emitted afterwards.
    QSignalSpy spyState(&k(), &CKernel::si_soundStateUpdate);
    QSignalSpy spyLevel(&k(), &CKernel::si_waveInLevelUpdate);
    QSignalSpy spySamples(&k(), &CKernel::si_docSongSampleUpdate);
    ASSERT_TRUE(k().setSoundState(CKernel::SOUND_PLAY));
    // Emitted by the fake sound layer, while the spies listen to the kernel: a count of 1 shows
    // that the signal was passed on, and passed on once.
    emit m_pSound->si_waveInLevelUpdate(0.5);
    emit m_pSound->si_docSongSampleUpdate(3, 7);
    ASSERT_EQ(spyState.count(), 1);
    EXPECT_EQ(spyState[0][0].value<CKernel::SoundState>(), CKernel::SOUND_PLAY);
    ASSERT_EQ(spyLevel.count(), 1);
    // These counts are asserted, not just expected, because reading entry 0 of an empty spy would
    // be out of range.
    ASSERT_EQ(spySamples.count(), 1);
    EXPECT_EQ(spySamples[0][1].toInt(), 7);
}

TEST(KernelInit, FailedDevicesGiveTheirTextAndTheKernelStillWorks)
{
    CPrivateStore store;
    CFakeSoundLayer* pSound = nullptr;
    // The error text is put into the layer before the kernel receives it, so it is already there
    // when init() runs.
    CKernel::setSoundLayerFactory([&]() {
        pSound = new CFakeSoundLayer;
        pSound->m_sDeviceError = "no microphone";
        return pSound;
    });
    {
        // The inner scope destroys the kernel before the factory is reset and before the check
        // that g_pKernel is null again.
        CKernel kernel(QStringLiteral(SORVANTA_MODULE_DIR));
        EXPECT_FALSE(kernel.init());
        EXPECT_EQ(kernel.getLastError(), "no microphone");
        EXPECT_NE(kernel.getDoc(), nullptr);
    }
    CKernel::setSoundLayerFactory(nullptr);
    EXPECT_EQ(g_pKernel, nullptr);
}

TEST(KernelInit, VersionText)
{
    CPrivateStore store;
    CKernel kernel;
    // The argument selects how much of the version is shown: 2 gives "1.1", 3 appends the padded
    // "06", and 7 gives all four parts without padding. None of this needs init(), which is not
    // called here.
    EXPECT_EQ(kernel.getVersionStr(0), "1");
    EXPECT_EQ(kernel.getVersionStr(1), "1");
    EXPECT_EQ(kernel.getVersionStr(2), "1.1");
    EXPECT_EQ(kernel.getVersionStr(3), "1.1 - 06");
    EXPECT_EQ(kernel.getVersionStr(7), "1.1.6.0");
    EXPECT_EQ(QCoreApplication::applicationName(), "sorvanta.1");
}

// The settings store of this version, its migration from earlier builds,
// the languages from the distribution file, and what the kernel stores at
// its end.

#include "ConfigSound.h"
#include "KernelTestTools.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <memory>

#include <sys/stat.h>

namespace {

void fillStore(const QString& sApp, int nKeys, const QString& sTag)
{
    std::unique_ptr<QSettings> s(CPrivateStore::open(sApp));
    for (int i = 0; i < nKeys; ++i)
        s->setValue(QStringLiteral("gui/key%1").arg(i), sTag);
    s->sync();
}

QVariant current(const QString& sKey)
{
    std::unique_ptr<QSettings> s(CPrivateStore::open("sorvanta.1"));
    return s->value(sKey);
}

// A module folder with a distribution file and language folders; a new
// folder for every call. QSettings keeps a file it read and reads it again
// only when its size or time stamp changed: a file of the same size
// rewritten at the same path within one tick of the file system's clock
// would read as the old one.
QString moduleWith(const CPrivateStore& store, const QString& sDistrib, const QStringList& langDirs)
{
    static int s_nCalls = 0;
    const QString sDir = store.path() + QStringLiteral("/module%1").arg(++s_nCalls);
    QDir(sDir).removeRecursively();
    QDir().mkpath(sDir + "/language");
    for (const QString& s : langDirs)
        QDir().mkpath(sDir + "/language/" + s);
    if (!sDistrib.isNull()) {
        QFile f(sDir + "/language/distrib.ini");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nlanguage=" + sDistrib.toUtf8() + "\nother=1\n");
    }
    return sDir;
}

} // namespace

TEST(KernelSettings, FirstStartCopiesTheNewestOlderStoreOnce)
{
    CPrivateStore store;
    fillStore("sorvanta.1.1", 3, "v11");
    fillStore("sorvanta.1.0", 10, "v10");
    {
        CKernel kernel;
    }
    EXPECT_EQ(current("gui/key2").toString(), "v11");
    EXPECT_FALSE(current("gui/key5").isValid()); // the 1.0 store was not read
    EXPECT_EQ(current("kernel/firstStart").toBool(), false);

    // A second start copies nothing, even from a changed older store, and
    // leaves the store's file as it is (a rewrite gives it a new inode).
    fillStore("sorvanta.1.1", 4, "changed");
    const QString sFile = std::unique_ptr<QSettings>(CPrivateStore::open("sorvanta.1"))->fileName();
    struct stat before = {}, after = {};
    ASSERT_EQ(::stat(QFile::encodeName(sFile).constData(), &before), 0) << sFile.toStdString();
    {
        CKernel kernel;
    }
    ASSERT_EQ(::stat(QFile::encodeName(sFile).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(current("gui/key2").toString(), "v11");
    EXPECT_FALSE(current("gui/key3").isValid());
}

TEST(KernelSettings, AnOlderStoreOfOneKeyDoesNotCount)
{
    CPrivateStore store;
    fillStore("sorvanta.1.1", 1, "v11");
    fillStore("sorvanta.1.0", 10, "v10");
    {
        CKernel kernel;
    }
    EXPECT_EQ(current("gui/key0").toString(), "v10");
    EXPECT_EQ(current("gui/key9").toString(), "v10");
}

TEST(KernelSettings, DistributionFileDecidesTheGuiLanguage)
{
    CPrivateStore store;
    const struct
    {
        QString sDistribValue; // null: no file
        const char* szDistrib;
        const char* szGui;
        bool bInternat;
    } cases[] = {{"us", "us", "en", true},      {"gb", "gb", "en", true},  {"un", "un", "en", true},
                 {"de", "de", "de", false},     {"fr", "de", "de", false}, {"", "de", "de", false},
                 {QString(), "de", "de", false}};
    for (const auto& c : cases) {
        const QString sModule = moduleWith(store, c.sDistribValue, {"de", "en"});
        // The start reads it before a kernel exists, for the translations.
        QString sDistrib;
        EXPECT_EQ(CKernel::readGuiLanguage(sModule, &sDistrib), c.szGui) << c.sDistribValue.toStdString();
        EXPECT_EQ(sDistrib, c.szDistrib);
        CKernel kernel(sModule);
        EXPECT_EQ(kernel.getDistribLanguage(), c.szDistrib) << c.sDistribValue.toStdString();
        EXPECT_EQ(kernel.getGuiLanguage(), c.szGui) << c.sDistribValue.toStdString();
        EXPECT_EQ(kernel.useInternatTones(), c.bInternat);
        QString sLang;
        EXPECT_TRUE(kernel.getLanguageDir(&sLang).endsWith("/language/" + sLang));
        EXPECT_EQ(sLang, c.szGui);
    }
}

TEST(KernelSettings, LanguageFolderFallsBackToOneThatExists)
{
    CPrivateStore store;
    {
        CKernel kernel(moduleWith(store, "de", {"en"}));
        QString sLang;
        const QString sDir = kernel.getLanguageDir(&sLang);
        EXPECT_EQ(kernel.getGuiLanguage(), "de");
        EXPECT_EQ(sLang, "en");
        EXPECT_TRUE(QDir(sDir).exists());
    }
    {
        CKernel kernel(moduleWith(store, "us", {}));
        QString sLang;
        kernel.getLanguageDir(&sLang);
        EXPECT_EQ(sLang, "en");
    }
}

TEST(KernelSettings, DesiredLanguageIsCarriedButNeverSelects)
{
    CPrivateStore store;
    {
        std::unique_ptr<QSettings> s(CPrivateStore::open("sorvanta.1"));
        s->setValue("kernel/language", "en");
    }
    CKernel::setSoundLayerFactory([]() { return new CFakeSoundLayer; });
    {
        CKernel kernel(moduleWith(store, "de", {"de", "en"}));
        EXPECT_EQ(kernel.getGuiLanguage(), "de");
        EXPECT_EQ(kernel.getDesiredGuiLanguage(), "en");
        ASSERT_TRUE(kernel.init());
        current("kernel/language"); // read nothing in between
    }
    EXPECT_EQ(current("kernel/language").toString(), "en");
    {
        std::unique_ptr<QSettings> s(CPrivateStore::open("sorvanta.1"));
        s->setValue("kernel/language", "fr");
    }
    {
        CKernel kernel;
        EXPECT_EQ(kernel.getDesiredGuiLanguage(), "");
        kernel.setDesiredGuiLanguage("de");
    }
    // Without init nothing is stored.
    EXPECT_EQ(current("kernel/language").toString(), "fr");
    CKernel::setSoundLayerFactory(nullptr);
}

TEST(KernelSettings, NewerSoundConfigurationIsIgnoredAndOverwritten)
{
    CPrivateStore store;
    {
        QByteArray ba;
        QDataStream ds(&ba, QIODevice::WriteOnly);
        ds.setByteOrder(QDataStream::LittleEndian);
        ds << qint32(3) << qint32(99) << qint32(12345);
        std::unique_ptr<QSettings> s(CPrivateStore::open("sorvanta.1"));
        s->setValue("kernel/config", ba);
        s->setValue("kernel/tickSecsMode", 0);
    }
    CKernel::setSoundLayerFactory([]() { return new CFakeSoundLayer; });
    {
        CKernel kernel;
        ASSERT_TRUE(kernel.init());
        EXPECT_EQ(*kernel.getConfigSound(), CConfigSound());
        kernel.getConfigSound()->m_nWaveOutVol = 42;
    }
    CKernel::setSoundLayerFactory(nullptr);
    const QByteArray ba = current("kernel/config").toByteArray();
    ASSERT_GE(ba.size(), 4);
    EXPECT_EQ(ba.left(4), QByteArray("\x02\x00\x00\x00", 4));
    CConfigSound config;
    config.fromSettingsValue(ba);
    EXPECT_EQ(config.m_nWaveOutVol, 42);
}

// The wizard's set-up, its input threshold included, reaches the store when
// the wizard is accepted: a crash or kill afterwards must not lose it. A
// cancelled wizard stores nothing and keeps the threshold.
TEST(KernelSettings, AcceptedWizardStoresTheSetUpAtOnce)
{
    CPrivateStore store;
    CKernel::setSoundLayerFactory([]() { return new CFakeSoundLayer; });
    {
        CKernel kernel;
        ASSERT_TRUE(kernel.init());
        kernel.getConfigSound()->m_nWaveOutVol = 17;
        const double dThreshold = kernel.getConfigSound()->m_dWaveInThreshold;
        QString sErr;
        kernel.unprepareSoundWizard(nullptr, false, false, 0.61, sErr);
        EXPECT_FALSE(current("kernel/config").isValid());
        EXPECT_EQ(kernel.getConfigSound()->m_dWaveInThreshold, dThreshold);
        kernel.getConfigSound()->m_bConfigured = true;
        kernel.unprepareSoundWizard(nullptr, true, false, 0.43, sErr);
        CConfigSound stored;
        stored.fromSettingsValue(current("kernel/config"));
        EXPECT_TRUE(stored.m_bConfigured);
        EXPECT_EQ(stored.m_nWaveOutVol, 17);
        EXPECT_EQ(stored.m_dWaveInThreshold, 0.43);
        EXPECT_EQ(kernel.getConfigSound()->m_dWaveInThreshold, 0.43);
    }
    CKernel::setSoundLayerFactory(nullptr);
}

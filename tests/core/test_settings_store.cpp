// The settings store's file as the program finds it at its start and leaves
// it at its end: a file that cannot be read whole or a store that cannot be
// written is told with the file's path and the reason, a damaged file is
// kept aside, and what could be read stays.

#include "AsOrdinaryUser.h"
#include "ConfigSound.h"
#include "FileSizeLimit.h"
#include "KernelTestTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <functional>
#include <memory>

namespace {

QByteArray readAll(const QString& sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& sPath, const QByteArray& bytes)
{
    QFile f(sPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(sPath);
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class SettingsStoreTest : public ::testing::Test
{
protected:
    QString folder() const { return m_store.path() + "/config/miradon-software"; }
    QString file() const { return folder() + "/sorvanta.1.conf"; }
    // A store as a finished run leaves it: the sound set up, some window keys.
    void writeGoodStore()
    {
        {
            CKernel k(QStringLiteral(SORVANTA_MODULE_DIR));
            ASSERT_TRUE(k.init());
            k.getConfigSound()->m_bConfigured = true;
            k.getConfigSound()->m_nWaveOutVol = 77;
            QSettings s;
            for (int i = 0; i < 20; ++i)
                s.setValue(QStringLiteral("gui/key%1").arg(i, 2, 10, QChar('0')), QStringLiteral("value %1").arg(i));
        }
        m_good = readAll(file());
        ASSERT_GT(m_good.size(), 500);
        std::unique_ptr<QSettings> s(CPrivateStore::open("sorvanta.1"));
        for (const QString& sKey : s->allKeys())
            m_goodValues[sKey] = s->value(sKey);
    }
    // A new run's kernel on the store as it is now; its start message.
    QString start()
    {
        CKernel k(QStringLiteral(SORVANTA_MODULE_DIR));
        EXPECT_TRUE(k.init());
        m_bConfigured = k.getConfigSound()->m_bConfigured;
        return k.takeSettingsNotice();
    }

    CPrivateStore m_store;
    QByteArray m_good;
    QMap<QString, QVariant> m_goodValues;
    bool m_bConfigured = false;
};

} // namespace

// Cut, empty, garbage: the message names the file, the reason and the kept
// copy, which holds the bytes found; the keys that could be read keep their
// values; the next start finds the file whole and says nothing.
TEST_F(SettingsStoreTest, ADamagedFileIsToldAndKeptAside)
{
    writeGoodStore();
    const QString sCopy = file() + ".damaged";
    const QString sNotice = "Die Einstellungen in '" + file() +
                            "' können nicht ganz gelesen werden:\nDie Datei ist beschädigt.\n\nDie Datei wurde als '" +
                            sCopy +
                            "' aufbewahrt. Was sich lesen ließ, wird verwendet; alle übrigen Einstellungen haben "
                            "wieder ihre Grundwerte.";
    const struct
    {
        const char* szName;
        QByteArray bytes;
    } CASES[] = {
        {"cut to half", m_good.left(m_good.size() / 2)},
        {"cut before the end", m_good.left(m_good.size() - 3)},
        {"empty", QByteArray()},
        {"garbage", QByteArray("\x01\x7f[gui\n\xff\xfe=\x02\x03 no line end", 24)},
        {"another file", QByteArray("[General]\nname=something else\n")},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.szName);
        QFile::remove(sCopy);
        writeAll(file(), c.bytes);
        EXPECT_EQ(start().toStdString(), sNotice.toStdString());
        EXPECT_EQ(readAll(sCopy), c.bytes);
        // What was read stays: every key read has its old value, but for the
        // one whose line was cut.
        std::unique_ptr<QSettings> s(CPrivateStore::open("sorvanta.1"));
        int nKept = 0, nChanged = 0;
        for (const QString& sKey : s->allKeys()) {
            if (!m_goodValues.contains(sKey))
                continue;
            if (s->value(sKey) == m_goodValues[sKey])
                ++nKept;
            else if (sKey != "kernel/firstStart" && sKey != "kernel/config" && sKey != "kernel/language")
                ++nChanged; // the kernel writes these three at its end
        }
        if (QString(c.szName).startsWith("cut")) {
            EXPECT_GT(nKept, 10);
        }
        EXPECT_LE(nChanged, 1);
        // The end of that run wrote the store whole: the next start is quiet.
        EXPECT_EQ(start().toStdString(), "");
        EXPECT_TRUE(readAll(file()).endsWith('\n'));
    }
    // A store read whole says nothing and leaves no copy.
    QFile::remove(sCopy);
    writeAll(file(), m_good);
    EXPECT_EQ(start().toStdString(), "");
    EXPECT_TRUE(m_bConfigured);
    EXPECT_FALSE(QFile::exists(sCopy));
}

// A store that cannot be written is told at the start with the reason, and
// the file stays as it was.
TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsToldAtTheStart)
{
    writeGoodStore();
    const QString sTail = "\n\nÄnderungen der Einstellungen gehen am Ende des Programms verloren.";
    const QString sHead = "Die Einstellungen können nicht in '" + file() + "' gespeichert werden:\n";
    const QString sFolder = folder();
    struct Case
    {
        const char* szName;
        std::function<void()> fnBreak, fnMend;
        bool bFileStays; // the good file is there meanwhile
        const char* szReason;
        bool bNeedsOrdinaryUser; // root writes into a folder without write permission
    };
    std::unique_ptr<CFileSizeLimit> pLimit;
    const std::vector<Case> cases = {
        {"full disk", [&pLimit] { pLimit = std::make_unique<CFileSizeLimit>(256); }, [&pLimit] { pLimit.reset(); },
         true, "Die Datei ist zu groß.", false},
        {"folder is a file",
         [sFolder] {
             QDir(sFolder).removeRecursively();
             writeAll(sFolder, "not a folder");
         },
         [sFolder] { QFile::remove(sFolder); }, false, "Ein Teil des Pfads ist kein Ordner.", false},
        {"read-only folder", [sFolder] { QFile::setPermissions(sFolder, QFile::ReadOwner | QFile::ExeOwner); },
         [sFolder] { QFile::setPermissions(sFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }, true,
         "Zugriff verweigert.", true},
    };
    int nRun = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        if (c.bNeedsOrdinaryUser && runsAsRoot())
            continue; // the child below tries it
        ++nRun;
        QDir().mkpath(folder());
        writeAll(file(), m_good);
        c.fnBreak();
        QString sNotice;
        {
            CKernel k(QStringLiteral(SORVANTA_MODULE_DIR));
            EXPECT_TRUE(k.init());
            sNotice = k.takeSettingsNotice();
            // Told at the start, so not again at the end.
            QSettings().setValue("gui/changed", QString(1000, 'x'));
            EXPECT_TRUE(k.storeSettings());
        }
        const QByteArray now = readAll(file());
        c.fnMend();
        EXPECT_EQ(sNotice.toStdString(), (sHead + c.szReason + sTail).toStdString());
        // Written whole or not at all: the old file stays byte for byte.
        if (c.bFileStays) {
            EXPECT_TRUE(now == m_good) << "the store of " << m_good.size() << " bytes is now " << now.size()
                                       << " bytes long";
        }
        QFile::remove(file() + ".damaged");
    }
    EXPECT_GE(nRun, 2);
    if (runsAsRoot()) {
        const std::string sFail = runThisCaseAsOrdinaryUser();
        EXPECT_TRUE(sFail.empty()) << sFail;
    }
}

// A store that stops taking changes during the run is told once at the end
// (the window's close), with the reason.
TEST_F(SettingsStoreTest, AFailedWriteDuringTheRunIsToldOnceAtTheEnd)
{
    writeGoodStore();
    CKernel k(QStringLiteral(SORVANTA_MODULE_DIR));
    ASSERT_TRUE(k.init());
    EXPECT_EQ(k.takeSettingsNotice().toStdString(), "");
    EXPECT_TRUE(k.storeSettings());
    bool bFirst = true, bSecond = false;
    const QByteArray before = readAll(file());
    {
        CFileSizeLimit full(256);
        ASSERT_TRUE(full.ok());
        QSettings().setValue("gui/changed", QString(1000, 'x'));
        bFirst = k.storeSettings();
        bSecond = k.storeSettings();
    }
    EXPECT_FALSE(bFirst);
    EXPECT_TRUE(bSecond);
    EXPECT_EQ(k.getLastError().toStdString(),
              ("Die Einstellungen können nicht in '" + file() +
               "' gespeichert werden:\nDie Datei ist zu groß.\n\nDie Änderungen der Einstellungen in diesem "
               "Programmlauf gehen verloren.")
                  .toStdString());
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"sorvanta.1.conf"}); // no temporary file left
    const QByteArray now = readAll(file());
    EXPECT_TRUE(now == before) << "the store of " << before.size() << " bytes is now " << now.size() << " bytes long";
}

// The settings store's format: it reads and writes the same INI text as
// QSettings::IniFormat (a store of earlier runs loads unchanged, and other
// tools read ours), and it writes a file whole or not at all: on a full disk
// or in a folder that cannot be written, the old file stays byte for byte
// and the store tells the failure.
#include "AsOrdinaryUser.h"
#include "FileSizeLimit.h"
#include "SettingsFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

QByteArray readAll(const QString& sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray geometryBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// What the program and its widgets store, with the strings that INI text
// must quote or escape.
const std::vector<std::pair<QString, QVariant>>& values()
{
    static const std::vector<std::pair<QString, QVariant>> s_values = {
        {"top", "a key outside any group"},
        {"General/key", "in a group named General"},
        {"kernel/firstStart", false},
        {"kernel/language", "de"},
        {"gui/geometry", geometryBytes()},
        {"gui/emptyBytes", QByteArray()},
        {"text/umlauts", QString::fromUtf8("Grüße aus Köln: ÄÖÜ äöü ß € 音")},
        {"text/at", "@not a variant"},
        {"text/commas", "a, b, c"},
        {"text/special", "first\nsecond\t\"quoted\"; x=y \\ end"},
        {"text/spaces", "  padded  "},
        {"text/empty", ""},
        {"list/names", QStringList{"Anna", QString::fromUtf8("Bär"), "with, comma", ""}},
        {"list/one", QStringList{"single"}},
        {"list/none", QStringList{}},
        {"num/int", 42},
        {"num/negative", -7},
        {"num/double", 0.1},
        {"num/tiny", 1.5e-7},
        {"num/bool", true},
        {"shape/rect", QRect(1, 2, 300, 400)},
        {"shape/size", QSize(640, 480)},
        {"shape/point", QPoint(-5, 9)},
        {"deep/a/b/c", "nested"},
        {"variant/list", QVariantList{1, "two", 3.5}},
        {"variant/time", QDateTime(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC)},
    };
    return s_values;
}

void writeWith(const QString& sPath, QSettings::Format format)
{
    QSettings s(sPath, format);
    for (const auto& v : values())
        s.setValue(v.first, v.second);
    s.sync();
    ASSERT_EQ(s.status(), QSettings::NoError) << qPrintable(sPath);
}

QMap<QString, QVariant> readWith(const QString& sPath, QSettings::Format format)
{
    QSettings s(sPath, format);
    QMap<QString, QVariant> map;
    for (const QString& sKey : s.allKeys())
        map.insert(sKey, s.value(sKey));
    return map;
}

std::string show(const QVariant& v)
{
    return (QString(v.typeName()) + ": " + v.toString() + " / " + v.toByteArray().toHex()).toStdString();
}

// Every key of a with the same type and value in b, and no other key.
void expectSame(const QMap<QString, QVariant>& a, const QMap<QString, QVariant>& b)
{
    EXPECT_EQ(a.keys(), b.keys());
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QVariant other = b.value(it.key());
        EXPECT_EQ(it.value().userType(), other.userType()) << show(it.value()) << " vs " << show(other);
        EXPECT_EQ(it.value(), other) << show(it.value()) << " vs " << show(other);
    }
}

} // namespace

// A file written by IniFormat reads the same through the store, unchanged
// on the disk; the store's file reads the same through IniFormat; and every
// value comes back from the store as the store wrote it.
TEST(SettingsFormat, ReadsAndWritesTheTextOfIniFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sIni = dir.filePath("earlier.conf");
    const QString sOurs = dir.filePath("ours.conf");
    writeWith(sIni, QSettings::IniFormat);
    const QByteArray before = readAll(sIni);
    const QMap<QString, QVariant> expected = readWith(sIni, QSettings::IniFormat);
    ASSERT_EQ(expected.size(), int(values().size()));
    {
        SCOPED_TRACE("an earlier run's file read by the store");
        expectSame(expected, readWith(sIni, settingsStoreFormat()));
        EXPECT_EQ(readAll(sIni), before);
    }
    writeWith(sOurs, settingsStoreFormat());
    {
        SCOPED_TRACE("the store's file read by IniFormat");
        expectSame(expected, readWith(sOurs, QSettings::IniFormat));
    }
    {
        SCOPED_TRACE("the store's file read by the store");
        expectSame(expected, readWith(sOurs, settingsStoreFormat()));
    }
    {
        SCOPED_TRACE("an earlier run's file after one change by the store");
        {
            QSettings s(sIni, settingsStoreFormat());
            s.setValue("gui/new", QString::fromUtf8("neu: Übung"));
        }
        QMap<QString, QVariant> now = readWith(sIni, QSettings::IniFormat);
        EXPECT_EQ(now.take("gui/new").toString(), QString::fromUtf8("neu: Übung"));
        expectSame(expected, now);
    }
}

// A write that fails leaves the old file as it was, byte for byte, and no
// temporary file beside it; the store tells the failure, keeps the change
// and writes it once the disk takes it again.
TEST(SettingsFormat, WritesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sFolder = dir.filePath("config");
    const QString sFile = sFolder + "/store.conf";
    struct Case
    {
        const char* szName;
        std::function<void()> fnBreak, fnMend;
        bool bNeedsOrdinaryUser;
    };
    std::unique_ptr<CFileSizeLimit> pLimit;
    const std::vector<Case> cases = {
        {"full disk",
         [&] {
             pLimit = std::make_unique<CFileSizeLimit>(rlim_t(QFileInfo(sFile).size() + 100));
             ASSERT_TRUE(pLimit->ok());
         },
         [&] { pLimit.reset(); }, false},
        {"read-only folder", [&] { QFile::setPermissions(sFolder, QFile::ReadOwner | QFile::ExeOwner); },
         [&] { QFile::setPermissions(sFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        if (c.bNeedsOrdinaryUser && runsAsRoot())
            continue; // the child below tries it
        QDir(sFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(sFolder));
        writeWith(sFile, settingsStoreFormat());
        const QByteArray before = readAll(sFile);
        const QString sChange = QString(4000, QChar('x'));
        {
            QSettings s(sFile, settingsStoreFormat());
            s.setValue("gui/changed", sChange);
            c.fnBreak();
            s.sync();
            EXPECT_EQ(s.status(), QSettings::AccessError);
            c.fnMend();
            const QByteArray now = readAll(sFile);
            EXPECT_TRUE(now == before) << "the old file of " << before.size() << " bytes is now " << now.size()
                                       << " bytes long";
            EXPECT_EQ(QDir(sFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"store.conf"});
            s.sync(); // its status stays AccessError: the file tells
        }
        EXPECT_EQ(QSettings(sFile, settingsStoreFormat()).value("gui/changed").toString(), sChange);
    }
    if (runsAsRoot()) {
        const std::string sFail = runThisCaseAsOrdinaryUser();
        EXPECT_TRUE(sFail.empty()) << sFail;
    }
}

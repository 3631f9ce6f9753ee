// The English catalogues: every German source text of the sources is in
// them, translated, with its placeholders and mnemonic kept, and the
// compiled catalogues in the module folder hold what the .ts files say.
// Each text is filed under a context that the program looks it up in.

#include "TsCatalogue.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include <map>
#include <set>
#include <vector>

namespace {

std::vector<CTsMessage> readCatalogue(const char* szCatalogue)
{
    QString sErr;
    std::vector<CTsMessage> v = readTs(tsPath(szCatalogue), &sErr);
    EXPECT_TRUE(sErr.isEmpty()) << sErr.toStdString();
    EXPECT_FALSE(v.empty()) << szCatalogue;
    return v;
}

QStringList placeholders(const QString& s)
{
    QStringList l;
    auto it = QRegularExpression(QStringLiteral("%\\d+")).globalMatch(s);
    while (it.hasNext())
        l << it.next().captured();
    l.sort();
    return l;
}

// A "&" before a letter marks the mnemonic; "&&" is a literal ampersand and
// "&nbsp;" an HTML entity.
bool hasMnemonic(QString s)
{
    s.remove(QStringLiteral("&&"));
    return s.contains(QRegularExpression(QStringLiteral("&(?![A-Za-z]+;|#\\d+;)\\w"),
                                         QRegularExpression::UseUnicodePropertiesOption));
}

// Every context under which the program's code can look a text up: classes
// with their own tr() (Q_OBJECT, Q_DECLARE_TR_FUNCTIONS), the forms' classes,
// the contexts named in translate() and QT_TRANSLATE_NOOP, and the Qt class
// whose tr() a subclass without Q_OBJECT inherits.
std::set<QString> lookupContexts()
{
    std::set<QString> contexts;
    const QRegularExpression reOwnTr(QStringLiteral("\\bclass\\s+(\\w+)[^;{]*\\{\\s*(?:Q_OBJECT|Q_GADGET)\\b"));
    const QRegularExpression reDeclared(QStringLiteral("Q_DECLARE_TR_FUNCTIONS\\s*\\(\\s*(\\w+)"));
    const QRegularExpression reNamed(
        QStringLiteral("(?:\\btranslate|QT_TRANSLATE_NOOP3?|QT_TRANSLATE_N_NOOP3?)\\s*\\(\\s*\"(\\w+)\""));
    const QRegularExpression reInherited(
        QStringLiteral("\\bclass\\s+\\w+\\s*(?:final\\s*)?:\\s*public\\s+(Q\\w+)[^;{]*\\{(?!\\s*Q_OBJECT)"));
    const QRegularExpression reForm(QStringLiteral("<class>(\\w+)</class>"));
    for (const char* szDir : {SORVANTA_SOURCE_DIR "/src", SORVANTA_SOURCE_DIR "/app"}) {
        QDirIterator it(QString::fromUtf8(szDir), {"*.h", "*.cpp", "*.ui"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString sText = QString::fromUtf8(f.readAll());
            const bool bForm = it.filePath().endsWith(QLatin1String(".ui"));
            for (const QRegularExpression* re : {&reOwnTr, &reDeclared, &reNamed, &reInherited, &reForm}) {
                if (bForm != (re == &reForm))
                    continue;
                auto m = re->globalMatch(sText);
                while (m.hasNext())
                    contexts.insert(m.next().captured(1));
            }
        }
    }
    return contexts;
}

} // namespace

// lupdate can file a text under a context that its call never uses (a tr()
// beside QCoreApplication::translate in one argument list went to
// "QCoreApplication"); such a text stays German at run time.
TEST(Catalogues, EveryTextIsFiledUnderAContextTheProgramLooksUp)
{
    const std::set<QString> contexts = lookupContexts();
    ASSERT_GT(contexts.size(), 50u); // the scan found the program's classes
    ASSERT_TRUE(contexts.count(QStringLiteral("MainWindow")));
    ASSERT_TRUE(contexts.count(QStringLiteral("Global")));
    for (const char* sz : TS_CATALOGUES)
        for (const CTsMessage& m : readCatalogue(sz))
            EXPECT_TRUE(contexts.count(m.sContext))
                << "translations/" << sz
                << ".ts files a text under a context no code looks up: " << m.where().toStdString();
}

TEST(Catalogues, EverySourceTextOfTheSourcesIsInACatalogue)
{
    const QString sLupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
    if (sLupdate.isEmpty())
        GTEST_SKIP() << "lupdate (qttools5-dev-tools) is not installed";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString sTs = tmp.filePath(QStringLiteral("all_en.ts"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(sLupdate,
            {"-silent", "-locations", "none", SORVANTA_SOURCE_DIR "/src", SORVANTA_SOURCE_DIR "/app", "-ts", sTs});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(0, p.exitCode()) << p.readAll().toStdString();
    QString sErr;
    const std::vector<CTsMessage> vSources = readTs(sTs, &sErr);
    ASSERT_TRUE(sErr.isEmpty()) << sErr.toStdString();
    ASSERT_GT(vSources.size(), 500u); // the scan found the program's texts

    std::map<QString, int> known;
    for (const char* sz : TS_CATALOGUES)
        for (const CTsMessage& m : readCatalogue(sz))
            ++known[m.key()];
    int nMissing = 0;
    for (const CTsMessage& m : vSources)
        if (!known.count(m.key()) && ++nMissing <= 20) {
            ADD_FAILURE() << "not in the catalogues (run scripts/update-translations.sh): " << m.where().toStdString();
        }
    EXPECT_EQ(0, nMissing);
    // A text in both catalogues would be translated by whichever comes first.
    for (const auto& [sKey, nCount] : known)
        EXPECT_EQ(1, nCount) << "in both catalogues: " << sKey.toStdString();
}

TEST(Catalogues, EveryTextIsTranslated)
{
    for (const char* sz : TS_CATALOGUES) {
        int nOpen = 0;
        for (const CTsMessage& m : readCatalogue(sz)) {
            const bool bOpen = !m.bFinished || m.sTranslation.trimmed().isEmpty();
            if (bOpen && ++nOpen <= 20) {
                ADD_FAILURE() << "no translation in translations/" << sz << ".ts: " << m.where().toStdString();
            }
        }
        EXPECT_EQ(0, nOpen) << sz;
    }
}

TEST(Catalogues, TranslationsKeepPlaceholdersAndMnemonics)
{
    for (const char* sz : TS_CATALOGUES)
        for (const CTsMessage& m : readCatalogue(sz)) {
            if (!m.bFinished || m.bNumerus)
                continue;
            EXPECT_EQ(placeholders(m.sSource), placeholders(m.sTranslation)) << m.where().toStdString();
            // Where more English texts show at once than Alt has letters,
            // some go without one on purpose, and say so.
            const bool bNoLetter = m.sTranslatorComment.startsWith(QLatin1String("No letter:"));
            EXPECT_EQ(hasMnemonic(m.sSource) && !bNoLetter, hasMnemonic(m.sTranslation))
                << "mnemonic: " << m.where().toStdString() << " -> " << m.sTranslation.toStdString();
        }
}

TEST(Catalogues, CompiledCataloguesHoldTheTranslations)
{
    struct Sample
    {
        const char* szCatalogue;
        const char* szContext;
        const char* szSource;
        const char* szEnglish;
    };
    const Sample aSamples[] = {
        {"sorvanta_en", "ActionAreaWidget", "&Endlosschleife", "&Loop"},
        {"include_en", "CBackgrWorkProtDlg", "Bitte warten", "Please wait"},
    };
    for (const char* sz : TS_CATALOGUES) {
        SCOPED_TRACE(sz);
        QTranslator tr;
        ASSERT_TRUE(tr.load(QString(sz), QStringLiteral(SORVANTA_MODULE_DIR "/translations")));
        for (const Sample& s : aSamples) {
            if (QLatin1String(s.szCatalogue) == QLatin1String(sz)) {
                EXPECT_EQ(QString::fromUtf8(s.szEnglish), tr.translate(s.szContext, s.szSource));
            }
        }
        // Every finished text of the .ts, so a stale compiled catalogue shows.
        int nChecked = 0;
        for (const CTsMessage& m : readCatalogue(sz)) {
            if (!m.bFinished || m.bNumerus)
                continue;
            const QByteArray baSource = m.sSource.toUtf8(), baComment = m.sComment.toUtf8();
            EXPECT_EQ(m.sTranslation, tr.translate(m.sContext.toUtf8().constData(), baSource.constData(),
                                                   m.sComment.isEmpty() ? nullptr : baComment.constData()))
                << m.where().toStdString();
            ++nChecked;
        }
        EXPECT_GT(nChecked, 0);
    }
}

/*
 * Compares texts and lookups collected by a test with the message catalogues, which are read once
 * and then shared by all checks. One check finds seen texts that equal a German source or fit its
 * pattern, another looks for German letters and words without using the catalogues. The translator
 * class records context and text pairs as they are looked up; its report later sets them against
 * the contexts filed for the same source. Recording and reading share one mutex, so a report
 * covers the lookups made up to that moment.
 */
#include "CatalogueCheck.h"

#include "TsCatalogue.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QRegularExpression>

#include <map>
#include <vector>

namespace {

// A doubled ampersand stands for a literal one, so it is parked as a control character while the
// single ones go: "Save && &Quit" becomes "Save & Quit". An ampersand before a space stays. The
// Unicode option makes umlauts count as word characters, so "&Übung" loses its mark too.
QString withoutMnemonic(QString s)
{
    s.replace(QStringLiteral("&&"), QStringLiteral("\x1f"));
    s.remove(QRegularExpression(QStringLiteral("&(?=\\w)"), QRegularExpression::UseUnicodePropertiesOption));
    return s.replace(QChar(0x1f), QLatin1Char('&'));
}

// A German source text whose English differs, made ready once for the
// comparison with what a test saw.
struct CGermanText
{
    QString sContext;
    QString sPlain;        // without mnemonics
    QRegularExpression re; // with arguments: the fixed parts in order, the arguments anything; else invalid
};

struct Catalogues
{
    std::vector<CTsMessage> entries;
    std::multimap<QString, QString> contextsOfSource;
    std::vector<CGermanText> german; // in catalogue order
    Catalogues()
    {
        for (const char* sz : TS_CATALOGUES) {
            for (CTsMessage& e : readTs(tsPath(sz))) {
                // The index takes its copies before the entry is moved into the list, as the move
                // may leave the strings empty.
                contextsOfSource.emplace(e.sSource, e.sContext);
                entries.push_back(std::move(e));
            }
        }
        const QRegularExpression arg(QStringLiteral("%\\d")), argSplit(QStringLiteral("%L?\\d+"));
        for (const CTsMessage& e : entries) {
            // A text whose English differs only in its letter ("&Tempo",
            // "Temp&o") looks the same in both languages.
            if (withoutMnemonic(e.sTranslation) == withoutMnemonic(e.sSource) || e.sSource.trimmed().isEmpty())
                continue;
            CGermanText g{e.sContext, withoutMnemonic(e.sSource), QRegularExpression()};
            if (g.sPlain.contains(arg)) {
                const QStringList parts = g.sPlain.split(argSplit);
                // Too little fixed text would match nearly anything: "%1: %2" leaves only a colon.
                // Such an entry keeps an empty pattern and is found only by equality. "Datei %1
                // fehlt" has enough, and any text may stand in place of the argument.
                if (parts.join(QString()).trimmed().size() >= 8) {
                    QString sPattern = QRegularExpression::escape(parts.first());
                    for (int i = 1; i < parts.size(); ++i)
                        sPattern += QStringLiteral("(.*)") + QRegularExpression::escape(parts[i]);
                    g.re = QRegularExpression(QStringLiteral("^") + sPattern + QStringLiteral("$"),
                                              QRegularExpression::DotMatchesEverythingOption);
                    g.re.optimize();
                }
            }
            german.push_back(std::move(g));
        }
    }
};

const Catalogues& catalogues()
{
    // Built on the first call, so the files are read only when a check needs them.
    static const Catalogues c;
    return c;
}

} // namespace

QStringList germanSourceTexts(const QStringList& seen)
{
    QStringList found;
    const Catalogues& c = catalogues();
    for (const QString& sSeen : seen) {
        const QString sPlain = withoutMnemonic(sSeen);
        for (const CGermanText& g : c.german) {
            // A default pattern is empty but still valid, and it would match every text; hence the
            // test for emptiness besides validity.
            if (g.sPlain == sPlain || (g.re.isValid() && !g.re.pattern().isEmpty() && g.re.match(sPlain).hasMatch())) {
                found << g.sContext + ": " + sSeen;
                break;
            }
        }
    }
    found.removeDuplicates();
    return found;
}

QStringList germanLookingTexts(const QStringList& seen)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Word boundaries keep "die" from being found inside "audience". Tags are removed from a copy
    // first, so words inside markup do not count and the text is reported as it was seen.
    static const QRegularExpression german(
        QStringLiteral("[äöüÄÖÜß]|\\b(und|nicht|Sie|der|die|das|ist|wurde|werden|kann|Fehler|bitte|Bitte|"
                       "Datei|wählen|Wählen|Übung|Benutzer|löschen|speichern)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    QStringList found;
    for (const QString& s : seen)
        if (QString(s).remove(tag).contains(german))
            found << s;
    found.removeDuplicates();
    return found;
}

CLookupWatch::CLookupWatch() = default;
CLookupWatch::~CLookupWatch() = default;

// A null string tells Qt to ask the next translator, so watching does not change what is shown.
// The set keeps repeated lookups once.
QString CLookupWatch::translate(const char* szContext, const char* szSource, const char*, int) const
{
    if (szContext && szSource) {
        QMutexLocker lock(&m_mutex);
        m_lookups.emplace(QString::fromUtf8(szContext), QString::fromUtf8(szSource));
    }
    return QString();
}

QStringList CLookupWatch::misplacedLookups() const
{
    // Copied under the lock and compared after it, so lookups from other threads need not wait for
    // the catalogues to be read.
    std::set<std::pair<QString, QString>> lookups;
    {
        QMutexLocker lock(&m_mutex);
        lookups = m_lookups;
    }
    QStringList l;
    const Catalogues& c = catalogues();
    std::set<QString> ownContexts;
    for (const auto& [sSource, sContext] : c.contextsOfSource)
        ownContexts.insert(sContext);
    for (const auto& [sContext, sSource] : lookups) {
        // Qt's own lookups ("OK" of a button box, key names of a shortcut)
        // under its own classes, where our catalogues hold nothing.
        if (!ownContexts.count(sContext) && sContext.startsWith('Q') && sContext.size() > 1 && sContext[1].isUpper())
            continue;
        // One source may be filed under several contexts; a lookup is in order if any of them is
        // its own, and is otherwise reported with all of them.
        const auto range = c.contextsOfSource.equal_range(sSource);
        if (range.first == range.second)
            continue; // not one of ours (Qt's own texts, or a name)
        QStringList others;
        bool bFound = false;
        for (auto it = range.first; it != range.second; ++it) {
            bFound = bFound || it->second == sContext;
            others << it->second;
        }
        if (!bFound)
            l << sContext + ": \"" + sSource.left(70) + "\" (catalogued under " + others.join(", ") + ")";
    }
    return l;
}

// Matches the strings exactly as they were looked up, mnemonics and placeholders included.
bool CLookupWatch::lookedUp(const QString& sContext, const QString& sSource) const
{
    QMutexLocker lock(&m_mutex);
    return m_lookups.count({sContext, sSource}) > 0;
}

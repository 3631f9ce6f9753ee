#pragma once
// The English catalogues installed for the length of a test, with a watch
// on every lookup: faults() lists what the English program would still show
// in German, and every lookup under a context that does not hold the text.
// For tests of one dialog or engine that run without the main window
// (LanguageGuiTest does the same for the whole window).

#include "CatalogueCheck.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>
#include <vector>

class CEnglishCatalogues
{
public:
    // sTranslationsDir: the module folder's "translations".
    explicit CEnglishCatalogues(const QString& sTranslationsDir)
    {
        for (const char* sz : {"sorvanta_en", "include_en"}) {
            m_translators.emplace_back(new QTranslator);
            m_bLoaded = m_translators.back()->load(QString::fromLatin1(sz), sTranslationsDir) && m_bLoaded;
            QCoreApplication::installTranslator(m_translators.back().get());
        }
        QCoreApplication::installTranslator(&m_watch); // last installed, asked first
    }
    ~CEnglishCatalogues()
    {
        QCoreApplication::removeTranslator(&m_watch);
        for (auto& p : m_translators)
            QCoreApplication::removeTranslator(p.get());
    }
    CEnglishCatalogues(const CEnglishCatalogues&) = delete;
    CEnglishCatalogues& operator=(const CEnglishCatalogues&) = delete;

    bool loaded() const { return m_bLoaded; }
    // German among the texts seen (a catalogue's source text, or German
    // words), then the misplaced lookups so far.
    QStringList faults(const QStringList& seen) const
    {
        QStringList l;
        for (const QString& s : germanSourceTexts(seen) + germanLookingTexts(seen))
            l << QStringLiteral("German: ") + s;
        for (const QString& s : m_watch.misplacedLookups())
            l << QStringLiteral("looked up under a context without it: ") + s;
        l.removeDuplicates();
        return l;
    }

private:
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    CLookupWatch m_watch;
    bool m_bLoaded = true;
};

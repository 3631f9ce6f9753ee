#pragma once
// Checks of what a window test shows in English against the program's own
// catalogues (translations/*.ts of the source tree): texts still in German,
// and lookups under a context that the catalogues file the text elsewhere.

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <set>
#include <utility>

// The texts of seen that are a German source text of the catalogues whose
// English differs (placeholders match anything, mnemonics are ignored).
QStringList germanSourceTexts(const QStringList& seen);

// The texts of seen that read as German although no catalogue entry matches
// them whole: a text put together from a translated part and a German one,
// or German that never reached a catalogue (umlauts, ß, or a German word
// that English does not use).
QStringList germanLookingTexts(const QStringList& seen);

// Installed as the last translator (so asked first), it notes every lookup
// and answers none, leaving the answer to the catalogues beneath it.
class CLookupWatch : public QTranslator
{
public:
    CLookupWatch();
    ~CLookupWatch() override;

    QString translate(const char* szContext, const char* szSource, const char* szDisambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

    // Each lookup of a catalogued German text under a context that does not
    // hold it, as "context: text (catalogued under ...)".
    QStringList misplacedLookups() const;
    bool lookedUp(const QString& sContext, const QString& sSource) const;

private:
    mutable QMutex m_mutex;
    mutable std::set<std::pair<QString, QString>> m_lookups;
};

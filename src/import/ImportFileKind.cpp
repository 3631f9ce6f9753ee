/*
 * Decides what kind of import file a path names, from its first bytes where they are conclusive
 * and from its suffix otherwise. The suffix tables serve both the recognition of names and the
 * patterns for file dialogs, so a suffix added to a table takes effect in both.
 */
#include "ImportFileKind.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Enough for an XML declaration, a document type and long comments before
// the root element of a score.
constexpr qint64 HEAD_BYTES = 4096;

const char* const COMPRESSED_SUFFIXES[] = {"mirx", "mxl"};
const char* const PLAIN_SUFFIXES[] = {"mir", "musicxml", "xml"};
const char* const MIDI_SUFFIXES[] = {"mid"};

// Taking the array by reference lets N be deduced, so the tables need no end marker or count.
template <size_t N>
bool isOneOf(const QString& sSuffix, const char* const (&list)[N])
{
    for (const char* psz : list)
        if (sSuffix.compare(QLatin1String(psz), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

template <size_t N>
void addPatterns(QStringList& v, const char* const (&list)[N])
{
    for (const char* psz : list)
        v << QStringLiteral("*.") + QLatin1String(psz);
}

} // namespace

EImportKind importKindOfSuffix(const QString& sSuffix)
{
    if (isOneOf(sSuffix, MIDI_SUFFIXES))
        return EImportKind::MIDI;
    if (isOneOf(sSuffix, COMPRESSED_SUFFIXES))
        return EImportKind::SCORE_COMPRESSED;
    if (isOneOf(sSuffix, PLAIN_SUFFIXES))
        return EImportKind::SCORE_PLAIN;
    return EImportKind::UNKNOWN;
}

EImportKind importKindOfContent(const QByteArray& head)
{
    if (head.startsWith("MThd"))
        return EImportKind::MIDI;
    // The ZIP signature alone decides; the archive's entries are not looked at.
    if (head.startsWith(QByteArray("PK\x03\x04", 4)))
        return EImportKind::SCORE_COMPRESSED;
    int i = head.startsWith("\xEF\xBB\xBF") ? 3 : 0; // UTF-8 byte order mark
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    // A declaration is enough, whatever root element follows it.
    if (head.mid(i).startsWith("<?xml"))
        return EImportKind::SCORE_PLAIN;
    // Without a declaration: markup from the start (a document type or a
    // comment may precede the root element).
    if (i < head.size() && head[i] == '<' && (head.contains("<score-partwise") || head.contains("<score-timewise")))
        return EImportKind::SCORE_PLAIN;
    return EImportKind::UNKNOWN;
}

EImportKind importKindOfFileContent(const QString& sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? importKindOfContent(f.read(HEAD_BYTES)) : EImportKind::UNKNOWN;
}

EImportKind detectImportKind(const QString& sPath)
{
    const EImportKind kind = importKindOfFileContent(sPath);
    // A MIDI file named "song.xml" is thus MIDI, while an empty "song.mxl" counts as
    // SCORE_COMPRESSED.
    return kind != EImportKind::UNKNOWN ? kind : importKindOfSuffix(QFileInfo(sPath).suffix());
}

QString scoreFilePatterns()
{
    // Gives "*.mirx *.mxl *.mir *.musicxml *.xml", in table order.
    QStringList v;
    addPatterns(v, COMPRESSED_SUFFIXES);
    addPatterns(v, PLAIN_SUFFIXES);
    return v.join(QLatin1Char(' '));
}

QString midiFilePatterns()
{
    QStringList v;
    addPatterns(v, MIDI_SUFFIXES);
    return v.join(QLatin1Char(' '));
}

bool isImportFileName(const QString& sPath)
{
    // Goes by the name alone and never opens the file, so it need not exist.
    return importKindOfSuffix(QFileInfo(sPath).suffix()) != EImportKind::UNKNOWN;
}

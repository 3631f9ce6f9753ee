#pragma once
// What a file handed to the template import holds: a Standard MIDI File, a
// compressed MusicXML score (".mxl", and the program's ".mirx") or a plain
// one (".musicxml", ".xml", and the program's ".mir"). Users' files carry
// any of these names, and some carry the wrong one; the content decides
// where it shows its kind, the name decides where it does not, so that a
// damaged file is refused as what its name promises.

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class EImportKind { UNKNOWN, MIDI, SCORE_COMPRESSED, SCORE_PLAIN };

// The kind that a suffix (without the point, any case) promises.
EImportKind importKindOfSuffix(const QString& sSuffix);
// The kind that the first bytes of a file show: "MThd", a ZIP header, an XML
// declaration or a MusicXML root element; UNKNOWN when none of these.
EImportKind importKindOfContent(const QByteArray& head);
// importKindOfContent of the first bytes of the file at sPath; UNKNOWN when
// it cannot be read.
EImportKind importKindOfFileContent(const QString& sPath);
// The kind of the file at sPath (a path or a resource path beginning with
// ":"): its content where that shows it, else its suffix. An unreadable
// file goes by its suffix, so that its reader reports why it cannot read it.
EImportKind detectImportKind(const QString& sPath);

inline bool isScoreKind(EImportKind kind)
{
    return kind == EImportKind::SCORE_COMPRESSED || kind == EImportKind::SCORE_PLAIN;
}

// Suffixes of the file dialogs' filters, as "*.mirx *.mxl" lists.
QString scoreFilePatterns(); // compressed and plain scores
QString midiFilePatterns();
// True when a file of this name goes to the template import.
bool isImportFileName(const QString& sPath);

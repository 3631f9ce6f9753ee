#pragma once
// Reading a score file: plain MusicXML ("mir") or the compressed MusicXML
// container ("mirx", a zip whose META-INF/container.xml names the root file).
// The kind is told by the content, not by the suffix.

#include <QByteArray>
#include <QString>

namespace tn {

// Largest score file, and largest unpacked root file, that the library reads.
constexpr qint64 MAX_SCORE_BYTES = 64 * 1024 * 1024;

// The MusicXML text of the score in sPath; returns an ErrorCode.
int readScoreXml(const QString& sPath, QByteArray& xml);

// The same for the bytes of a score file already in memory.
int extractScoreXml(const QByteArray& fileBytes, QByteArray& xml);

} // namespace tn

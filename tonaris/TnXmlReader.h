#pragma once
// MusicXML (score-partwise, and score-timewise) into the library's score model.

#include <QByteArray>

namespace tn {

struct Score;

// Reads the MusicXML text into score (replaced whole); returns an ErrorCode.
// Never crashes on bad input: malformed XML, unknown roots, absurd divisions
// or durations and oversized scores give their codes.
int readMusicXml(const QByteArray& xml, Score& score);

} // namespace tn

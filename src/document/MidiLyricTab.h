#pragma once
// The lyric syllables of one template voice with their rhythm times.

#include <QString>

#include <vector>

class CArchive;

// Built by the MIDI import, kept and stored by the document. A plain value.
// A syllable whose text ends with "_" is held over the following notes.
class CMidiLyricTab
{
public:
    std::vector<double> m_vRhythmT;    // start of each syllable in whole notes from the
                                       // template's start (count-in included), strictly rising
    std::vector<QString> m_vSyllables; // text of each syllable, as many as times

    int getNumEntries() const { return int(m_vRhythmT.size()); }
    void clear();
    // Appends one syllable; the caller keeps the times rising.
    void append(double dRhythmT, const QString& sText);

    // Stored form: int32 version 1, the times, the texts. A loaded table whose
    // two lists differ in length or whose times do not rise is a damaged
    // record: it is emptied and the stream is marked as holding corrupt data.
    void serialize(CArchive& ar);
    enum { MIN_STORED_BYTES = 12 }; // no syllables
};

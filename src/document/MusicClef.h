#pragma once
// The clef: type 0 treble, 1 alto, 2 tenor, 3 bass; octave shift -1, 0, +1.
// Staff positions count diatonic steps above the middle line of the staff
// (0 on the middle line, 1 the space above, negative below).

#include <QChar>
#include <QIcon>
#include <QString>

class CArchive;

class CMusicClef
{
public:
    enum { TREBLE = 0, ALTO = 1, TENOR = 2, BASS = 3, NUM_TYPES = 4 };

    CMusicClef() = default;
    CMusicClef(int nType, int nOct)
        : m_nType(nType)
        , m_nOct(nOct)
    {}

    // Translated names (context "CMusicClef"); values outside the tables are fatal.
    static QString getTypeName(int nType, bool bLong); // "Violin" / "Violinschlüssel"
    static QString getOctName(int nOct);               // 1, 0, -1
    static QIcon getTypeIcon(int nType);               // musicClefTreble.png ...
    static QIcon getOctIcon(int nOct);                 // musicClefOctP1/0/M1.png

    // Staff position of a diatonic step (60 = middle C) and back.
    int getPitchLinePos(int nStep) const;
    int getLinePosPitch(int nPos) const;

    // The clef sign and its staff position; the octave mark and its position
    // (character 0 and position 0 without octave shift).
    void getDrawInfo(QChar& clefGlyph, int& nClefPos, QChar& octGlyph, int& nOctPos) const;

    bool operator==(const CMusicClef& o) const { return m_nType == o.m_nType && m_nOct == o.m_nOct; }
    bool operator!=(const CMusicClef& o) const { return !(*this == o); }

    // int32 version 1, int32 type, int32 octave shift. Values outside the
    // tables mark the stream corrupt and leave the treble clef.
    void serialize(CArchive& ar);

public:
    int m_nType = TREBLE;
    int m_nOct = 0;
};

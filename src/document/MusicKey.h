#pragma once
// The key signature, counted in fifths: 0 C major / A minor, +n n sharps,
// -n n flats. Names, icons and drawing cover -6..+6, the accidental table
// -7..+7; keys from outside pass through limitKey or transpose.

#include <QChar>
#include <QIcon>
#include <QString>

#include <vector>

class CArchive;
class CMusicClef;

class CMusicKey
{
public:
    CMusicKey() = default;
    CMusicKey(int nFifths, bool bMinor)
        : m_nFifths(nFifths)
        , m_bMinor(bMinor)
    {}

    // Translated names (context "CMusicKey"); a key outside -6..+6 is fatal.
    static QString getKeyName(int nFifths);                  // "G-Dur / e-Moll (1#)"
    static QString getKeyToneName(int nFifths, bool bMinor); // "G", "e"
    static QString getKeyTypeName(bool bMinor);              // "Dur", "Moll"
    QString getName() const;                                 // "G-Dur", "fis-Moll"

    // Resource icons below ":/include/icons/".
    static QIcon getKeyIcon(int nFifths);            // musicKey0, musicKeySh3, musicKeyFl2
    static QIcon getTranspIcon(int nDir, bool bOct); // musicKeyTransp[Oct]{0,M,P}

    // The alteration (-1, 0, +1) of the steps C..B in this key; tab gets 7 entries.
    void getAlterTab(std::vector<int>& tab) const;

    // Moves the key by nSemi semitones on the circle of fifths into -6..+6;
    // the sign of nDir decides the tritone key (negative: flats, positive:
    // sharps, 0: the side of the old key).
    void transpose(int nSemi, int nDir);

    // The key signature's glyph (0 without accidentals) and the staff
    // positions of its accidentals in the clef (0 = middle line).
    void getDrawInfo(const CMusicClef& clef, QChar& glyph, std::vector<int>& positions) const;

    void limitKey(); // clamps the fifths to -6..+6

    bool operator==(const CMusicKey& o) const { return m_nFifths == o.m_nFifths && m_bMinor == o.m_bMinor; }
    bool operator!=(const CMusicKey& o) const { return !(*this == o); }

    // int32 version 1, int32 fifths, bool8 minor. A stored key beyond seven
    // accidentals marks the stream corrupt; seven are clamped to six.
    void serialize(CArchive& ar);

public:
    int m_nFifths = 0;
    bool m_bMinor = false;
};

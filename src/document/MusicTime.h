#pragma once
// The time signature of the notation (numerator / denominator, 4/4 by default).

#include "rational.h"

#include <QString>

class CArchive;

class CMusicTime
{
public:
    CMusicTime() = default;
    CMusicTime(int nNum, int nDenom)
        : m_nNum(nNum)
        , m_nDenom(nDenom)
    {}

    // The length of one bar in whole notes, reduced (6/8 gives 3/4).
    rational getRhythmDur() const;
    QString toString() const; // "3/4"

    bool operator==(const CMusicTime& o) const { return m_nNum == o.m_nNum && m_nDenom == o.m_nDenom; }
    bool operator!=(const CMusicTime& o) const { return !(*this == o); }

    // int32 version 1, int32 numerator, int32 denominator. A stored signature
    // without a positive numerator and denominator is damage: the stream is
    // marked corrupt and 4/4 stays.
    void serialize(CArchive& ar);

public:
    int m_nNum = 4;
    int m_nDenom = 4;
};

/*
 * Compares the import switches and stores them as single bytes behind a version number.
 */
#include "TonarisFlags.h"

#include "Archive.h"

bool CTonarisFlags::operator==(const CTonarisFlags& o) const
{
    return m_bTempoChanges == o.m_bTempoChanges && m_bRepeats == o.m_bRepeats && m_bJumps == o.m_bJumps &&
           m_bDynamics == o.m_bDynamics && m_bSpecialRhythms == o.m_bSpecialRhythms && m_bOrnaments == o.m_bOrnaments;
}

void CTonarisFlags::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion); // read and not examined
    // The bytes carry no names, so this order is the stored format; reordering the lines would
    // swap switches in existing records.
    serBool8(ar, m_bTempoChanges);
    serBool8(ar, m_bRepeats);
    serBool8(ar, m_bJumps);
    serBool8(ar, m_bDynamics);
    serBool8(ar, m_bSpecialRhythms);
    serBool8(ar, m_bOrnaments);
}

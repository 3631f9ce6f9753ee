/*
 * Turns a staff position into a pitch-axis value by spreading seven staff steps evenly over twelve
 * semitones.
 */
#include "StaffPitch.h"

#include "SongDoc.h"

double staffLinePitch(const CSongDoc& doc, int nLinePos)
{
    const int s = doc.m_noteSett.m_clef.getLinePosPitch(nLinePos);
    const double t = doc.m_noteSett.m_nTransp;
    // The factor is 12/7, so a transposition of 12 takes off 7 steps and lowers the result by 12.
    // With s = 60 and t = 0 the result is about 60.36.
    return (t / -12.0 * 7.0 + s - 60 + 0.5) * 1.7142857142857142 + 59.5;
}

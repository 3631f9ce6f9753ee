/*
 * Finds default instruments and reads or writes a keyboard view's settings, with a reset before
 * reading and again on a bad program.
 */
#include "ClavSettings.h"

#include "Archive.h"
#include "MusicReadCheck.h"

int CClavSettings::getDefInstrInd(int nProgram)
{
    for (int i = 0; i < NUM_DEF_INSTR; ++i) {
        if (DEF_INSTR[i] == nProgram)
            return i;
    }
    return -1;
}

void CClavSettings::serialize(CArchive& ar)
{
    if (!ar.isStoring())
        *this = CClavSettings();
    int nVersion = 1;
    serInt32(ar, nVersion);
    serInt32(ar, m_nVolume);
    serInt32(ar, m_nInstr);
    serInt32(ar, m_nAltInstr);
    serBool8(ar, m_bCMarker);
    serBool8(ar, m_bOctSep);
    if (ar.isStoring())
        return;
    if (m_nInstr < 0 || m_nInstr > 127 || m_nAltInstr < 0 || m_nAltInstr > 127) {
        markReadCorrupt(ar);
        *this = CClavSettings();
        return;
    }
    // Program 40 read with alternative 0 gives 40 for both; program 73 leaves the alternative as
    // read.
    if (getDefInstrInd(m_nInstr) < 0)
        m_nAltInstr = m_nInstr;
}

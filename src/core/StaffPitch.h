#pragma once
// Where the staff lies on the pitch axis: the pitch-axis value of a staff
// position under a document's clef and transposition. The kernel and the
// views' paint code (which gets the document handed) share it.

class CSongDoc;

// The pitch-axis value (MIDI pitch scale) of staff position nLinePos
// (0: the middle line, steps of one line or space).
double staffLinePitch(const CSongDoc& doc, int nLinePos);

#pragma once
// The pitch curve's samples of a document's recording (100 a second, sample
// i standing for the time (i + 0.5) / 100 s): which recording and how many of
// its samples count, the sample index of a time, and the sample interpolated
// at a time. The kernel's curve operations work on its own document through
// these; the curve painter on the document it is handed. GUI thread only.

class CSongDoc;
class CSongRecording;
class CSongSample;

// The recording nRec of practice mode nMode (a mode outside 0..1 and a
// negative nRec: the document's current ones, written back) and n, the
// samples that count: the document's song-sample count, bounded by the
// samples the recording holds. Null (and n 0) when there is none or n is 0.
CSongRecording* curveRecording(const CSongDoc& doc, int& nMode, int& nRec, int& n);

// The sample index of dTime (seconds) in the current practice mode, clamped
// to the document's length (0 without samples).
int curveSampleIndex(const CSongDoc& doc, double dTime);

// The sample at dTime (seconds) interpolated between its two neighbours
// among the n samples of rec (n > 0), clamped to them.
void interpolCurveSample(const CSongRecording& rec, int n, double dTime, CSongSample& out, bool bWithOtAmpl);

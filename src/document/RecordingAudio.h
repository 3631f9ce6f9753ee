#pragma once
// The recorded audio of a project in its stored form, the run-length form
// of the mono sample buffer (CWavePool::serializeRLE): int32 rate, int32
// sample count, then the run-length code of the 16-bit sample codes
// (RunLength.h). Written and read here in whole blocks, since a recording of
// several minutes holds millions of samples; the bytes are those of
// CWavePool::serializeRLE.

class CArchive;
class CWavePool;

// A take holds its samples only as far as it was written (CSongRecording):
// the buffer is the first samples of nLength, silence the rest.

// Writes the take of nLength samples (at least the buffer's size) whose
// held part is the buffer; nMinRun equal codes make a repeated run. The
// silence after the held part costs one run and is never read.
void storeRecordingAudio(CArchive& ar, const CWavePool& pool, int nLength, int nMinRun);
// Reads a take of exactly nSamples samples into its held part: a repeated
// run of silence at the end is not held. A record of another length or a
// damaged one is refused before its samples are allocated: the stream is
// marked corrupt and the buffer emptied.
void loadRecordingAudio(CArchive& ar, CWavePool& pool, int nSamples);

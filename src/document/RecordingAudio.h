#pragma once
// The recorded audio of a project in its stored form, the run-length form
// of the mono sample buffer (CWavePool::serializeRLE): int32 rate, int32
// sample count, then the run-length code of the 16-bit sample codes
// (RunLength.h). Written and read here in whole blocks, since a recording of
// several minutes holds millions of samples; the bytes are those of
// CWavePool::serializeRLE.

class CArchive;
class CWavePool;

// Writes the buffer; nMinRun equal codes make a repeated run.
void storeRecordingAudio(CArchive& ar, const CWavePool& pool, int nMinRun);
// Reads a buffer of exactly nSamples samples. A record of another length or
// a damaged one is refused before its samples are allocated: the stream is
// marked corrupt and the buffer emptied.
void loadRecordingAudio(CArchive& ar, CWavePool& pool, int nSamples);

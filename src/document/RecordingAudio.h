#pragma once
// The recorded audio of a project in its stored form, the run-length form
// of the mono sample buffer (CWavePool::serializeRLE): int32 rate, int32
// sample count, then the run-length code of the 16-bit sample codes
// (RunLength.h). Written and read here in whole blocks, since a recording of
// several minutes holds millions of samples; the bytes are those of
// CWavePool::serializeRLE.

#include <cstddef>
#include <vector>

class CArchive;
class CWavePool;

// A take's buffer is as long as the practice (ten minutes are 53 MB) but is
// written only as the take grows. The pages of vAudio[nFirst..] that hold
// nothing but zeros go back to the system: they read as zeros and are
// taken again where a sample is written. Every element from nFirst on must
// be 0.
void releaseSilentPages(std::vector<float>& vAudio, size_t nFirst);

// Writes the buffer; nMinRun equal codes make a repeated run.
void storeRecordingAudio(CArchive& ar, const CWavePool& pool, int nMinRun);
// Reads a buffer of exactly nSamples samples. A record of another length or
// a damaged one is refused before its samples are allocated: the stream is
// marked corrupt and the buffer emptied.
void loadRecordingAudio(CArchive& ar, CWavePool& pool, int nSamples);

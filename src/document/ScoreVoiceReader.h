#pragma once
// CScoreVoiceReader: what the document needs of the score library to rebuild
// a voice's notation from its stored score file. The score-library binding
// (CTonaris) implements it; the kernel hands its binding to the document it
// owns, and tests hand in the real binding or a fake. GUI thread only.

#include "rational.h"

#include <QString>

#include <vector>

class CMusicChord;
class CMusicClef;
class CMusicKey;
class CMusicTime;
class CTonarisFlags;

class CScoreVoiceReader
{
public:
    virtual ~CScoreVoiceReader() = default;

    // The switches of the next loadMirFile.
    virtual void setFlags(const CTonarisFlags& flags) = 0;
    // Reads a score file ("mirx" or "mir"); false when it cannot be read or
    // no library is loaded.
    virtual bool loadMirFile(const QString& sPath) = 0;
    // The notation of voice nVoice of staff nStaff of the loaded score over
    // all its systems, in the time signature with the up-beat offset; the
    // first clef and key where asked for (each may be null).
    virtual void buildCompleteVoiceScore(int nStaff, int nVoice, const CMusicTime& time, rational offset,
                                         std::vector<CMusicChord>& chords, CMusicClef* pClef, bool* pbClefFound,
                                         CMusicKey* pKey, bool* pbKeyFound) = 0;
};

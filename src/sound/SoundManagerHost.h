#pragma once
// CSoundManagerHost: what the sound manager asks of the kernel. The kernel's
// side implements it (src/core), so the sound engine calls no later
// subsystem; tests give a host of their own. GUI thread only. Times in
// seconds of the current practice mode, sample indices of its current
// recording.

#include <QString>

class CConfigSound;
class CCourseSpecialBehav;
class CSongDoc;

class CSoundManagerHost
{
public:
    virtual ~CSoundManagerHost() = default;

    virtual CSongDoc* getDoc() const = 0;
    virtual CConfigSound* getConfigSound() const = 0;
    virtual double getPlayCursor() const = 0;
    // The kernel's setter: limits, stores, tells the sound manager, notifies.
    virtual void setPlayCursor(double dPos) = 0;
    virtual double getMouseCursor() const = 0;
    virtual bool areaExists() const = 0;
    virtual int timeToSongSampleInd(double dTime) const = 0;   // int(t x 100), clamped
    virtual int timeToRecordSampleInd(double dTime) const = 0; // int(t x 22050), clamped
    // The open course exercise's behaviour; a default record when none.
    virtual CCourseSpecialBehav getCourseBehav() const = 0;

    // Curve post-processing of the current recording (bLeftSide: looking
    // only backwards), the whole curve, and the window sizes in samples.
    virtual void calcSongSampleCorrPitch(int nSample, bool bLeftSide) = 0;
    virtual void calcSongSamplePostprocValid(int nSample, bool bLeftSide) = 0;
    virtual void calcSongSampleDiscrPitch(int nSample, bool bLeftSide) = 0;
    virtual void calcSongSampleSmPitch(int nSample, bool bLeftSide) = 0;
    virtual void calcSongSampleAll() = 0;
    virtual int getSongCorrPitchWindSize() const = 0;
    virtual int getSongPostprocValidWindSize() const = 0;
    virtual int getSongDiscrPitchWindSize() const = 0;
    virtual int getSongSmPitchWindSize() const = 0;

    // Rating (-1: all tones), total rating, automatic octave, exercise test.
    virtual void calcSpToneRating(int nTone) = 0;
    virtual void adaptDocRating() = 0;
    virtual void adaptRecOctAuto() = 0;
    virtual void testExPassed() = 0;

    // The kernel's own sound-state change (keeps a failure's text) and
    // keyboard reset, for stops the sound manager makes by itself.
    virtual bool requestSoundState(int nState) = 0;
    virtual void requestClavReset(int nClavID) = 0;
    // The calibration sound file, relative to the module folder.
    virtual QString getWizardCalibrFile() const = 0;
};

// Operations still to come; each leaves the document as it is.

#include "Kernel.h"

#include "CourseSpecialBehav.h"
#include "SongDoc.h"
#include "SongSample.h"

#include <cmath>

bool CKernel::fileOpen(const QString&, const CCourseOpenExInfo*) { return false; }
bool CKernel::fileSave(const QString&) { return false; }
void CKernel::importSpec(const CSpecImport*, int, int, const CCourseOpenExInfo*) {}
void CKernel::changeDocPractMode(int) {}
void CKernel::changeFreeModeDocDuration(double) {}
void CKernel::changeVoicePract(int, int) {}
void CKernel::changeSpToneSett(int, const CToneScoreSettings&) {}
void CKernel::transpose(int, bool) {}
void CKernel::transposeReset() {}
void CKernel::changeTuning(double) {}
void CKernel::changeSpecTempo(double) {}
void CKernel::clearRecordArea(double, double) {}
bool CKernel::exportWav(const QString&) { return false; }
void CKernel::changeDocRecogSett(const CRecogSettings&) {}
void CKernel::changeDocRatingSett(const CRatingSettings&) {}
void CKernel::changeDocDisplaySett(const CDisplaySettings&) {}
void CKernel::changeDocSoundSett(const CSoundSettings&) {}
void CKernel::changeDocNoteSett(const CNoteSettings&) {}
void CKernel::changeDocClavSett(int, const CClavSettings&) {}
CCourseSpecialBehav CKernel::getCourseBehav() const { return CCourseSpecialBehav(); }
void CKernel::calcSongSampleCorrPitch(int, bool, int, int) {}
void CKernel::calcSongSamplePostprocValid(int, bool, int, int) {}
void CKernel::calcSongSampleDiscrPitch(int, bool, int, int) {}
void CKernel::calcSongSampleSmPitch(int, bool, int, int) {}
void CKernel::calcSongSampleAll(int, int) {}
int CKernel::getSongDiscrPitchWindSize() const { return 15; }
int CKernel::getSongSmPitchWindSize() const { return 25; }
int CKernel::timeToSongSampleInd(double) const { return 0; }
int CKernel::timeToRecordSampleInd(double) const { return 0; }
void CKernel::getInterpolSongSample(double, CSongSample& out, bool, int, int) const { out = CSongSample(); }
double CKernel::pitchToFrq(double dPitch) const { return 440.0 * std::pow(2.0, (dPitch - 69.0) / 12.0); }
double CKernel::frqToPitch(double dFrq) const { return 69.0 + 12.0 * std::log2(dFrq / 440.0); }
double CKernel::linePosToPitch(int) const { return 60.0; }
void CKernel::calcSpToneRating(int) { m_vSpToneRatings.assign(m_pDoc->m_vSpToneStart.size(), CSpToneRating()); }
void CKernel::adaptDocRating() {}
void CKernel::adaptRatingInAllRecs() {}
void CKernel::changeRecOct(int, bool, bool) {}
void CKernel::adaptRecOctAuto() {}
void CKernel::testExPassed() {}

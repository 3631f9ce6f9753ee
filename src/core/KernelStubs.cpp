// Operations still to come; each leaves the document as it is.

#include "Kernel.h"

#include "CourseSpecialBehav.h"
#include "SongDoc.h"
#include "SongSample.h"

#include <cmath>

// None of these bodies reads its arguments, touches kernel state or emits a signal, so a caller
// that waits for an update after such a call gets none from it. The ones with a bool result return
// false, which tells the caller that nothing was done; no error text goes with it.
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

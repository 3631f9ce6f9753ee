// The entries of the score library (declared in TnExports.h). No exception
// leaves an entry.

#include "TnExports.h"

#include "TnErrors.h"
#include "TnLibrary.h"

using tn::Library;

namespace {

template <class F>
int guarded(F f)
{
    try {
        return f();
    } catch (...) {
        return tn::ERR_TOO_LARGE; // out of memory on an oversized score
    }
}

} // namespace

// Version: four bytes in the first int, the highest byte first.
TN_EXPORT int C00(int* pnVersion, int* pnReserved)
{
    if (pnVersion)
        *pnVersion = int(tn::LIBRARY_VERSION);
    if (pnReserved)
        *pnReserved = 0;
    return tn::OK;
}

// Set-up calls of the program, kept for their order only.
TN_EXPORT int C32(int)
{
    return tn::OK;
}
TN_EXPORT int C38(const int*)
{
    return tn::OK;
}
TN_EXPORT int C135(int, int)
{
    return tn::OK;
}

// Settings file: kind 4 the dynamics velocities, kind 7 the MIDI defaults.
TN_EXPORT int C42(int nKind, const QString* pPath, int)
{
    if (!pPath)
        return tn::ERR_ARGUMENT;
    return guarded([&] { return Library::instance().loadIni(nKind, *pPath); });
}

// Writes the loaded score as a Standard MIDI File.
TN_EXPORT int C78(const QString* pPath)
{
    if (!pPath)
        return tn::ERR_ARGUMENT;
    return guarded([&] { return Library::instance().saveMidi(*pPath); });
}

// Loads a score file (plain or compressed MusicXML).
TN_EXPORT int C79(int, const QString* pPath, int, int)
{
    if (!pPath)
        return tn::ERR_ARGUMENT;
    return guarded([&] {
        const int nErr = Library::instance().loadScore(*pPath);
        return nErr;
    });
}

// Option bits: those in nMask take the values of nValues.
TN_EXPORT int C92(int nMask, int nValues)
{
    Library::instance().setOptions(unsigned(nMask), unsigned(nValues));
    return tn::OK;
}

TN_EXPORT int C105()
{
    Library::instance().open();
    return tn::OK;
}

TN_EXPORT int C106()
{
    Library::instance().close();
    return tn::OK;
}

TN_EXPORT int C112(int nLanguage)
{
    Library::instance().setLanguage(nLanguage);
    return tn::OK;
}

// The records of the loaded score (null when there are none).
TN_EXPORT const unsigned char* C146(int)
{
    return Library::instance().firstSystem();
}
TN_EXPORT const unsigned char* C182(int)
{
    return Library::instance().firstSection();
}
TN_EXPORT const unsigned char* C183(int, int)
{
    return Library::instance().firstVoice();
}

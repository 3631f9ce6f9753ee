// A stand-in of the score library for the binding's tests. It logs every
// call with its arguments and hands back records that the test lays out.
// Built in several variants, each lacking some entries:
//   FAKE_NO_LOAD     no score entries (C78, C79)
//   FAKE_NO_INI      no settings entry (C42)
//   FAKE_NO_RECORDS  no record entries (C146, C182, C183) and no version (C00)

#include <QFileInfo>
#include <QString>

#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string g_sLog;
int g_nLoadResult = 0;
int g_nMidiResult = 0;
const unsigned char* g_pVoices = nullptr;
const unsigned char* g_pSystems = nullptr;
const unsigned char* g_pSections = nullptr;

void log(const std::string& s)
{
    g_sLog += s;
    g_sLog += ';';
}

std::string num(long long n)
{
    return std::to_string(n);
}

std::string fileName(const QString* pPath)
{
    return pPath ? QFileInfo(*pPath).fileName().toStdString() : std::string("null");
}

} // namespace

// ---- Control of the fake ----
FAKE_EXPORT const char* FakeLog()
{
    return g_sLog.c_str();
}
FAKE_EXPORT void FakeReset()
{
    g_sLog.clear();
    g_nLoadResult = g_nMidiResult = 0;
    g_pVoices = g_pSystems = g_pSections = nullptr;
}
FAKE_EXPORT void FakeSetResults(int nLoad, int nMidi)
{
    g_nLoadResult = nLoad;
    g_nMidiResult = nMidi;
}
FAKE_EXPORT void FakeSetRecords(const unsigned char* pVoices, const unsigned char* pSystems,
                                const unsigned char* pSections)
{
    g_pVoices = pVoices;
    g_pSystems = pSystems;
    g_pSections = pSections;
}

// ---- Entries of the library ----
#ifndef FAKE_NO_RECORDS
FAKE_EXPORT int C00(int* pnVersion, int* pnOther)
{
    log("C00(" + num(*pnVersion) + "," + num(*pnOther) + ")");
    *pnVersion = 0x02010304;
    *pnOther = 77;
    return 0;
}
#endif

FAKE_EXPORT int C32(int n)
{
    log("C32(" + num(n) + ")");
    return 0;
}

FAKE_EXPORT int C38(const int* p)
{
    log("C38(" + num(p[0]) + "," + num(p[1]) + "," + num(p[2]) + "," + num(p[3]) + ")");
    return 0;
}

#ifndef FAKE_NO_INI
FAKE_EXPORT int C42(int nKind, const QString* pPath, int n)
{
    log("C42(" + num(nKind) + "," + fileName(pPath) + "," + num(n) + ")");
    return 0;
}
#endif

#ifndef FAKE_NO_LOAD
FAKE_EXPORT int C78(const QString* pPath)
{
    log("C78(" + fileName(pPath) + ")");
    return g_nMidiResult;
}

FAKE_EXPORT int C79(int a, const QString* pPath, int b, int c)
{
    log("C79(" + num(a) + "," + fileName(pPath) + "," + num(b) + "," + num(c) + ")");
    return g_nLoadResult;
}
#endif

FAKE_EXPORT int C92(int nMask, int nValues)
{
    log("C92(" + num(nMask) + "," + num(nValues) + ")");
    return 0;
}

FAKE_EXPORT int C105()
{
    log("C105()");
    return 0;
}

FAKE_EXPORT int C106()
{
    log("C106()");
    return 0;
}

FAKE_EXPORT int C112(int nLanguage)
{
    log("C112(" + num(nLanguage) + ")");
    return 0;
}

FAKE_EXPORT int C135(int n, int m)
{
    log("C135(" + num(n) + "," + num(m) + ")");
    return 0;
}

#ifndef FAKE_NO_RECORDS
FAKE_EXPORT const unsigned char* C146(int)
{
    return g_pSystems;
}
FAKE_EXPORT const unsigned char* C182(int)
{
    return g_pSections;
}
FAKE_EXPORT const unsigned char* C183(int, int)
{
    return g_pVoices;
}
#endif

#include "PulseApi.h"

#include "Err.h"

#include <QFile>

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <type_traits>

namespace {

struct CPulseLoad
{
    std::once_flag m_once;
    QString m_sFile = QStringLiteral(SORVANTA_PULSE_SONAME);
    CPulseApi m_api;
    QString m_sErr;
    std::atomic<const CPulseApi*> m_pApi{nullptr};
};

CPulseLoad& state()
{
    static CPulseLoad s_load;
    return s_load;
}

QString dlError()
{
    const char* sz = dlerror();
    return sz ? QString::fromLocal8Bit(sz) : QString();
}

} // namespace

bool CPulseApi::load(const QString& sFile, QString& sErr)
{
    *this = CPulseApi();
    dlerror();
    // Local: nothing else of the program resolves against it by accident.
    void* pLib = dlopen(QFile::encodeName(sFile).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!pLib) {
        sErr = dlError();
        if (sErr.isEmpty())
            sErr = sFile;
        return false;
    }
    bool bOk = true;
    auto resolve = [&](auto& fn, const char* szName) {
        if (!bOk)
            return;
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(pLib, szName));
        if (!fn) {
            sErr = QStringLiteral("%1: %2").arg(sFile, QString::fromLatin1(szName));
            bOk = false;
        }
    };
#define SV_PULSE_RESOLVE(name) resolve(name, #name);
    SV_PULSE_FUNCTIONS(SV_PULSE_RESOLVE)
#undef SV_PULSE_RESOLVE
    if (!bOk) {
        *this = CPulseApi();
        dlclose(pLib);
    }
    return bOk;
}

QString pulseLibraryFile()
{
    return state().m_sFile;
}

void setPulseLibraryFileForTests(const QString& sFile)
{
    state().m_sFile = sFile;
}

const CPulseApi* pulseApi(QString* psErr)
{
    CPulseLoad& s = state();
    std::call_once(s.m_once, [&s] {
        if (s.m_api.load(s.m_sFile, s.m_sErr))
            s.m_pApi = &s.m_api;
    });
    const CPulseApi* pApi = s.m_pApi.load();
    if (!pApi && psErr)
        *psErr = s.m_sErr;
    return pApi;
}

const CPulseApi& pulse()
{
    const CPulseApi* pApi = state().m_pApi.load();
    if (!pApi)
        ERR(QStringLiteral("pulse - the PulseAudio client library is not loaded"));
    return *pApi;
}

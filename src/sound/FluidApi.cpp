#include "FluidApi.h"

#include "Err.h"

#include <QFile>

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <type_traits>

namespace {

struct CFluidLoad
{
    std::once_flag m_once;
    QString m_sFile = QStringLiteral(SORVANTA_FLUIDSYNTH_SONAME);
    CFluidApi m_api;
    QString m_sErr;
    std::atomic<const CFluidApi*> m_pApi{nullptr};
};

CFluidLoad& state()
{
    static CFluidLoad s_load;
    return s_load;
}

QString dlError()
{
    const char* sz = dlerror();
    return sz ? QString::fromLocal8Bit(sz) : QString();
}

} // namespace

bool CFluidApi::load(const QString& sFile, QString& sErr)
{
    *this = CFluidApi();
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
#define SV_FLUID_RESOLVE(name) resolve(name, #name);
    SV_FLUID_FUNCTIONS(SV_FLUID_RESOLVE)
#undef SV_FLUID_RESOLVE
    if (!bOk) {
        *this = CFluidApi();
        dlclose(pLib);
    }
    return bOk;
}

QString fluidLibraryFile()
{
    return state().m_sFile;
}

void setFluidLibraryFileForTests(const QString& sFile)
{
    state().m_sFile = sFile;
}

const CFluidApi* fluidApi(QString* psErr)
{
    CFluidLoad& s = state();
    std::call_once(s.m_once, [&s] {
        if (s.m_api.load(s.m_sFile, s.m_sErr))
            s.m_pApi = &s.m_api;
    });
    const CFluidApi* pApi = s.m_pApi.load();
    if (!pApi && psErr)
        *psErr = s.m_sErr;
    return pApi;
}

const CFluidApi& fluid()
{
    const CFluidApi* pApi = state().m_pApi.load();
    if (!pApi)
        ERR(QStringLiteral("fluid - FluidSynth is not loaded"));
    return *pApi;
}

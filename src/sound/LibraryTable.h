#pragma once
// A table of a shared library's functions, filled with dlopen the first time
// it is asked for, on the thread that asks. The synthesizer's libraries are
// loaded this way instead of by the dynamic loader at the program's start.
//
// A table type TApi has a member function pointer per function and
//   bool load(const QString& sFile, QString& sErr)
// that calls loadLibraryTable with the resolution of every member.
//
// Threads: any. The first get loads; a concurrent caller waits for it, later
// callers get the same table.

#include <QString>

#include <atomic>
#include <mutex>
#include <type_traits>
#include <utility>

// Opens sFile (a name the dynamic loader looks up, or a path) local to
// itself, so nothing else resolves against it by accident. Null with the
// loader's reason in sErr.
void* openLibraryLocal(const QString& sFile, QString& sErr);
// The function szName of the open library; null with "file: name" in sErr.
void* libraryFunction(void* pLib, const QString& sFile, const char* szName, QString& sErr);
void closeLibrary(void* pLib);

// Fills api from sFile: resolveAll(resolve) calls resolve(member, "name") for
// every member. On any failure api is empty again and the library closed.
template <class TApi, class FnAll>
bool loadLibraryTable(TApi& api, const QString& sFile, QString& sErr, FnAll resolveAll)
{
    api = TApi();
    void* pLib = openLibraryLocal(sFile, sErr);
    if (!pLib)
        return false;
    bool bOk = true;
    auto resolve = [&](auto& fn, const char* szName) {
        if (!bOk)
            return;
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(libraryFunction(pLib, sFile, szName, sErr));
        bOk = fn != nullptr;
    };
    resolveAll(resolve);
    if (!bOk) {
        api = TApi();
        closeLibrary(pLib);
    }
    return bOk;
}

// The process's one table of a library, loaded once.
template <class TApi>
class CLibraryTable
{
public:
    explicit CLibraryTable(QString sFile)
        : m_sFile(std::move(sFile))
    {}

    // The loaded table, or null with the reason it could not load.
    const TApi* get(QString* psErr)
    {
        std::call_once(m_once, [this] {
            if (m_api.load(m_sFile, m_sErr))
                m_pApi = &m_api;
        });
        const TApi* pApi = m_pApi.load();
        if (!pApi && psErr)
            *psErr = m_sErr;
        return pApi;
    }
    // The table if it has loaded (null otherwise); never loads.
    const TApi* loaded() const { return m_pApi.load(); }
    QString file() const { return m_sFile; }
    // Tests: another file; only before the first load.
    void setFile(const QString& sFile) { m_sFile = sFile; }

private:
    std::once_flag m_once;
    QString m_sFile;
    TApi m_api;
    QString m_sErr;
    std::atomic<const TApi*> m_pApi{nullptr};
};

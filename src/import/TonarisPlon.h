#pragma once
// The loader of the score library: opens it at run time and resolves its
// entries by their export names "C00" ... "C186". An entry that the library
// does not export is Tonaris::nop: it does nothing and returns -1 (converted
// to the entry's result type; a record pointer then reads as -1, which the
// binding takes as "no record"). GUI thread only.

#include <QFunctionPointer>
#include <QString>

#include <cstdint>
#include <type_traits>

class QLibrary;

namespace Tonaris {

// The language handed to the library at opening (passed as 16 bits).
enum Language : short { LANG_DEFAULT = 0, LANG_GERMAN = 1, LANG_ENGLISH = 2 };

// What a missing entry does.
int nop();

class PLON
{
public:
    enum { NUM_ENTRIES = 187 };

    PLON();
    ~PLON();  // unloads a library that is still open
    PLON(const PLON&) = delete;
    PLON& operator=(const PLON&) = delete;

    // 0 when the library at sPath is loaded and opened, -1 when not (its
    // error text goes to the warning output).
    int OpenDll(const QString& sPath, Language language);
    // Closes and unloads the library; nothing when none is loaded.
    void CloseDll();

    // Calls entry nEntry as a function R(A...). Valid between OpenDll and CloseDll.
    template <class R, class... A>
    R call(int nEntry, A... args) const
    {
        const QFunctionPointer pEntry = entry(nEntry);
        if (pEntry == reinterpret_cast<QFunctionPointer>(&nop)) {
            const int n = nop();
            if constexpr (std::is_void_v<R>)
                return;
            else if constexpr (std::is_pointer_v<R>)
                return reinterpret_cast<R>(static_cast<intptr_t>(n));
            else
                return R(n);
        }
        return reinterpret_cast<R (*)(A...)>(pEntry)(args...);
    }

    bool hasEntry(int nEntry) const;  // the library exports it

public:
    QLibrary* m_pLibrary = nullptr;  // the loaded library, owned; null when none

private:
    QFunctionPointer entry(int nEntry) const;  // fatal outside 0..186

    QFunctionPointer m_apEntries[NUM_ENTRIES];
};

} // namespace Tonaris

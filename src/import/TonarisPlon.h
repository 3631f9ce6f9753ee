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

// The type of every entry that the program calls, as the library defines
// it. An entry is called only through its own type: a call through another
// one (int(int*) for int(const int*)) is undefined behaviour even where the
// ABI forgives it. An entry not listed here cannot be called.
template <int N>
struct Entry;
template <>
struct Entry<0>
{
    using Type = int(int*, int*);
}; // version
template <>
struct Entry<32>
{
    using Type = int(int);
};
template <>
struct Entry<38>
{
    using Type = int(const int*);
}; // tuning record
template <>
struct Entry<42>
{
    using Type = int(int, const QString*, int);
}; // ini file
template <>
struct Entry<78>
{
    using Type = int(const QString*);
}; // write MIDI file
template <>
struct Entry<79>
{
    using Type = int(int, const QString*, int, int);
}; // load score
template <>
struct Entry<92>
{
    using Type = int(int, int);
}; // option bits
template <>
struct Entry<105>
{
    using Type = int();
}; // open
template <>
struct Entry<106>
{
    using Type = int();
}; // close
template <>
struct Entry<112>
{
    using Type = int(int);
}; // language
template <>
struct Entry<135>
{
    using Type = int(int, int);
};
template <>
struct Entry<146>
{
    using Type = const unsigned char*(int);
}; // first system
template <>
struct Entry<182>
{
    using Type = const unsigned char*(int);
}; // first section
template <>
struct Entry<183>
{
    using Type = const unsigned char*(int, int);
}; // first voice

template <class F>
struct EntryResult;
template <class R, class... P>
struct EntryResult<R(P...)>
{
    using Type = R;
};

class PLON
{
public:
    enum { NUM_ENTRIES = 187 };

    PLON();
    ~PLON(); // unloads a library that is still open
    PLON(const PLON&) = delete;
    PLON& operator=(const PLON&) = delete;

    // 0 when the library at sPath is loaded and opened, -1 when not (its
    // error text goes to the warning output).
    int OpenDll(const QString& sPath, Language language);
    // Closes and unloads the library; nothing when none is loaded.
    void CloseDll();

    // Calls entry N through its type Entry<N>::Type; the arguments convert
    // to its parameters. Valid between OpenDll and CloseDll.
    template <int N, class... A>
    typename EntryResult<typename Entry<N>::Type>::Type call(A... args) const
    {
        using F = typename Entry<N>::Type;
        using R = typename EntryResult<F>::Type;
        const QFunctionPointer pEntry = entry(N);
        if (pEntry == reinterpret_cast<QFunctionPointer>(&nop)) {
            const int n = nop();
            if constexpr (std::is_void_v<R>)
                return;
            else if constexpr (std::is_pointer_v<R>)
                return reinterpret_cast<R>(static_cast<intptr_t>(n));
            else
                return R(n);
        }
        return reinterpret_cast<F*>(pEntry)(args...);
    }

public:
    QLibrary* m_pLibrary = nullptr; // the loaded library, owned; null when none

private:
    QFunctionPointer entry(int nEntry) const; // fatal outside 0..186

    QFunctionPointer m_apEntries[NUM_ENTRIES];
};

} // namespace Tonaris

#pragma once
// Shared by the fuzz targets of the stored records: the application object
// that message boxes and resources need, and a verdict that libFuzzer
// reports as a crash with its input.

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace fuzztools {

// A fatal error of our own code (ERR) shows a box: the platform stays
// offscreen, and the application lives for the whole run.
inline void initApplication(int* pArgc, char*** pArgv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* s_pApp = new QApplication(*pArgc, *pArgv);
    (void)s_pApp;
}

// A broken promise of a reader: the input is kept as a crash.
[[noreturn]] inline void fail(const char* szWhat)
{
    std::fprintf(stderr, "fuzz: %s\n", szWhat);
    std::abort();
}

} // namespace fuzztools

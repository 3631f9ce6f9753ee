#pragma once
// The entries of the score library that the program resolves by name ("C"
// and the entry number with at least two digits), with their exact types:
// the program calls each one through this type. Paths arrive as pointers
// to QString.

#include <QString>

#define TN_EXPORT extern "C" __attribute__((visibility("default")))

TN_EXPORT int C00(int* pnVersion, int* pnReserved); // version, highest byte first
TN_EXPORT int C32(int);                             // set-up calls, kept for their order
TN_EXPORT int C38(const int* pnTuning);             // four ints: 0, 0, 440, 440
TN_EXPORT int C135(int, int);
TN_EXPORT int C42(int nKind, const QString* pPath, int); // ini file: 4 dynamics, 7 MIDI
TN_EXPORT int C78(const QString* pPath);                 // write the loaded score as MIDI
TN_EXPORT int C79(int, const QString* pPath, int, int);  // load a score file
TN_EXPORT int C92(int nMask, int nValues);               // option bits
TN_EXPORT int C105();                                    // open
TN_EXPORT int C106();                                    // close
TN_EXPORT int C112(int nLanguage);
TN_EXPORT const unsigned char* C146(int);      // first system record
TN_EXPORT const unsigned char* C182(int);      // first section record
TN_EXPORT const unsigned char* C183(int, int); // first voice record

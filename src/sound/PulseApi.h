#pragma once
// PulseAudio's client library, loaded when the synthesizer's own stream
// first opens instead of by the dynamic loader at the program's start. The
// library pulls in some thirty more (D-Bus, sndfile, the codecs, systemd,
// gcrypt, ...), all mapped and relocated before the first paint, while the
// stream opens only after it.
//
// Every PulseAudio call of the program goes through this table; the program
// does not link the library, so a call that bypasses the table does not link.
// The headers still give the types, constants and signatures.
//
// Threads: any. The first call of pulseApi loads; a concurrent caller waits
// for it, later callers get the same table.

#include <pulse/pulseaudio.h>

#include <QString>

// Every function the program calls, in one list: the table's members and
// the names resolved in the library.
#define SV_PULSE_FUNCTIONS(X)                                                                                          \
    X(pa_strerror)                                                                                                     \
    X(pa_mainloop_new)                                                                                                 \
    X(pa_mainloop_free)                                                                                                \
    X(pa_mainloop_get_api)                                                                                             \
    X(pa_mainloop_prepare)                                                                                             \
    X(pa_mainloop_poll)                                                                                                \
    X(pa_mainloop_dispatch)                                                                                            \
    X(pa_mainloop_iterate)                                                                                             \
    X(pa_mainloop_wakeup)                                                                                              \
    X(pa_context_new)                                                                                                  \
    X(pa_context_connect)                                                                                              \
    X(pa_context_disconnect)                                                                                           \
    X(pa_context_unref)                                                                                                \
    X(pa_context_errno)                                                                                                \
    X(pa_context_get_state)                                                                                            \
    X(pa_stream_new)                                                                                                   \
    X(pa_stream_connect_playback)                                                                                      \
    X(pa_stream_disconnect)                                                                                            \
    X(pa_stream_unref)                                                                                                 \
    X(pa_stream_get_state)                                                                                             \
    X(pa_stream_set_underflow_callback)                                                                                \
    X(pa_stream_writable_size)                                                                                         \
    X(pa_stream_write)                                                                                                 \
    X(pa_stream_cork)                                                                                                  \
    X(pa_operation_unref)

struct CPulseApi
{
#define SV_PULSE_MEMBER(name) decltype(&::name) name = nullptr;
    SV_PULSE_FUNCTIONS(SV_PULSE_MEMBER)
#undef SV_PULSE_MEMBER

    // Maps the library file (a name the dynamic loader looks up, or a path)
    // and resolves every function; false with sErr naming the file or the
    // first missing function. The library stays mapped until the process ends.
    bool load(const QString& sFile, QString& sErr);
};

// The file loaded: the soname of the library the program was built against.
QString pulseLibraryFile();

// The process's table, loaded by the first call; null when the library or one
// of its functions is missing, with the reason in *psErr (the same for the
// whole run: a missing library is not looked for again).
const CPulseApi* pulseApi(QString* psErr = nullptr);

// The loaded table, for code that runs only after pulseApi succeeded (a
// stream's main loop exists); calling it before is a fault of the caller.
const CPulseApi& pulse();

// Tests: another file for the process's table; only before its first load.
void setPulseLibraryFileForTests(const QString& sFile);

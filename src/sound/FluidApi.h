#pragma once
// FluidSynth, loaded when it is first needed instead of by the dynamic loader
// at the program's start. The library pulls in some sixty more (SDL, Wayland,
// sndfile, readline, ...), and mapping and relocating them delayed the first
// paint of the main window; now the thread that first needs the synthesizer
// (the soundfont's preload, the MIDI player) pays for it.
//
// Every FluidSynth call of the program goes through this table; the program
// does not link the library, so a call that bypasses the table does not link.
// The headers still give the types, constants and signatures.
//
// Threads: any. The first call of fluidApi loads; a concurrent caller waits
// for it, later callers get the same table.

#include <fluidsynth.h>

#include <QString>

// Every function the program calls, in one list: the table's members and
// the names resolved in the library.
#define SV_FLUID_FUNCTIONS(X)                                                                                          \
    X(fluid_version_str)                                                                                               \
    X(fluid_set_log_function)                                                                                          \
    X(new_fluid_settings)                                                                                              \
    X(delete_fluid_settings)                                                                                           \
    X(fluid_settings_setint)                                                                                           \
    X(fluid_settings_setnum)                                                                                           \
    X(fluid_settings_setstr)                                                                                           \
    X(new_fluid_synth)                                                                                                 \
    X(delete_fluid_synth)                                                                                              \
    X(new_fluid_audio_driver)                                                                                          \
    X(delete_fluid_audio_driver)                                                                                       \
    X(new_fluid_mod)                                                                                                   \
    X(delete_fluid_mod)                                                                                                \
    X(fluid_mod_set_source1)                                                                                           \
    X(fluid_mod_set_source2)                                                                                           \
    X(fluid_mod_set_dest)                                                                                              \
    X(fluid_mod_set_amount)                                                                                            \
    X(fluid_synth_add_default_mod)                                                                                     \
    X(fluid_synth_sfload)                                                                                              \
    X(fluid_synth_get_sfont_by_id)                                                                                     \
    X(fluid_synth_add_sfont)                                                                                           \
    X(fluid_synth_remove_sfont)                                                                                        \
    X(fluid_synth_pin_preset)                                                                                          \
    X(fluid_synth_program_reset)                                                                                       \
    X(fluid_synth_program_change)                                                                                      \
    X(fluid_synth_get_program)                                                                                         \
    X(fluid_synth_noteon)                                                                                              \
    X(fluid_synth_noteoff)                                                                                             \
    X(fluid_synth_cc)                                                                                                  \
    X(fluid_synth_key_pressure)                                                                                        \
    X(fluid_synth_channel_pressure)                                                                                    \
    X(fluid_synth_pitch_bend)                                                                                          \
    X(fluid_synth_write_float)                                                                                         \
    X(fluid_synth_get_active_voice_count)

struct CFluidApi
{
#define SV_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    SV_FLUID_FUNCTIONS(SV_FLUID_MEMBER)
#undef SV_FLUID_MEMBER

    // Maps the library file (a name the dynamic loader looks up, or a path)
    // and resolves every function; false with sErr naming the file or the
    // first missing function. The library stays mapped until the process ends.
    bool load(const QString& sFile, QString& sErr);
};

// The file loaded: the soname of the library the program was built against.
QString fluidLibraryFile();

// The process's table, loaded by the first call; null when the library or one
// of its functions is missing, with the reason in *psErr (the same for the
// whole run: a missing library is not looked for again).
const CFluidApi* fluidApi(QString* psErr = nullptr);

// The loaded table, for code that runs only after fluidApi succeeded (a
// synthesizer exists); calling it before is a fault of the caller.
const CFluidApi& fluid();

// Tests: another file for the process's table; only before its first load.
void setFluidLibraryFileForTests(const QString& sFile);

#pragma once
// The General MIDI soundfont of the software synthesizer, loaded once per
// process and shared by every synthesizer (CFluidSynthOut) that plays it.
// Reading it takes a noticeable time, so the kernel starts the load early on
// a thread of its own (preload); the first synthesizer waits for it there.
//
// The loaded font is held by a FluidSynth instance of its own that never
// plays; the synthesizers add it to their font stack and take it off again
// before they end, so FluidSynth never frees it while one still plays. It
// stays loaded until the process ends. Samples are shared read-only; the
// reference counts FluidSynth keeps on them are acted on only by dynamic
// sample loading, which is switched off.
//
// Threads: preload and get may be called from any thread.

#include <QString>

#include <fluidsynth/types.h>

#include <memory>

class CFluidSoundFont
{
public:
    ~CFluidSoundFont();
    CFluidSoundFont(const CFluidSoundFont&) = delete;
    CFluidSoundFont& operator=(const CFluidSoundFont&) = delete;

    // Starts loading the font on a thread of its own unless it is loaded or
    // loading; returns at once.
    static void preload(const QString& sPath);
    // The loaded font, after waiting for a load under way or loading it now
    // on the calling thread; null with sErr (FluidSynth's reason) when it
    // cannot be loaded. A failed load is tried again by the next call.
    static std::shared_ptr<CFluidSoundFont> get(const QString& sPath, QString& sErr);
    // Whether the font is loaded (for tests and progress display).
    static bool isLoaded(const QString& sPath);

    // Makes FluidSynth's process-wide set-up happen on the calling thread,
    // before two threads create their first instances at once.
    static void initFluidSynth();

    fluid_sfont_t* getSFont() const { return m_pSFont; }

private:
    CFluidSoundFont() = default;
    static std::shared_ptr<CFluidSoundFont> load(const QString& sPath, QString& sErr);

    fluid_settings_t* m_pSettings = nullptr;
    fluid_synth_t* m_pHolder = nullptr; // owns the font
    fluid_sfont_t* m_pSFont = nullptr;
};

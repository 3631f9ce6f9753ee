#pragma once
// The General MIDI soundfont of the software synthesizer, loaded once per
// process and shared by every synthesizer (CFluidSynthOut) that plays it.
// Reading it takes a noticeable time, so the kernel starts the load early on
// a thread of its own (preload); a synthesizer either waits for it (get) or
// opens at once and takes it when it is there (tryGet).
//
// The loaded font is held by a FluidSynth instance of its own that never
// plays; the synthesizers add it to their font stack and take it off again
// before they end, so FluidSynth never frees it while one still plays. It
// stays loaded until the process ends.
//
// Only the samples of the programs in use are read (FluidSynth's dynamic
// sample loading): a synthesizer pins a program on the holder (pinProgram)
// before it selects it, which reads the samples on the selecting thread and
// keeps them until the process ends. So no program change of a playing
// synthesizer reads or frees samples, and the synthesizers' selections only
// count references. FluidSynth keeps those counts per sample without a lock
// of its own: every call that selects or drops a preset on any synthesizer
// of this font (program change, reset, adding or removing the font, deleting
// the synthesizer) holds presetLock().
//
// Threads: every static function may be called from any thread.

#include <QString>

#include <fluidsynth/types.h>

#include <functional>
#include <memory>
#include <mutex>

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
    // The loaded font without waiting: null while it is loading (bLoading,
    // a load is started when none is under way) or when its last load failed
    // (sErr, and the next call tries again).
    static std::shared_ptr<CFluidSoundFont> tryGet(const QString& sPath, bool& bLoading, QString& sErr);
    // Whether the font is loaded (for tests and progress display).
    static bool isLoaded(const QString& sPath);

    // Test seam: called on the loading thread before every load, with the
    // font's path (a test holds it there to play a slow disk). Empty: none.
    typedef std::function<void(const QString& sPath)> LoadHook;
    static void setLoadHook(const LoadHook& fn);

    // Held around every call that selects or drops presets of a shared font.
    static std::mutex& presetLock();

    // Loads the library (FluidApi.h) and makes FluidSynth's process-wide
    // set-up happen on the calling thread, before two threads create their
    // first instances at once; false with the reason when the library cannot
    // be loaded.
    static bool initFluidSynth(QString* psErr = nullptr);

    fluid_sfont_t* getSFont() const { return m_pSFont; }

    // Reads the samples of one preset and keeps them loaded; false when the
    // font has no such preset. The caller holds presetLock().
    bool pinProgram(int nBank, int nProgram);

    // Loads a copy of its own now, on the calling thread (the registry's step).
    static std::shared_ptr<CFluidSoundFont> load(const QString& sPath, QString& sErr);

private:
    CFluidSoundFont() = default;

    fluid_settings_t* m_pSettings = nullptr;
    fluid_synth_t* m_pHolder = nullptr; // owns the font
    fluid_sfont_t* m_pSFont = nullptr;
    int m_nSFontId = -1; // on the holder
};

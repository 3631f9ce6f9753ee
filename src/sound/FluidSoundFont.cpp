#include "FluidSoundFont.h"

#include "FluidLog.h"

#include <QFile>
#include <fluidsynth.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// One font path: loaded, being loaded, or neither (not yet asked for, or failed).
struct CFontEntry
{
    bool m_bLoading = false;
    std::shared_ptr<CFluidSoundFont> m_pFont;
};

// The fonts of the process. Its end (at the process's exit) waits for a
// load still under way, then releases the fonts that no synthesizer holds.
struct CFontRegistry
{
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::map<QString, CFontEntry> m_entries;
    std::vector<std::thread> m_vThreads;

    ~CFontRegistry()
    {
        for (std::thread& t : m_vThreads)
            t.join();
    }

    // Stores a load's result and wakes whoever waits for it.
    void finish(const QString& sPath, std::shared_ptr<CFluidSoundFont> pFont)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        CFontEntry& e = m_entries[sPath];
        e.m_bLoading = false;
        e.m_pFont = std::move(pFont);
        m_cond.notify_all();
    }
};

CFontRegistry& registry()
{
    static CFontRegistry s_registry;
    return s_registry;
}

} // namespace

void CFluidSoundFont::initFluidSynth()
{
    // FluidSynth sets up its tables at its first instance behind a flag that
    // it raises before the set-up ends; a second thread must not overtake it.
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        installFluidLog();
        fluid_settings_t* pSettings = new_fluid_settings();
        if (!pSettings)
            return;
        fluid_settings_setint(pSettings, "synth.polyphony", 1);
        if (fluid_synth_t* pSynth = new_fluid_synth(pSettings))
            delete_fluid_synth(pSynth);
        delete_fluid_settings(pSettings);
    });
}

CFluidSoundFont::~CFluidSoundFont()
{
    if (m_pHolder)
        delete_fluid_synth(m_pHolder); // frees the font
    if (m_pSettings)
        delete_fluid_settings(m_pSettings);
}

std::shared_ptr<CFluidSoundFont> CFluidSoundFont::load(const QString& sPath, QString& sErr)
{
    initFluidSynth();
    takeFluidError();
    std::shared_ptr<CFluidSoundFont> pFont(new CFluidSoundFont);
    pFont->m_pSettings = new_fluid_settings();
    if (pFont->m_pSettings) {
        // Shared samples must stay loaded whatever a synthesizer selects.
        fluid_settings_setint(pFont->m_pSettings, "synth.dynamic-sample-loading", 0);
        fluid_settings_setint(pFont->m_pSettings, "synth.polyphony", 1);
        pFont->m_pHolder = new_fluid_synth(pFont->m_pSettings);
    }
    if (!pFont->m_pHolder) {
        sErr = takeFluidError();
        return nullptr;
    }
    const int nId = fluid_synth_sfload(pFont->m_pHolder, QFile::encodeName(sPath).constData(), 0);
    pFont->m_pSFont = nId == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(pFont->m_pHolder, nId);
    if (!pFont->m_pSFont) {
        sErr = takeFluidError();
        return nullptr;
    }
    return pFont;
}

void CFluidSoundFont::preload(const QString& sPath)
{
    CFontRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    CFontEntry& e = r.m_entries[sPath];
    if (e.m_bLoading || e.m_pFont)
        return;
    initFluidSynth();
    e.m_bLoading = true;
    r.m_vThreads.emplace_back([sPath] {
        QString sErr;
        std::shared_ptr<CFluidSoundFont> pFont = load(sPath, sErr);
        registry().finish(sPath, std::move(pFont)); // a failure is tried again by get
    });
}

std::shared_ptr<CFluidSoundFont> CFluidSoundFont::get(const QString& sPath, QString& sErr)
{
    CFontRegistry& r = registry();
    {
        std::unique_lock<std::mutex> lock(r.m_mutex);
        CFontEntry& e = r.m_entries[sPath];
        r.m_cond.wait(lock, [&e] { return !e.m_bLoading; });
        if (e.m_pFont)
            return e.m_pFont;
        e.m_bLoading = true;
    }
    std::shared_ptr<CFluidSoundFont> pFont = load(sPath, sErr);
    r.finish(sPath, pFont);
    return pFont;
}

bool CFluidSoundFont::isLoaded(const QString& sPath)
{
    CFontRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    auto it = r.m_entries.find(sPath);
    return it != r.m_entries.end() && it->second.m_pFont != nullptr;
}

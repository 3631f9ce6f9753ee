#include "FluidSoundFont.h"

#include "FluidApi.h"
#include "FluidLog.h"

#include <QFile>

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
    QString m_sError; // of the last failed load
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
    void finish(const QString& sPath, std::shared_ptr<CFluidSoundFont> pFont, const QString& sErr)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        CFontEntry& e = m_entries[sPath];
        e.m_bLoading = false;
        e.m_pFont = std::move(pFont);
        e.m_sError = e.m_pFont ? QString() : sErr;
        m_cond.notify_all();
    }

    // Under m_mutex: a load of sPath on a thread of its own.
    void startLoad(const QString& sPath, CFontEntry& e);

    CFluidSoundFont::LoadHook m_loadHook;
};

CFontRegistry& registry()
{
    static CFontRegistry s_registry;
    return s_registry;
}

} // namespace

void CFontRegistry::startLoad(const QString& sPath, CFontEntry& e)
{
    e.m_bLoading = true;
    const CFluidSoundFont::LoadHook hook = m_loadHook;
    m_vThreads.emplace_back([sPath, hook] {
        if (hook)
            hook(sPath);
        QString sErr;
        std::shared_ptr<CFluidSoundFont> pFont = CFluidSoundFont::load(sPath, sErr);
        registry().finish(sPath, std::move(pFont), sErr);
    });
}

std::mutex& CFluidSoundFont::presetLock()
{
    static std::mutex s_mutex;
    return s_mutex;
}

void CFluidSoundFont::setLoadHook(const LoadHook& fn)
{
    CFontRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    r.m_loadHook = fn;
}

bool CFluidSoundFont::initFluidSynth(QString* psErr)
{
    if (!fluidApi(psErr))
        return false;
    // FluidSynth sets up its tables at its first instance behind a flag that
    // it raises before the set-up ends; a second thread must not overtake it.
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        installFluidLog();
        fluid_settings_t* pSettings = fluid().new_fluid_settings();
        if (!pSettings)
            return;
        fluid().fluid_settings_setint(pSettings, "synth.polyphony", 1);
        if (fluid_synth_t* pSynth = fluid().new_fluid_synth(pSettings))
            fluid().delete_fluid_synth(pSynth);
        fluid().delete_fluid_settings(pSettings);
    });
    return true;
}

CFluidSoundFont::~CFluidSoundFont()
{
    if (m_pHolder)
        fluid().delete_fluid_synth(m_pHolder); // frees the font
    if (m_pSettings)
        fluid().delete_fluid_settings(m_pSettings);
}

std::shared_ptr<CFluidSoundFont> CFluidSoundFont::load(const QString& sPath, QString& sErr)
{
    if (!initFluidSynth(&sErr))
        return nullptr;
    takeFluidError();
    std::shared_ptr<CFluidSoundFont> pFont(new CFluidSoundFont);
    pFont->m_pSettings = fluid().new_fluid_settings();
    if (pFont->m_pSettings) {
        // Samples are read per preset when it is first pinned (see the header).
        fluid().fluid_settings_setint(pFont->m_pSettings, "synth.dynamic-sample-loading", 1);
        fluid().fluid_settings_setint(pFont->m_pSettings, "synth.polyphony", 1);
        pFont->m_pHolder = fluid().new_fluid_synth(pFont->m_pSettings);
    }
    if (!pFont->m_pHolder) {
        sErr = takeFluidError();
        return nullptr;
    }
    const int nId = fluid().fluid_synth_sfload(pFont->m_pHolder, QFile::encodeName(sPath).constData(), 0);
    pFont->m_pSFont = nId == FLUID_FAILED ? nullptr : fluid().fluid_synth_get_sfont_by_id(pFont->m_pHolder, nId);
    if (!pFont->m_pSFont) {
        sErr = takeFluidError();
        return nullptr;
    }
    pFont->m_nSFontId = nId;
    // What a synthesizer selects when the font is added (its program reset):
    // the piano on the melodic channels, the standard kit on the drum channel.
    // No synthesizer has this copy yet, so presetLock is not needed (and
    // the players' opens do not wait for this).
    pFont->pinProgram(0, 0);
    pFont->pinProgram(128, 0);
    return pFont;
}

bool CFluidSoundFont::pinProgram(int nBank, int nProgram)
{
    return fluid().fluid_synth_pin_preset(m_pHolder, m_nSFontId, nBank, nProgram) == FLUID_OK;
}

void CFluidSoundFont::preload(const QString& sPath)
{
    CFontRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    CFontEntry& e = r.m_entries[sPath];
    if (e.m_bLoading || e.m_pFont)
        return;
    // The library is loaded and set up on the loading thread, not here.
    r.startLoad(sPath, e); // a failure is tried again by get or tryGet
}

std::shared_ptr<CFluidSoundFont> CFluidSoundFont::tryGet(const QString& sPath, bool& bLoading, QString& sErr)
{
    CFontRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    CFontEntry& e = r.m_entries[sPath];
    bLoading = false;
    if (e.m_pFont)
        return e.m_pFont;
    if (!e.m_sError.isEmpty()) {
        sErr = e.m_sError;
        e.m_sError.clear(); // the next call loads again
        return nullptr;
    }
    if (!e.m_bLoading) {
        initFluidSynth();
        r.startLoad(sPath, e);
    }
    bLoading = true;
    return nullptr;
}

std::shared_ptr<CFluidSoundFont> CFluidSoundFont::get(const QString& sPath, QString& sErr)
{
    CFontRegistry& r = registry();
    LoadHook hook;
    {
        std::unique_lock<std::mutex> lock(r.m_mutex);
        CFontEntry& e = r.m_entries[sPath];
        r.m_cond.wait(lock, [&e] { return !e.m_bLoading; });
        if (e.m_pFont)
            return e.m_pFont;
        e.m_bLoading = true;
        hook = r.m_loadHook;
    }
    if (hook)
        hook(sPath);
    std::shared_ptr<CFluidSoundFont> pFont = load(sPath, sErr);
    r.finish(sPath, pFont, QString()); // a waiting caller has its own text
    return pFont;
}

bool CFluidSoundFont::isLoaded(const QString& sPath)
{
    CFontRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    auto it = r.m_entries.find(sPath);
    return it != r.m_entries.end() && it->second.m_pFont != nullptr;
}

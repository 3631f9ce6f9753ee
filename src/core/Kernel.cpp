#include "Kernel.h"

#include "ClavSettings.h"
#include "Clock.h"
#include "ConfigSound.h"
#include "CourseManager.h"
#include "DisplaySettManager.h"
#include "Err.h"
#include "FluidSynthOut.h"
#include "HelpService.h"
#include "KernelSoundLayer.h"
#include "ModuleDir.h"
#include "PitchCorrector.h"
#include "RecogSettManager.h"
#include "SongDoc.h"
#include "SoundManagerLayer.h"
#include "SoundRealtime.h"
#include "Tonaris.h"

#include <QSettings>

#include <future>
#include <memory>

CKernel* g_pKernel = nullptr;

namespace {

CKernel::SoundLayerFactory& soundLayerFactory()
{
    static CKernel::SoundLayerFactory s_fn;
    return s_fn;
}

} // namespace

void CKernel::setSoundLayerFactory(const SoundLayerFactory& fn)
{
    soundLayerFactory() = fn;
}

CKernel::CKernel(const QString& sModuleDir)
    : m_sModuleDir(sModuleDir.isEmpty() ? getModuleDirPath() : sModuleDir)
    , m_pConfigSound(new CConfigSound)
    , m_pDoc(new CSongDoc)
{
    g_pKernel = this;
    qRegisterMetaType<CKernel::SoundState>("CKernel::SoundState");
    initConstants();
    checkSettingsRead();
    migrateSettings();
    {
        // Any change rewrites the store's file and syncs it to the disk:
        // written at the first start only, where it changes.
        QSettings settings;
        if (settings.value(m_sKeyFirstStart, true).toBool())
            settings.setValue(m_sKeyFirstStart, false);
    }
    checkSettingsWrite();
    initLanguages();
    m_pHelp.reset(new CHelpService(m_sGuiLanguage, m_nVersionMajor));
}

CKernel::~CKernel()
{
    // The sound layer ends first: stopping a recording post-processes the
    // take through the pitch corrector and the settings deleted below.
    delete m_pSoundManager;
    m_pSoundManager = nullptr;
    if (m_pRecogSettManag) {
        writeSettings();
        delete m_pRecogSettManag;
        m_pRecogSettManag = nullptr;
    }
    delete m_pDisplaySettManag;
    m_pDisplaySettManag = nullptr;
    delete m_pPitchCorrector;
    m_pPitchCorrector = nullptr;
    m_pDoc->setScoreVoiceReader(nullptr);
    delete m_pTonaris;
    m_pTonaris = nullptr;
    delete m_pCourseManager;
    m_pCourseManager = nullptr;
    g_pKernel = nullptr;
}

bool CKernel::init(bool bStartDevices)
{
    if (m_pRecogSettManag)
        return true; // runs once; a second call changes nothing
    QSettings settings;
    setTickSecsMode(settings.value(m_sKeyTickSecsMode, 0).toInt());

    // Loading the score library and reading the course's description take
    // milliseconds each and need no GUI thread: they run on threads of their
    // own while this thread sets up the rest, and are joined before their
    // first use below. Neither touches the kernel meanwhile.
    std::unique_ptr<CTonaris> pTonaris(new CTonaris);
    std::future<void> tonarisLoaded =
        std::async(std::launch::async, [pT = pTonaris.get(), sDir = m_sModuleDir]() { pT->init(sDir); });
    std::future<CCourseManager*> courseRead =
        std::async(std::launch::async, [sDir = m_sDataDir + QLatin1Char('/') + m_sCoursesDir, sLang = m_sGuiLanguage,
                                        nMagic = m_nCourseFileMagic, nVersion = m_nCourseFileVersion]() {
            return new CCourseManager(sDir, sLang, nMagic, nVersion);
        });

    m_pRecogSettManag = new CRecogSettManager;
    m_pRecogSettManag->setSettingsKey(m_sKeyRecogProfiles, m_nRecogProfilesVersion);
    m_pRecogSettManag->load();
    m_pDisplaySettManag = new CDisplaySettManager;
    m_pDisplaySettManag->setSettingsKey(m_sKeyDisplayProfiles, m_nDisplayProfilesVersion);
    m_pDisplaySettManag->load();

    m_pPitchCorrector = new CPitchCorrector;
    m_pPitchCorrector->init(7, 7);

    // A damaged or newer stored configuration leaves the defaults.
    const QVariant config = settings.value(m_sKeyConfig);
    if (config.isValid())
        m_pConfigSound->fromSettingsValue(config);

    m_dMouseCursor[0] = m_dMouseCursor[1] = 0.0;

    const SoundLayerFactory& fn = soundLayerFactory();
    m_pSoundManager = fn ? fn() : new CSoundManagerLayer;
    if (!m_pSoundManager)
        ERR(QStringLiteral("CKernel::init - No sound layer"));
    CKernelSoundLayer* p = m_pSoundManager;
    connect(p, &CKernelSoundLayer::si_configSoundUpdate, this, &CKernel::si_configSoundUpdate);
    connect(p, &CKernelSoundLayer::si_docModified, this, &CKernel::si_docModified);
    connect(p, &CKernelSoundLayer::si_docSongSampleUpdate, this, &CKernel::si_docSongSampleUpdate);
    connect(p, &CKernelSoundLayer::si_docSoundSettUpdate, this, &CKernel::si_docSoundSettUpdate);
    connect(p, &CKernelSoundLayer::si_spToneRatingUpdate, this, &CKernel::si_spToneRatingUpdate);
    connect(p, &CKernelSoundLayer::si_playCursorUpdate, this, &CKernel::si_playCursorUpdate);
    connect(p, &CKernelSoundLayer::si_playStartUpdate, this, &CKernel::si_playStartUpdate);
    connect(p, &CKernelSoundLayer::si_soundStateUpdate, this, &CKernel::si_soundStateUpdate);
    connect(p, &CKernelSoundLayer::si_waveInLevelUpdate, this, &CKernel::si_waveInLevelUpdate);
    connect(p, &CKernelSoundLayer::si_clavReset, this, &CKernel::si_clavReset);
    connect(p, &CKernelSoundLayer::si_midiSoundUpdate, this, [this](bool bComing, const QString& sErr) {
        m_bMidiSoundComing = bComing;
        emit si_midiSoundUpdate(bComing, sErr);
    });
    connect(p, &CKernelSoundLayer::si_soundLost, this, &CKernel::si_soundLost);

    m_pCourseManager = courseRead.get();

    // The new document needs no score library: it is joined afterwards.
    fileNew();

    // A library that cannot be loaded keeps its reason for every later
    // score operation, and the kernel goes on.
    tonarisLoaded.get();
    m_pTonaris = pTonaris.release();
    // The document rebuilds a score voice's notation through the binding
    // (a new document keeps it).
    m_pDoc->setScoreVoiceReader(m_pTonaris);

    // The software synthesizer's soundfont takes a moment to load: start it
    // on its own thread now, so the first player start rarely waits for it.
    // After the score library: that thread first loads FluidSynth, and the
    // dynamic loader's lock, held meanwhile, would stall the look-ups of the
    // library's entry points.
    // A sound layer of the caller's (tests, benchmarks) plays nothing.
    if (!soundLayerFactory())
        CFluidSynthOut::preloadSoundFont();

    return !bStartDevices || startDevices();
}

bool CKernel::startDevices()
{
    if (!m_pSoundManager)
        ERR(QStringLiteral("CKernel::startDevices - before init"));
    QString sErr;
    if (!m_pSoundManager->startDevices(sErr)) {
        m_sLastError = sErr;
        return false;
    }
    return true;
}

void CKernel::getSuppGuiLanguages(std::vector<QString>& vLanguages, std::vector<QString>& vNames) const
{
    vLanguages = m_vSuppGuiLanguages;
    vNames = m_vSuppGuiLanguageNames;
}

void CKernel::getSuppDistribLanguages(std::vector<QString>& vLanguages) const
{
    vLanguages = m_vSuppDistribLanguages;
}

CCourse* CKernel::getCourse(const QString& sId) const
{
    return m_pCourseManager ? m_pCourseManager->getCourse(sId) : nullptr;
}

QString CKernel::getCourse(const CCourse* pCourse) const
{
    return m_pCourseManager ? m_pCourseManager->getCourse(pCourse) : QString();
}

double CKernel::waveVolPercentToF(int nPercent)
{
    return waveVolPercentToFactor(nPercent);
}

double CKernel::midiVolPercentToF(int nPercent)
{
    return midiVolPercentToFactor(nPercent);
}

int CKernel::getDefInstrInd(int nProgram)
{
    return CClavSettings::getDefInstrInd(nProgram);
}

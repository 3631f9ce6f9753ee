/*
 * Puts process-wide substitutes in place for the clock, the modifier keys and the settings
 * location, and takes them away when the guard object dies. The clock's time lives in a global
 * because the override is a plain function without an object.
 */
#include "GuiTestSeams.h"

#include "Clock.h"
#include "KeyTools.h"
#include "SettingsFormat.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>

namespace {

std::atomic<double> s_dFakeNow{0.0};
std::atomic<bool> s_bClockTaken{false};

double fakeTickSecs()
{
    return s_dFakeNow.load(std::memory_order_relaxed);
}

void pointSettingsAt(const QString& sDir)
{
    // The store's own format finds its folder where IniFormat's is set.
    QSettings::setDefaultFormat(settingsStoreFormat());
    // QSettings objects that already exist keep their old path, so a test must create its guard
    // before them.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, sDir);
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, sDir + QStringLiteral("/system"));
}

QString fallbackSettingsDir()
{
    // Created on first use and kept until the process ends.
    static QTemporaryDir s_dir;
    return s_dir.path();
}

} // namespace

// ---- CFakeClock ----

CFakeClock::CFakeClock(double dStartSecs)
{
    if (s_bClockTaken.exchange(true))
        qFatal("CFakeClock: only one fake clock at a time");
    s_dFakeNow.store(dStartSecs);
    // Installed after the start time is stored, so the first reading already gives dStartSecs.
    setTickSecsOverride(&fakeTickSecs);
}

CFakeClock::~CFakeClock()
{
    setTickSecsOverride(nullptr);
    s_bClockTaken.store(false);
}

void CFakeClock::set(double dSecs)
{
    s_dFakeNow.store(dSecs);
}

void CFakeClock::advance(double dSecs)
{
    // Load and store are separate steps, so only one thread may advance the clock at a time.
    s_dFakeNow.store(s_dFakeNow.load() + dSecs);
}

double CFakeClock::now() const
{
    return s_dFakeNow.load();
}

// ---- CFakeModifiers ----

CFakeModifiers::CFakeModifiers(Qt::KeyboardModifiers mods)
{
    setKeyboardModifiersOverride(mods);
}

CFakeModifiers::~CFakeModifiers()
{
    // Clears the override entirely, so an outer guard's modifiers do not come back.
    clearKeyboardModifiersOverride();
}

void CFakeModifiers::set(Qt::KeyboardModifiers mods)
{
    setKeyboardModifiersOverride(mods);
}

// ---- CTestSettings ----

CTestSettings::CTestSettings()
{
    pointSettingsAt(m_dir.path());
}

CTestSettings::~CTestSettings()
{
    // Runs before m_dir is destroyed, so the paths have left the folder by the time it is removed.
    pointSettingsAt(fallbackSettingsDir());
}

QString CTestSettings::fileName() const
{
    return QSettings().fileName();
}

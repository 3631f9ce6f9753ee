#pragma once
// The whole GUI without the event loop: a kernel with the silent sound
// layer in a private settings store and data folder, the GUI coordinator and
// its main window, unshown unless a test shows it.

#include "FakeAssistant.h"
#include "Gui.h"
#include "GuiTestSeams.h"
#include "HelpService.h"
#include "HelpViewer.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "MidiSample.h"
#include "ScrollZoomWidget.h"
#include "SilentSoundLayer.h"
#include "SongDoc.h"
#include "SpecImport.h"

#include <QByteArray>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>

// A template of nVoices voices, one tone each (2 s), depth nDepth.
inline void importTemplate(CKernel& k, int nVoices, int nDepth, const std::vector<double>& starts = {0.0})
{
    CSpecImport im;
    im.m_time = CMusicTime(4, 4);
    for (int v = 0; v < nVoices; ++v) {
        CMidiSampleMap map;
        int nPitch = 60 + v;
        for (double t : starts) {
            CMidiSample on, off;
            std::vector<int> vel(128, 0), id(128, 0);
            vel[size_t(nPitch)] = 80;
            id[size_t(nPitch)] = 1;
            on.setComplNoteVec(vel, id);
            map.addSample(t, on);
            map.addSample(t + 2.0, off);
            nPitch += 2;
        }
        im.m_vVoiceNames.push_back(QStringLiteral("Voice %1").arg(v));
        im.m_vVoiceChannels.push_back(v);
        im.m_vSampleMaps.push_back(map);
        im.m_vLyricTabs.emplace_back();
        im.m_vChordDepths.push_back(nDepth);
        im.m_vMirStaffs.push_back(0);
        im.m_vMirVoices.push_back(0);
        im.m_vMirTransp.push_back(0);
    }
    k.importSpec(&im, 0, 1, nullptr);
}

// Everything in the test's settings store, to compare before and after.
inline QMap<QString, QVariant> storeContents()
{
    QSettings s;
    QMap<QString, QVariant> m;
    for (const QString& sKey : s.allKeys())
        m[sKey] = s.value(sKey);
    return m;
}

class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldData = qgetenv("XDG_DATA_HOME");
        m_oldDocs = qgetenv("HOME");
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
        qputenv("HOME", m_data.path().toLocal8Bit());
        installSoundLayer();
        m_pKernel.reset(new CKernel(moduleDir()));
        m_bInitOk = m_pKernel->init();
        if (m_bInitMustSucceed) {
            ASSERT_TRUE(m_bInitOk) << qPrintable(m_pKernel->getLastError());
        }
    }
    void TearDown() override
    {
        m_pGui.reset();
        m_pKernel.reset();
        CKernel::setSoundLayerFactory(nullptr);
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("HOME", m_oldDocs);
    }
    virtual QString moduleDir() { return QStringLiteral(SORVANTA_MODULE_DIR); }
    // The sound layer that the kernel creates: the silent one, unless a test
    // brings its own devices.
    virtual void installSoundLayer()
    {
        CKernel::setSoundLayerFactory([]() { return new CSilentSoundLayer; });
    }
    // Builds the coordinator and its window; call after preparing settings.
    void build()
    {
        m_pGui.reset(new CGui);
        m_pGui->createWidgets();
        k().getHelp()->viewer()->setDir(m_fakeAssist.dir.path());
    }
    MainWindow* w() const { return m_pGui->mainWindow(); }
    CKernel& k() const { return *m_pKernel; }
    CSongDoc& doc() const { return *m_pKernel->getDoc(); }
    // The bars glide to a new place (the pitch axis to a new template's
    // tones in half a second); pictures and checks of the view wait until
    // both have come to rest, however slow the machine. False when they
    // are still moving after seconds.
    bool waitBarsAtRest() const
    {
        const auto resting = [this] { return !m_pGui->xScrZ()->isAnimRunning() && !m_pGui->yScrZ()->isAnimRunning(); };
        return QTest::qWaitFor(resting, 5000);
    }

    bool m_bInitMustSucceed = true; // set before SetUp by tests of a failing start
    bool m_bInitOk = false;
    CTestSettings m_settings;
    QTemporaryDir m_data;
    CFakeAssistant m_fakeAssist; // the help viewer the window starts
    QByteArray m_oldData, m_oldDocs;
    std::unique_ptr<CKernel> m_pKernel;
    std::unique_ptr<CGui> m_pGui;
};

#pragma once
// A real kernel for the panels that call it through g_pKernel (the sound
// panel): a private settings store and data folder, the silent sound layer
// (it keeps the sound state), a new document. relaySoundSett makes the
// kernel's sound-settings notification refresh a panel, as the GUI
// coordinator does. Its help shows pages in a stand-in viewer (help()).

#include "FakeAssistant.h"
#include "GuiTestSeams.h"
#include "HelpService.h"
#include "HelpViewer.h"
#include "Kernel.h"
#include "SilentSoundLayer.h"
#include "SongDoc.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class CPanelTestKernel
{
public:
    CPanelTestKernel()
    {
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
        CKernel::setSoundLayerFactory([]() -> CKernelSoundLayer* { return new CSilentSoundLayer; });
        m_pKernel.reset(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
        EXPECT_TRUE(m_pKernel->init());
        m_pKernel->getHelp()->viewer()->setDir(m_assist.dir.path());
    }
    ~CPanelTestKernel()
    {
        m_pKernel.reset();
        CKernel::setSoundLayerFactory(nullptr);
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    CPanelTestKernel(const CPanelTestKernel&) = delete;
    CPanelTestKernel& operator=(const CPanelTestKernel&) = delete;

    CKernel* k() const { return m_pKernel.get(); }
    CSongDoc& doc() const { return *m_pKernel->getDoc(); }
    CHelpService* help() const { return m_pKernel->getHelp(); }

    // A template of the given voices (names, programs, chord depths), the
    // first practised.
    void setTemplate(const std::vector<QString>& names, const std::vector<int>& programs,
                     const std::vector<int>& depths, int nPractVoice = 0)
    {
        CSongDoc& d = doc();
        d.m_nPractMode = CSongDoc::MODE_SPEC;
        d.m_vVoiceNames = names;
        d.m_vVoiceInstr = programs;
        d.m_vVoiceChordDepth = depths;
        d.m_nPractVoice = nPractVoice;
        d.m_soundSett.initAccVecs(int(names.size()));
    }

private:
    CTestSettings m_settings;
    QTemporaryDir m_data;
    QByteArray m_oldData;
    CFakeAssistant m_assist;
    std::unique_ptr<CKernel> m_pKernel;
};

#pragma once
// The whole GUI without the event loop: a kernel with the silent sound
// layer in a private settings store and data folder, the GUI coordinator and
// its main window, unshown unless a test shows it.

#include "GuiTestSeams.h"
#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "SilentSoundLayer.h"
#include "SongDoc.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldData = qgetenv("XDG_DATA_HOME");
        m_oldDocs = qgetenv("HOME");
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
        qputenv("HOME", m_data.path().toLocal8Bit());
        CKernel::setSoundLayerFactory([]() { return new CSilentSoundLayer; });
        m_pKernel.reset(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
        const bool bOk = m_pKernel->init();
        ASSERT_TRUE(bOk) << qPrintable(m_pKernel->getLastError());
    }
    void TearDown() override
    {
        m_pGui.reset();
        m_pKernel.reset();
        CKernel::setSoundLayerFactory(nullptr);
        qputenv("XDG_DATA_HOME", m_oldData);
        qputenv("HOME", m_oldDocs);
    }
    // Builds the coordinator and its window; call after preparing settings.
    void build()
    {
        m_pGui.reset(new CGui);
        m_pGui->createWidgets();
    }
    MainWindow* w() const { return m_pGui->mainWindow(); }
    CKernel& k() const { return *m_pKernel; }
    CSongDoc& doc() const { return *m_pKernel->getDoc(); }

    CTestSettings m_settings;
    QTemporaryDir m_data;
    QByteArray m_oldData, m_oldDocs;
    std::unique_ptr<CKernel> m_pKernel;
    std::unique_ptr<CGui> m_pGui;
};

#pragma once
// A real kernel for the view tests: a private settings store and data
// folder, a silent sound layer, a new document. The views read
// the document and call the kernel through g_pKernel as in the program.

#include "GuiTestSeams.h"
#include "Kernel.h"
#include "SilentSoundLayer.h"
#include "SongDoc.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class CViewTestKernel
{
public:
    // fnSound (may be empty) makes the sound layer; else a silent one.
    explicit CViewTestKernel(const CKernel::SoundLayerFactory& fnSound = nullptr)
    {
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
        CKernel::setSoundLayerFactory(fnSound ? fnSound : []() -> CKernelSoundLayer* { return new CSilentSoundLayer; });
        m_pKernel.reset(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
        EXPECT_TRUE(m_pKernel->init());
    }
    ~CViewTestKernel()
    {
        m_pKernel.reset();
        CKernel::setSoundLayerFactory(nullptr);
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    CViewTestKernel(const CViewTestKernel&) = delete;
    CViewTestKernel& operator=(const CViewTestKernel&) = delete;

    CKernel* k() const { return m_pKernel.get(); }
    CSongDoc& doc() const { return *m_pKernel->getDoc(); }

private:
    CTestSettings m_settings;
    QTemporaryDir m_data;
    QByteArray m_oldData;
    std::unique_ptr<CKernel> m_pKernel;
};

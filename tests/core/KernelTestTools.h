#pragma once
// A kernel in a private settings store and data folder, with a fake sound
// layer, for the kernel tests.

#include "FakeSoundLayer.h"
#include "Kernel.h"
#include "SettingsFormat.h"
#include "SilentSoundLayer.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// Private settings store (in the store's format) and data folder for one test, and a
// silent sound layer for every kernel made meanwhile (a test may install
// another): tests never start the sound devices.
class CPrivateStore
{
public:
    CPrivateStore()
    {
        m_oldFormat = QSettings::defaultFormat();
        m_sOldOrg = QCoreApplication::organizationName();
        m_sOldApp = QCoreApplication::applicationName();
        m_sOldDomain = QCoreApplication::organizationDomain();
        m_oldData = qgetenv("XDG_DATA_HOME");
        // The store's own format finds its folder where IniFormat's is set.
        QSettings::setDefaultFormat(settingsStoreFormat());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_tmp.path() + "/config");
        qputenv("XDG_DATA_HOME", (m_tmp.path() + "/data").toLocal8Bit());
        CKernel::setSoundLayerFactory([]() { return new CSilentSoundLayer; });
    }
    ~CPrivateStore()
    {
        CKernel::setSoundLayerFactory(nullptr);
        QSettings::setDefaultFormat(m_oldFormat);
        QCoreApplication::setOrganizationName(m_sOldOrg);
        QCoreApplication::setApplicationName(m_sOldApp);
        QCoreApplication::setOrganizationDomain(m_sOldDomain);
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    QString path() const { return m_tmp.path(); }
    // A store of another application name of the program's organisation.
    static QSettings* open(const QString& sApp)
    {
        return new QSettings(settingsStoreFormat(), QSettings::UserScope, "miradon-software", sApp);
    }

private:
    QTemporaryDir m_tmp;
    QSettings::Format m_oldFormat;
    QString m_sOldOrg, m_sOldApp, m_sOldDomain;
    QByteArray m_oldData;
};

// The fake's pointer is kept while the kernel owns it.
class KernelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CKernel::setSoundLayerFactory([this]() { return m_pSound = new CFakeSoundLayer; });
        m_pKernel.reset(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
        ASSERT_TRUE(m_pKernel->init());
        m_pSound->m_calls.clear();
    }
    void TearDown() override
    {
        m_pKernel.reset();
        CKernel::setSoundLayerFactory(nullptr);
    }
    CKernel& k() { return *m_pKernel; }
    CSongDoc& doc() { return *m_pKernel->getDoc(); }

    CPrivateStore m_store;
    CFakeSoundLayer* m_pSound = nullptr;
    std::unique_ptr<CKernel> m_pKernel;
};

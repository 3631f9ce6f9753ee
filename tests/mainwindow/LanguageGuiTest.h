// A window test run once per GUI language ("de", "en" as its parameter):
// English comes from the distribution file of a module folder of its own
// that shares everything else with the build's, and the language's
// catalogues are installed for the test.
#pragma once

#include "GuiFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>
#include <vector>

class LanguageGuiTest : public GuiTest, public ::testing::WithParamInterface<const char*>
{
protected:
    QString moduleDir() override
    {
        if (QString(GetParam()) == "de")
            return QStringLiteral(SORVANTA_MODULE_DIR);
        const QDir src(QStringLiteral(SORVANTA_MODULE_DIR));
        const QString sDir = m_module.path();
        for (const QString& s : src.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (s != QLatin1String("language"))
                QFile::link(src.filePath(s), sDir + "/" + s);
        QDir(sDir).mkpath("language");
        for (const char* sz : {"de", "en"})
            QFile::link(src.filePath(QStringLiteral("language/") + sz), sDir + "/language/" + sz);
        QFile f(sDir + "/language/distrib.ini");
        f.open(QIODevice::WriteOnly);
        f.write("language=gb\n");
        return sDir;
    }
    void SetUp() override
    {
        // Installed before the kernel starts, as the program does, so that
        // the texts the kernel makes at start (profile names) are translated.
        for (const QString& s : CGui::catalogueNames(GetParam())) {
            m_translators.emplace_back(new QTranslator);
            m_translators.back()->load(s, QStringLiteral(SORVANTA_MODULE_DIR "/translations"));
            QCoreApplication::installTranslator(m_translators.back().get());
        }
        GuiTest::SetUp();
        ASSERT_EQ(QString(GetParam()), k().getGuiLanguage());
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        m_translators.clear();
    }

    QTemporaryDir m_module;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

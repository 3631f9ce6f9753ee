// A window test run once per GUI language ("de", "en" as its parameter):
// English comes from the distribution file of a module folder of its own
// that shares everything else with the build's, and the language's
// catalogues are installed for the test. In English, every box and dialog
// that the modal driver handled must show no German text of the
// catalogues, and no text may be looked up under a context that the
// catalogues do not file it under.
#pragma once

#include "CatalogueCheck.h"
#include "GuiFixture.h"
#include "ModalDriver.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>
#include <vector>

class LanguageGuiTest : public GuiTest, public ::testing::WithParamInterface<const char*>
{
protected:
    QString moduleDir() override
    {
        if (!isEnglish() && m_leftOut.isEmpty())
            return QStringLiteral(SORVANTA_MODULE_DIR);
        const QDir src(QStringLiteral(SORVANTA_MODULE_DIR));
        const QString sDir = m_module.path();
        for (const QString& s : src.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (s != QLatin1String("language") && !m_leftOut.contains(s))
                QFile::link(src.filePath(s), sDir + "/" + s);
        QDir(sDir).mkpath("language");
        for (const char* sz : {"de", "en"})
            QFile::link(src.filePath(QStringLiteral("language/") + sz), sDir + "/language/" + sz);
        QFile f(sDir + "/language/distrib.ini");
        f.open(QIODevice::WriteOnly);
        f.write(isEnglish() ? "language=gb\n" : "language=de\n");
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
        if (isEnglish()) {
            m_pWatch.reset(new CLookupWatch);
            QCoreApplication::installTranslator(m_pWatch.get());
        }
        CModalDriver::takeSeenTexts();
        GuiTest::SetUp();
        ASSERT_EQ(QString(GetParam()), k().getGuiLanguage());
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        const QStringList seen = CModalDriver::takeSeenTexts();
        if (m_pWatch) {
            for (const QString& s : germanSourceTexts(seen))
                ADD_FAILURE() << "German in the English program: " << s.toStdString();
            for (const QString& s : germanLookingTexts(seen))
                ADD_FAILURE() << "German words in the English program: " << s.toStdString();
            for (const QString& s : m_pWatch->misplacedLookups())
                ADD_FAILURE() << "looked up under a context without it: " << s.toStdString();
            m_pWatch.reset();
        }
        m_translators.clear();
    }
    bool isEnglish() const { return QString(GetParam()) != QLatin1String("de"); }

    // A few turns of the event loop: layouts and queued updates are done.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A new window of that size, not maximised, shown and ready.
    void showWindow(const QSize& size)
    {
        build();
        w()->setWindowState(Qt::WindowNoState);
        w()->resize(size);
        w()->show();
        w()->initAfterShow();
        settle();
    }

    // Entries of the module folder that the test's folder leaves out, as a
    // damaged installation would; set in the constructor.
    QStringList m_leftOut;
    QTemporaryDir m_module;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
    std::unique_ptr<CLookupWatch> m_pWatch; // English only
};

// The same with the music font loaded for the test: the coordinator finds it
// beside the program, and a test executable lies elsewhere.
class MusicFontLanguageTest : public LanguageGuiTest
{
protected:
    void SetUp() override
    {
        m_nFont = QFontDatabase::addApplicationFont(QStringLiteral(SORVANTA_MODULE_DIR "/font/miradon3.ttf"));
        LanguageGuiTest::SetUp();
    }
    void TearDown() override
    {
        LanguageGuiTest::TearDown();
        if (m_nFont >= 0)
            QFontDatabase::removeApplicationFont(m_nFont);
    }
    // The window with a template and every panel shown.
    void showEveryPanel(const QSize& size)
    {
        showWindow(size);
        importTemplate(k(), 2, 1);
        for (QAction* pAct : {w()->m_pActShowPitch, w()->m_pActShowDisplay, w()->m_pActShowSound,
                              w()->m_pActShowMagnifier, w()->m_pActShowOvertone})
            pAct->setChecked(true);
        settle();
    }

    int m_nFont = -1;
};

// A project's name: the suffix a save adds to a name typed without one, a
// project known by its content under any name, and the recent-file entry of
// a long name.

#include "GuiFixture.h"
#include "GuiTest.h"

#include "DialogAnswers.h"
#include "ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace {

using H = CModalDriver::Handler;

class ProjectNameTest : public GuiTest
{
protected:
    QString path(const QString& sName) const { return m_dir.path() + "/" + sName; }
    // Imports a small template, so that the document is a real one.
    void makeDoc()
    {
        importTemplate(k(), 1, 1);
        w()->setWindowModified(true);
    }
    QTemporaryDir m_dir;
};

} // namespace

// Save as, and the save question's way to it, with a name typed without a
// suffix: the file gets the project suffix and opens again by its name.
TEST_F(ProjectNameTest, SaveAsAddsTheSuffixToANameWithout)
{
    build();
    struct Case
    {
        const char* szName;
        std::deque<H> answers;
        std::function<bool()> fnRun;
    };
    MainWindow* pW = w();
    ASSERT_TRUE(QDir().mkpath(path("my.projects")));
    const std::vector<Case> cases = {
        {"save as",
         {CModalDriver::chooseFile(path("satb_take"))},
         [pW] {
             pW->m_pActFileSaveAs->trigger();
             return true;
         }},
        {"save question",
         {CModalDriver::clickButton(QMessageBox::Yes), CModalDriver::chooseFile(path("satb_question"))},
         [pW] { return pW->askForSave(); }},
        // Qt's own default suffix misses a folder with a point in its name.
        {"save as into a folder with a point",
         {CModalDriver::chooseFile(path("my.projects/satb_take"))},
         [pW] {
             pW->m_pActFileSaveAs->trigger();
             return true;
         }},
    };
    const char* const NAMES[] = {"satb_take", "satb_question", "my.projects/satb_take"};
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.szName);
        w()->adaptCurrFile(QString(), QString(), true);
        makeDoc();
        CDialogAnswers a(c.answers);
        EXPECT_TRUE(c.fnRun());
        EXPECT_TRUE(a.allUsed());
        EXPECT_EQ(0, a.unexpected());
        const QString sWanted = path(QString(NAMES[i]) + ".sorvt");
        EXPECT_TRUE(QFile::exists(sWanted));
        EXPECT_FALSE(QFile::exists(path(NAMES[i])));
        EXPECT_EQ(w()->m_sCurrFile.toStdString(), sWanted.toStdString());
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), (QStringList{"satb_question.sorvt", "satb_take.sorvt"}));

    // A name with a suffix of its own keeps it.
    makeDoc();
    CDialogAnswers a({CModalDriver::chooseFile(path("take.sorvt"))});
    w()->m_pActFileSaveAs->trigger();
    EXPECT_EQ(0, a.unexpected());
    EXPECT_TRUE(QFile::exists(path("take.sorvt")));
    EXPECT_FALSE(QFile::exists(path("take.sorvt.sorvt")));
}

// A project under another name, or none, is opened as a project by the open
// dialog and from the command line, not read as a score.
TEST_F(ProjectNameTest, AProjectIsKnownByItsContentUnderAnyName)
{
    build();
    makeDoc();
    const QString sOrig = path("orig.sorvt");
    ASSERT_TRUE(k().fileSave(sOrig));
    const QByteArray bodyBytes = [&] {
        QFile f(sOrig);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(bodyBytes.isEmpty());

    MainWindow* pW = w();
    const struct
    {
        const char* szWay;
        std::function<void(const QString&)> fnOpen;
        bool bDialog;
    } WAYS[] = {
        {"open dialog", [pW](const QString&) { pW->m_pActFileOpen->trigger(); }, true},
        {"command line",
         [pW](const QString& s) {
             pW->openExternFile({QStringLiteral("/usr/bin/sorvanta"), s});
         },
         false},
    };
    const char* const NAMES[] = {"satb_take", "satb_take.mid", "satb_take.txt", "satb_take.xml"};
    for (const auto& way : WAYS) {
        for (const char* szName : NAMES) {
            SCOPED_TRACE(std::string(way.szWay) + ": " + szName);
            const QString sFile = path(szName);
            QFile::remove(sFile);
            ASSERT_TRUE(QFile::copy(sOrig, sFile));
            k().fileNew();
            w()->adaptCurrFile(QString(), QString(), true);
            std::deque<H> answers;
            if (way.bDialog)
                answers.push_back(CModalDriver::chooseFile(sFile));
            CDialogAnswers a(answers);
            way.fnOpen(sFile);
            EXPECT_TRUE(a.allUsed());
            EXPECT_EQ(0, a.unexpected()) << qPrintable(a.texts().join("|"));
            EXPECT_EQ(w()->m_sCurrFile.toStdString(), sFile.toStdString());
            EXPECT_TRUE(doc().m_bSpecLoaded);
            EXPECT_FALSE(w()->isWindowModified());
        }
    }
}

// A recent file of a very long name is cut in its middle: the file menu
// stays within the screen, the entry keeps its number, start and suffix.
TEST_F(ProjectNameTest, ALongRecentNameIsCutInTheMiddle)
{
    build();
    makeDoc();
    const QString sLong = QString("Chor ") + QString(230, QChar('x')) + " Ende";
    ASSERT_EQ(240, sLong.size());
    const QString sFile = path(sLong + ".sorvt");
    ASSERT_EQ(246, QFileInfo(sFile).fileName().size());
    ASSERT_TRUE(k().fileSave(sFile)) << qPrintable(k().getLastError());
    w()->adaptCurrFile(sFile, QString(), true);

    const QString sText = w()->m_pActFileOpenRecent[0]->text();
    EXPECT_TRUE(sText.startsWith("&1 Chor xxx")) << qPrintable(sText);
    EXPECT_TRUE(sText.endsWith("x Ende.sorvt")) << qPrintable(sText);
    EXPECT_TRUE(sText.contains(QChar(0x2026))) << qPrintable(sText);
    EXPECT_LT(sText.size(), 100) << qPrintable(sText);

    QMenu* pFile = nullptr;
    for (QAction* a : w()->menuBar()->actions())
        if (a->menu() && a->menu()->actions().contains(w()->m_pActFileOpenRecent[0]))
            pFile = a->menu();
    ASSERT_TRUE(pFile);
    const int nScreen = QApplication::primaryScreen()->availableGeometry().width();
    EXPECT_LT(pFile->sizeHint().width(), nScreen) << "screen " << nScreen;

    // Short names stay whole.
    const QString sShort = path("Choral.sorvt");
    ASSERT_TRUE(k().fileSave(sShort));
    w()->adaptCurrFile(sShort, QString(), true);
    EXPECT_EQ(QStringLiteral("&1 Choral.sorvt"), w()->m_pActFileOpenRecent[0]->text());
}

// Quitting while the save that the quit asks for fails: the failure's box
// offers to quit without saving, as the save question does; Cancel, the
// default, keeps the window and the changes.

#include "GuiFixture.h"
#include "GuiTest.h"

#include "CourseManager.h"
#include "CourseOpenExInfo.h"
#include "DialogAnswers.h"
#include "ModalDriver.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

using H = CModalDriver::Handler;

// Clicks the push button of that text.
H clickText(const QString& sText)
{
    return [sText](QWidget* w) {
        for (QPushButton* p : w->findChildren<QPushButton*>())
            if (p->text() == sText) {
                p->click();
                return;
            }
    };
}

// The default button of a box is Cancel: Return never quits unsaved.
H checkDefaultThen(bool* pbCancelDefault, H h)
{
    return CDialogAnswers::then(
        [pbCancelDefault](QWidget* w) {
            auto* pBox = qobject_cast<QMessageBox*>(w);
            *pbCancelDefault =
                pBox && pBox->defaultButton() && pBox->defaultButton() == pBox->button(QMessageBox::Cancel);
        },
        h);
}

// Writes beyond a few bytes fail as on a full disk while it lives.
class CFullDisk
{
public:
    CFullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

TEST_F(GuiTest, AQuitWhoseSaveFailsOffersToQuitWithoutSaving)
{
    build();
    QTemporaryDir dir;
    const QString sQuit = "Ohne Speichern beenden";
    struct Case
    {
        const char* szName;
        bool bExercise; // else a changed project in a folder that is gone
        bool bQuit;     // the answer: quit without saving, else Cancel
        bool bSettings; // the settings could not be stored either (told once a run)
    };
    const Case CASES[] = {
        {"project, quit unsaved", false, true, false},
        {"project, cancel", false, false, false},
        {"exercise on a full disk, quit unsaved", true, true, true},
        {"exercise on a full disk, cancel", true, false, false},
        {"exercise on a full disk, quit unsaved again", true, true, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.szName);
        w()->show();
        importTemplate(k(), 1, 1);
        std::deque<H> answers;
        if (c.bExercise) {
            CCourseOpenExInfo ex;
            ex.m_sCourse = "courseVarrel";
            ex.m_sUser = "Standard";
            ex.m_sEx = "ex1";
            k().getCourseManager()->setOpenEx(ex);
            w()->adaptCurrFile(dir.path() + "/ex1.prj", "Übung 1", true);
        } else {
            w()->adaptCurrFile(dir.path() + "/gone/take.sorvt", QString(), true);
            w()->setWindowModified(true);
            answers.push_back(CModalDriver::clickButton(QMessageBox::Yes)); // the save question
        }
        bool bCancelDefault = false;
        answers.push_back(checkDefaultThen(&bCancelDefault, c.bQuit ? clickText(sQuit)
                                                                    : CModalDriver::clickButton(QMessageBox::Cancel)));
        if (c.bSettings)
            answers.push_back(CModalDriver::clickButton(QMessageBox::Ok));
        CDialogAnswers a(answers);
        bool bClosed = false;
        {
            std::unique_ptr<CFullDisk> pFull(c.bExercise ? new CFullDisk : nullptr);
            bClosed = w()->close();
        }
        EXPECT_TRUE(a.allUsed());
        EXPECT_EQ(0, a.unexpected());
        EXPECT_EQ(bClosed, c.bQuit);
        EXPECT_EQ(w()->isVisible(), !c.bQuit);
        const QString sBox = a.texts().value(c.bExercise ? 0 : 1);
        EXPECT_EQ(a.titles().value(c.bExercise ? 0 : 1), QStringLiteral("Fehler beim Speichern"));
        EXPECT_TRUE(sBox.startsWith("Kann Datei '")) << qPrintable(sBox);
        EXPECT_TRUE(sBox.endsWith("\n\nMöchten Sie das Programm beenden, ohne zu speichern?")) << qPrintable(sBox);
        EXPECT_TRUE(bCancelDefault);
        if (c.bSettings) {
            EXPECT_EQ(a.titles().value(1), QStringLiteral("Einstellungen"));
            EXPECT_TRUE(a.texts().value(1).startsWith("Die Einstellungen können nicht in '"))
                << qPrintable(a.texts().value(1));
        }
        if (!c.bQuit && !c.bExercise) {
            EXPECT_TRUE(w()->isWindowModified());
        }
        k().getCourseManager()->resetOpenEx();
        w()->adaptCurrFile(QString(), QString(), true);
    }
    // A save question that the quit asks and that succeeds quits as before.
    w()->show();
    w()->adaptCurrFile(dir.path() + "/kept.sorvt", QString(), true);
    w()->setWindowModified(true);
    CDialogAnswers a({CModalDriver::clickButton(QMessageBox::Yes)});
    EXPECT_TRUE(w()->close());
    EXPECT_EQ(0, a.unexpected());
    EXPECT_TRUE(QFile::exists(dir.path() + "/kept.sorvt"));
}

#pragma once
// Helpers of the course tests: a script of modal steps (the user dialogs,
// message boxes and file dialogs that one command opens one after another),
// the cells of the course dialog by exercise, and crafted progress files.

#include "GuiFixture.h"

#include "Archive.h"
#include "CompletenessWidget.h"
#include "Course.h"
#include "CourseConst.h"
#include "CourseManager.h"
#include "CourseUserDlgs.h"
#include "CourseVarrelCellWidget.h"
#include "CourseVarrelDlg.h"
#include "GradeWidget.h"
#include "GuiTest.h"
#include "ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>

#include <deque>
#include <functional>

// Handles modal windows in order: each step waits for an open modal window
// of its kind (others, such as a progress dialog, are left alone) and acts
// on it once. A window no step wants within the timeout is rejected and the
// script fails, so a test never hangs on a box it did not expect.
class CModalScript : public QObject
{
public:
    enum Kind { BOX, FILE_DLG, NAME_DLG, COURSE_DLG };
    struct CStep
    {
        Kind kind;
        std::function<void(QWidget*)> act;
    };

    explicit CModalScript(std::vector<CStep> steps, int nTimeoutMs = HANG_LIMIT_MS)
        : m_steps(steps.begin(), steps.end())
        , m_nTimeoutMs(nTimeoutMs)
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_elapsed.start();
        m_timer.start();
    }

    bool done() const { return m_steps.empty() && !m_bFailed; }
    bool failed() const { return m_bFailed; }
    // Title and text of every message box handled, in order.
    const QStringList& titles() const { return m_titles; }
    const QStringList& texts() const { return m_texts; }

    // ---- Actions ----
    static std::function<void(QWidget*)> click(QMessageBox::StandardButton b) { return CModalDriver::clickButton(b); }
    static std::function<void(QWidget*)> chooseFile(const QString& sPath) { return CModalDriver::chooseFile(sPath); }
    // A name dialog: types the text, then Ok (bOk) or Cancel.
    static std::function<void(QWidget*)> typeName(const QString& sText, bool bOk = true)
    {
        return [sText, bOk](QWidget* w) {
            auto* pDlg = qobject_cast<CourseUserNameDlg*>(w);
            pDlg->nameEdit()->setText(sText);
            pDlg->buttonBox()->button(bOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        };
    }

private:
    static bool isKind(QWidget* w, Kind kind)
    {
        switch (kind) {
        case BOX:
            return qobject_cast<QMessageBox*>(w) != nullptr;
        case FILE_DLG:
            return qobject_cast<QFileDialog*>(w) != nullptr;
        case NAME_DLG:
            return qobject_cast<CourseUserNameDlg*>(w) != nullptr;
        case COURSE_DLG:
            return qobject_cast<CourseVarrelDlg*>(w) != nullptr;
        }
        return false;
    }

    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible() && !m_steps.empty() && isKind(w, m_steps.front().kind)) {
            const CStep step = m_steps.front();
            m_steps.pop_front();
            if (auto* pBox = qobject_cast<QMessageBox*>(w)) {
                m_titles << pBox->windowTitle();
                m_texts << pBox->text();
            }
            step.act(w);
            m_elapsed.restart();
            return;
        }
        if (m_steps.empty())
            m_timer.stop();
        else if (m_elapsed.elapsed() > m_nTimeoutMs) {
            m_bFailed = true;
            m_steps.clear();
            m_timer.stop();
            if (auto* pDlg = qobject_cast<QDialog*>(w))
                pDlg->reject();
        }
    }

    std::deque<CStep> m_steps;
    int m_nTimeoutMs;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    bool m_bFailed = false;
    QStringList m_titles, m_texts;
};

// The dialog's controls by their object names.
struct CDlgParts
{
    explicit CDlgParts(const CourseVarrelDlg& dlg)
        : cbUser(dlg.findChild<QComboBox*>("cbUser"))
        , tabCourse(dlg.findChild<QTableWidget*>("tabCourse"))
        , wiCompleteness(dlg.findChild<CompletenessWidget*>("wiCompleteness"))
        , wiGrade(dlg.findChild<GradeWidget*>("wiGrade"))
        , lbBookImg(dlg.findChild<QLabel*>("lbBookImg"))
        , lbBookHint(dlg.findChild<QLabel*>("lbBookHint"))
        , lbBookDemoHint(dlg.findChild<QLabel*>("lbBookDemoHint"))
        , buHelp(dlg.findChild<QPushButton*>("buHelp"))
    {}
    QComboBox* cbUser;
    QTableWidget* tabCourse;
    CompletenessWidget* wiCompleteness;
    GradeWidget* wiGrade;
    QLabel* lbBookImg;
    QLabel* lbBookHint;
    QLabel* lbBookDemoHint;
    QPushButton* buHelp;
};

inline CourseVarrelCellWidget* findCell(const CourseVarrelDlg& dlg, const QString& sExID)
{
    for (CourseVarrelCellWidget* p : dlg.cells())
        if (p->getExID() == sExID)
            return p;
    return nullptr;
}

// A progress file as the export writes it, with any header and files.
struct CCraftedFile
{
    int nMagic = 0x23057802;
    int nVersion = 1;
    int nStreamVersion = 12;
    QString sCourse = COURSE_VARREL;
    QString sUser = QStringLiteral("Evil");
    std::vector<std::pair<QString, QByteArray>> files;

    bool write(const QString& sPath) const
    {
        QFile f(sPath);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        QDataStream stream(&f);
        CArchive ar(&stream, true, true);
        serInt32O(ar, nMagic);
        serInt32O(ar, nVersion);
        serInt32O(ar, nStreamVersion);
        stream.setVersion(nStreamVersion);
        serStringO(ar, sCourse);
        serStringO(ar, sUser);
        serInt32O(ar, int(files.size()));
        for (const auto& file : files) {
            serStringO(ar, file.first);
            std::vector<unsigned char> v(file.second.begin(), file.second.end());
            serializeVecBYTE(ar, v);
        }
        return stream.status() == QDataStream::Ok;
    }
};

// A started exercise state with the total rating given (the built-in course
// grades by it), saved now.
inline CCourseExState startedState(double dTotRating)
{
    CCourseExState s;
    s.m_bStarted = true;
    s.m_dtLastSave = QDateTime::currentDateTimeUtc();
    s.m_rating.m_dCompleteness = dTotRating < 0.0 ? 0.0 : 1.0;
    s.m_rating.m_dToneRating = dTotRating;
    s.m_rating.m_dTotRating = dTotRating;
    return s;
}

// Exercise szEx of user "Standard" started, its project file holding bytes
// that are no project.
inline void damageProject(CCourse* pCourse, const char* szEx, const QByteArray& bytes)
{
    CCourseExercise ex;
    ASSERT_TRUE(pCourse->getExercise(szEx, ex));
    pCourse->setExerciseState("Standard", szEx, startedState(0.2));
    const QString sProject = pCourse->getProjectFileName("Standard", ex);
    QDir().mkpath(QFileInfo(sProject).path());
    QFile f(sProject);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

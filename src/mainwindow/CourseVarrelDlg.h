#pragma once
// CourseVarrelDlg: the modal dialog of the built-in sight-singing course. A
// table with one row per chapter (its content and the companion book's page)
// and one cell per exercise (CourseVarrelCellWidget) showing the current
// user's progress; above it the user row (choose, add, remove, rename,
// export and import users), below it how many exercises the user worked on
// and the average grade; on the left the book's cover, hint and sample pages.
//
// The dialog keeps no course data: it reads the kernel's course model on
// every refresh and hands every change to it. It is accepted only when the
// user clicked an exercise that is not open in the main window; the caller
// then reads it with getExForOpen and opens it. GUI thread only.

#include <QDialog>
#include <QString>

#include <vector>

class CCourse;
class CCourseOpenExInfo;
class CStarDrawer;
class CourseVarrelCellWidget;
class QEvent;
class Ui_CourseVarrelDlg;

// Shows the course's message about a progress file that could not be read
// or written whole (CCourse::takeNotice), if it has one: in answer to the
// user's action that read or wrote it.
void showCourseNotice(QWidget* pParent, CCourse* pCourse);

class CourseVarrelDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CourseVarrelDlg(QWidget* pParent);
    // Stores geometry, table scroll position and current user.
    ~CourseVarrelDlg() override;

    // The exercise to open (course id, user, base name); meaningful after
    // the dialog was accepted.
    void getExForOpen(CCourseOpenExInfo& ex) const;
    QString getCurrUser() const { return m_sCurrUser; }
    CStarDrawer* getStarDrawer() const { return m_pStarDrawer; }
    // User combo, every cell, completeness and grade from the course model.
    void updateGUI();

    // The address behind "Demoseiten": the sample pages in the help folder.
    static QString demoPagesUrl();
    // The help folder (the coordinator's; without one the module folder's
    // "help_mac" where it exists, else "help").
    static QString helpDir();
    // Opens a link of the dialog: a "help:" address at its help anchor in
    // the program's help, anything else in the desktop's application.
    static void openLink(const QString& sLink);

    // For tests and pictures.
    Ui_CourseVarrelDlg* form() const { return m_pUi; }
    const std::vector<CourseVarrelCellWidget*>& cells() const { return m_vCells; }
    CCourse* course() const { return m_pCourse; }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

protected slots:
    void initScroll();
    void _on_cbUser(const QString& sEntry);
    void _on_buUserAdd();
    void _on_buUserRemove();
    void _on_buUserRename();
    void _on_buUserExport();
    void _on_buUserImport();
    void _on_exClicked(const QString& sExID, bool bIsOpen);
    void _on_exReset(const QString& sExID, bool bIsOpen);
    void _on_help();

private:
    void buildTable();
    // Closes the main window's exercise when it is one of the current
    // user's in this course.
    void closeCurrUsersExercise();
    // After a failed user command: the users as the folders on disk hold
    // them; the current user stays unless its folder has gone.
    void showUsersOnDisk();

    QString m_sTableScrollKey;
    CCourse* m_pCourse; // owned by the course manager
    Ui_CourseVarrelDlg* m_pUi;
    std::vector<CourseVarrelCellWidget*> m_vCells; // owned by the table
    CStarDrawer* m_pStarDrawer;
    QString m_sCurrUser;
    CCourseOpenExInfo* m_pExForOpen;
};

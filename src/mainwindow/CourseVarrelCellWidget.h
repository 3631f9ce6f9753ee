#pragma once
// CourseVarrelCellWidget: one exercise of the built-in course as a rounded
// tile in the course dialog's table. For the dialog's current user it shows
// the exercise's number (not started) or the date of its last save (or that
// it is open in the main window) with its rating as stars or school grade.
// A left click asks the dialog to open it; its context menu offers to reset
// it. The cell only reads the course model: every change is the dialog's
// work, reached through the two signals. GUI thread only.

#include "CourseState.h"

#include <QSize>
#include <QString>
#include <QWidget>

class CCourse;
class CourseVarrelDlg;
class QAction;

class CourseVarrelCellWidget : public QWidget
{
    Q_OBJECT

public:
    // No parent: the dialog puts the cell into its table, which owns it.
    // nExNumber counts from 1 within the chapter; sExID is the exercise's
    // base name.
    CourseVarrelCellWidget(CCourse* pCourse, CourseVarrelDlg* pDlg, int nExNumber, const QString& sExName,
                           const QString& sExID);

    // 70 x 40 pixels, 80 x 40 in the Dutch GUI.
    static QSize getPrefSize();
    QSize sizeHint() const override;

    // Reads the state again: cursor, tool tip, reset action; repaints.
    void adapt();
    // The current user's state of the exercise, its grade value in the
    // program's rating mode (-1: not rated) and whether it is the exercise
    // open in the main window.
    void getExInfo(CCourseExState& state, double& dGrade, bool& bIsOpen) const;

    QString getExID() const { return m_sExID; }
    QAction* getResetAction() const { return m_pActReset; }

    // The tile's fill in school-grade mode: 70 % white over the mix from the
    // rating-OK to the rating-wrong colour. A started exercise without a
    // rating (negative grade) gets a neutral grey, not the best grade's green.
    static QColor gradeTileColor(bool bStarted, double dGrade);

signals:
    void si_exClicked(const QString& sExID, bool bIsOpen);
    void si_exReset(const QString& sExID, bool bIsOpen);

protected slots:
    void on_reset();

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    CCourse* m_pCourse;            // not owned
    CourseVarrelDlg* m_pCourseDlg; // not owned
    int m_nExNumber;
    QString m_sExName;
    QString m_sExID;
    QAction* m_pActReset = nullptr; // child of the cell
};

#pragma once
// The three small dialogs through which the course dialog asks for a course
// user's name: a new user (CourseUserAddDlg), the current user's new name
// (CourseUserRenameDlg) and a new name for an imported progress whose user
// exists already (CourseUserImportDlg). Each edits a name that the caller
// owns and writes it back only on Ok. Ok stays disabled while the name is
// empty or, when renaming or importing, equal to the name the dialog opened
// with (case-sensitive; nothing is trimmed). Whether the course accepts the
// name is the course model's decision, reported by the course dialog.
// GUI thread only.

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLineEdit;
class Ui_CourseUserAddDlg;
class Ui_CourseUserImportDlg;
class Ui_CourseUserRenameDlg;

// What the three have in common: the caller's name, the help target and the
// Ok rule.
class CourseUserNameDlg : public QDialog
{
    Q_OBJECT

public:
    QLineEdit* nameEdit() const { return m_pEdName; }
    QDialogButtonBox* buttonBox() const { return m_pBuBox; }

protected:
    // bMustDiffer: Ok also needs a name other than the one given.
    CourseUserNameDlg(QWidget* pParent, QString* psName, const QString& sHelpTarget, bool bMustDiffer);
    // After the form is set up: F1 and Help, the edit's text, Ok's state.
    void initForm(QLineEdit* pEdName, QDialogButtonBox* pBuBox);

    QString* m_psName; // the caller's; written on Ok
    QString m_sHelpTarget;
    QString m_sOldName; // the name at construction

protected slots:
    void on_edName_textChanged(const QString& sText);
    void on_buBox_accepted();
    void _on_help();

private:
    bool m_bMustDiffer;
    QLineEdit* m_pEdName = nullptr;
    QDialogButtonBox* m_pBuBox = nullptr;
};

class CourseUserAddDlg : public CourseUserNameDlg
{
    Q_OBJECT

public:
    CourseUserAddDlg(QWidget* pParent, QString* psName, const QString& sHelpTarget);
    ~CourseUserAddDlg() override;

private:
    Ui_CourseUserAddDlg* m_pUi;
};

class CourseUserRenameDlg : public CourseUserNameDlg
{
    Q_OBJECT

public:
    CourseUserRenameDlg(QWidget* pParent, QString* psName, const QString& sHelpTarget);
    ~CourseUserRenameDlg() override;

private:
    Ui_CourseUserRenameDlg* m_pUi;
};

class CourseUserImportDlg : public CourseUserNameDlg
{
    Q_OBJECT

public:
    CourseUserImportDlg(QWidget* pParent, QString* psName, const QString& sHelpTarget);
    ~CourseUserImportDlg() override;
    QString warningText() const;

private:
    Ui_CourseUserImportDlg* m_pUi;
};

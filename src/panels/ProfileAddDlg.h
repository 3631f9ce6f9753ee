#pragma once
// ProfileAddDlg: the modal "Neues Schema" dialog that names a user profile
// (scheme) of recognition or display settings. It edits only the caller's
// string: the proposed name on entry, the entered name after Ok; any other
// end leaves the string alone. Help and F1 open the caller's help anchor
// (through the kernel's help; without a kernel there is none). GUI thread only.
//
//     QString sName = m_sLastProfile;
//     ProfileAddDlg dlg(this, &sName, HELP_modeFree_recogOpt);
//     if (dlg.exec() == QDialog::Accepted) ... sName ...

#include <QDialog>
#include <QString>

class Ui_ProfileAddDlg;

class ProfileAddDlg : public QDialog
{
    Q_OBJECT

public:
    // pName must outlive the dialog.
    ProfileAddDlg(QWidget* pParent, QString* pName, const QString& sHelpTarget);
    ~ProfileAddDlg() override;

    Ui_ProfileAddDlg* ui() const { return m_pUi; } // the form, for tests

    // Runs the dialog for a scheme name; true and the name in sName on Ok.
    static bool askName(QWidget* pParent, QString& sName, const QString& sHelpTarget);

protected slots:
    void on_edName_textChanged(const QString& sText);
    void on_buBox_accepted();
    void _on_help();

private:
    Ui_ProfileAddDlg* m_pUi;
    QString* m_pName;
    QString m_sHelpTarget;
};

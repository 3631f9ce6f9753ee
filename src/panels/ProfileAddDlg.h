#pragma once
// ProfileAddDlg: the modal "Neues Schema" dialog that names a user profile
// (scheme) of recognition or display settings. It edits only the caller's
// string: the proposed name on entry, the entered name after Ok; any other
// end leaves the string alone. Help and F1 open the caller's help anchor
// through the GUI coordinator's hub. GUI thread only.
//
//     QString sName = m_sLastProfile;
//     ProfileAddDlg dlg(this, &sName, HELP_modeFree_recogOpt, pHub);
//     if (dlg.exec() == QDialog::Accepted) ... sName ...

#include <QDialog>
#include <QString>

class CPanelHub;
class Ui_ProfileAddDlg;

class ProfileAddDlg : public QDialog
{
    Q_OBJECT

public:
    // pName must outlive the dialog; pHub (may be null: no help) opens the help.
    ProfileAddDlg(QWidget* pParent, QString* pName, const QString& sHelpTarget, CPanelHub* pHub);
    ~ProfileAddDlg() override;

    Ui_ProfileAddDlg* ui() const { return m_pUi; } // the form, for tests

    // Runs the dialog for a scheme name; true and the name in sName on Ok.
    static bool askName(QWidget* pParent, QString& sName, const QString& sHelpTarget, CPanelHub* pHub);

protected slots:
    void on_edName_textChanged(const QString& sText);
    void on_buBox_accepted();
    void _on_help();

private:
    Ui_ProfileAddDlg* m_pUi;
    QString* m_pName;
    QString m_sHelpTarget;
    CPanelHub* m_pHub;
};

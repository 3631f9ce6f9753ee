#pragma once
// NoteSettingsDlg: the modal dialog "Notendarstellung" behind the staff
// head's "&Mehr...". It edits in place the CNoteSettings record it is given
// (the caller passes a copy and commits it only when the dialog is
// accepted): the sharp-or-flat choice of each black key, the transposition
// of the notation against the sound (transposing instruments) and the
// quantisation of transcribed tones, one tab each. The last tab shown is
// remembered under "gui/dialogs/NoteSettingsDlg/tabMain". The hub gives the
// practice mode and opens the help. GUI thread.

#include <QDialog>

class CNoteSettings;
class CGuiHub;
class CQuantGuiGroup;
class CTranspGuiGroup;
class Ui_NoteSettingsDlg;

class NoteSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    NoteSettingsDlg(QWidget* pParent, CNoteSettings* pSett, CGuiHub* pHub);
    ~NoteSettingsDlg() override;

    // Every control from the record, signals blocked.
    void updateGuiFromSett();
    // Spelling, transposition and quantisation from the controls.
    void updateSettFromGui();

    Ui_NoteSettingsDlg* ui() const { return m_pUi; } // the form, for tests

protected slots:
    void _on_guiChanged();
    void _on_tabMainChanged();
    void _on_help();

private:
    QString tabSettingsPrefix() const;

    Ui_NoteSettingsDlg* m_pUi; // owned
    CNoteSettings* m_pSett;    // not owned
    CGuiHub* m_pHub;
    CTranspGuiGroup* m_pTranspGroup;
    CQuantGuiGroup* m_pQuantGroup;
};

#pragma once
// DisplayWidget: the content of the dock "Anzeige", where the user chooses
// what the practice views show. It edits the document's CDisplaySettings of
// the current practice mode in six sections (keyboard background, pitch
// curve, semitone bands, score, metre, lyrics), each with a main switch and
// details that expand, under a row of display profiles ("Schema"). Every
// change commits the whole record through the hub (CKernel::
// changeDocDisplaySett); the refresh comes back through the update slots,
// which the GUI coordinator calls. In a course exercise the course's
// behaviour locks the profile choice and three main switches until the
// exercise is passed.
//
// What it needs of the kernel and the coordinator comes through CGuiHub
// (GuiHub.h); the scheme-name dialog is asked through setNameAsker until
// the dialog exists. GUI thread only.

#include <QString>
#include <QWidget>

#include <functional>

class CGuiHub;
class CSongDocGuiValues;
class Ui_DisplayWidget;

class DisplayWidget : public QWidget
{
    Q_OBJECT

public:
    // Asks the user for a scheme name: sName holds the proposal and gets
    // the answer; false when cancelled. sHelpTarget is the help anchor.
    using NameAsker = std::function<bool(QWidget* pParent, QString& sName, const QString& sHelpTarget)>;

    explicit DisplayWidget(CGuiHub* pHub, QWidget* pParent = nullptr);
    ~DisplayWidget() override;

    // Replaces the default question for a scheme name (ProfileAddDlg).
    void setNameAsker(const NameAsker& fn) { m_fnAskName = fn; }

    // The expand buttons from the document's section flags.
    void adaptGuiControls();
    // The profile row and every control from the document.
    void adaptSettControls();
    // The expand buttons into the section flags (the same for both modes).
    void getDocGuiValues(CSongDocGuiValues& values, int nMode) const;

    Ui_DisplayWidget* ui() const { return m_pUi; } // the form, for tests
    QString lastUserProfile() const { return m_sLastUserProfile; }

public slots:
    void _on_update();
    void _on_displaySettUpdate();
    void _on_exPassed();

protected slots:
    void _on_profileChanged();
    void _on_profileAdd();
    void _on_profileRemove();
    void _on_settControlsChanged();

private:
    void setIcons();
    void setTips();
    void fillLyricsVoices(int nStoredVoice);

    CGuiHub* m_pHub;
    Ui_DisplayWidget* m_pUi; // owned
    bool m_bAdapting = false;
    QString m_sLastUserProfile;
    NameAsker m_fnAskName;
};

#pragma once
// CClavMenus: the three hover buttons of a playable on-screen keyboard
// (volume, instrument, view) with their menus, shared by the keyboard strip
// (keyboard id 0) and the overtone panel's keyboard ruler (id 1). Every
// choice copies the document's CClavSettings of that keyboard, changes one
// member and commits the whole record through CKernel::changeDocClavSett;
// the kernel's notification then brings the owner to adaptConfigElems.
// GUI thread only.

#include <QObject>

class CClavSettings;
class Claviature;
class QAction;
class QMenu;
class QPushButton;
class QWidget;
class VolumeSlider;

class CClavMenus : public QObject
{
    Q_OBJECT

public:
    // The buttons are created as children of pParent, hidden; the owner
    // places them.
    CClavMenus(int nClavID, QWidget* pParent);

    int getClavID() const { return m_nClavID; }
    // The menus from the document's settings of this keyboard.
    void adaptConfigElems();
    // C markers and octave separators of the keyboard from the settings.
    void adaptClavView(Claviature* pClav) const;
    // True while one of the menus runs.
    bool isMenuOpen() const { return m_bMenuOpen; }

    QPushButton* volButton() const { return m_pBuVol; }
    QPushButton* instrButton() const { return m_pBuInstr; }
    QPushButton* viewButton() const { return m_pBuView; }
    VolumeSlider* volSlider() const { return m_pSlVol; }
    QAction* defInstrAction(int i) const { return m_pActDefInstr[i]; }
    QAction* altInstrAction() const { return m_pActAltInstr; }
    QAction* moreInstrAction() const { return m_pActMoreInstr; }
    QAction* cMarkerAction() const { return m_pActCMarker; }
    QAction* octSepAction() const { return m_pActOctSep; }

public slots:
    void on_buVol();
    void on_buInstr();
    void on_buView();
    void on_slVol(int nVol);
    void on_instrList();
    void on_instrAlt();
    void on_instrChoose();
    void on_cMarker(bool bEn);
    void on_octSep(bool bEn);

private:
    const CClavSettings& sett() const;
    void commit(const CClavSettings& sett);
    void execMenu(QPushButton* pButton, QMenu* pMenu);

    int m_nClavID;
    QWidget* m_pParent;              // the owner
    QPushButton* m_pBuVol = nullptr; // children of the owner
    QPushButton* m_pBuInstr = nullptr;
    QPushButton* m_pBuView = nullptr;
    QMenu* m_pMenuVol = nullptr; // children of the owner
    QMenu* m_pMenuInstr = nullptr;
    QMenu* m_pMenuView = nullptr;
    VolumeSlider* m_pSlVol = nullptr;
    QAction* m_pActDefInstr[2] = {nullptr, nullptr};
    QAction* m_pActAltInstr = nullptr;
    QAction* m_pActMoreInstr = nullptr;
    QAction* m_pActCMarker = nullptr;
    QAction* m_pActOctSep = nullptr;
    bool m_bMenuOpen = false;
};

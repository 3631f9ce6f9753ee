// CClavMenus: buttons, menus and the commits of a keyboard's settings.

#include "ClavMenus.h"

#include "ClavSettings.h"
#include "Claviature.h"
#include "GlobalConst.h"
#include "Kernel.h"
#include "LazyIcon.h"
#include "MidiInstr.h"
#include "MidiInstrDlg.h"
#include "SongDoc.h"
#include "VolumeSlider.h"
#include "WidgetTools.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QWidgetAction>

// Builds the buttons first, then the three menus, and fills in the state last. The handlers are
// connected before the state is set, so adaptConfigElems must not trigger them.
CClavMenus::CClavMenus(int nClavID, QWidget* pParent)
    : QObject(pParent)
    , m_nClavID(nClavID)
    , m_pParent(pParent)
{
    auto makeButton = [pParent](const char* szIcon, const QString& sTip) {
        QPushButton* pBu = new QPushButton(pParent);
        pBu->setIcon(lazyIcon(QString::fromLatin1(szIcon)));
        pBu->setIconSize(QSize(16, 16));
        setToolAndStatusTip(pBu, sTip);
        pBu->hide();
        return pBu;
    };
    m_pBuVol = makeButton(":/gui/icons/volume.png", tr("Lautstärke (der Klaviatur)"));
    m_pBuInstr = makeButton(":/gui/icons/instr.png", tr("Instrument (der Klaviatur)"));
    m_pBuView = makeButton(":/gui/icons/view.png", tr("Ansicht (der Klaviatur)"));
    connect(m_pBuVol, &QPushButton::clicked, this, &CClavMenus::on_buVol);
    connect(m_pBuInstr, &QPushButton::clicked, this, &CClavMenus::on_buInstr);
    connect(m_pBuView, &QPushButton::clicked, this, &CClavMenus::on_buView);

    // Volume: the slider as the menu's only entry.
    m_pMenuVol = new QMenu(pParent);
    // Created without a parent: setDefaultWidget below hands the box and the slider in it to the
    // action, which belongs to the menu.
    QWidget* pVolBox = new QWidget;
    QHBoxLayout* pVolLayout = new QHBoxLayout(pVolBox);
    pVolLayout->setContentsMargins(4, 4, 4, 4);
    m_pSlVol = new VolumeSlider;
    m_pSlVol->setRange(0, 200);
    m_pSlVol->setNumAreas(4);
    setToolAndStatusTip(m_pSlVol, tr("Lautstärke (der Klaviatur)"));
    pVolLayout->addWidget(m_pSlVol);
    QWidgetAction* pVolAct = new QWidgetAction(m_pMenuVol);
    pVolAct->setDefaultWidget(pVolBox);
    m_pMenuVol->addAction(pVolAct);
    connect(m_pSlVol, &QSlider::valueChanged, this, &CClavMenus::on_slVol);

    // Instrument: the default instruments, the alternative one, more.
    m_pMenuInstr = new QMenu(pParent);
    // The action's data is the index into DEF_INSTR, not the program number; on_instrList reads it
    // back. m_pActDefInstr has two places, so NUM_DEF_INSTR must not exceed 2.
    for (int i = 0; i < CClavSettings::NUM_DEF_INSTR; i++) {
        QAction* pAct = m_pMenuInstr->addAction(CMidiInstr::getInstrName(CClavSettings::DEF_INSTR[i]));
        pAct->setData(i);
        pAct->setCheckable(true);
        pAct->setStatusTip(tr("Dieses Instrument verwenden"));
        connect(pAct, &QAction::triggered, this, &CClavMenus::on_instrList);
        m_pActDefInstr[i] = pAct;
    }
    // The text stays empty until adaptConfigElems enters the name of the alternative instrument.
    m_pActAltInstr = m_pMenuInstr->addAction(QString());
    m_pActAltInstr->setCheckable(true);
    m_pActAltInstr->setStatusTip(tr("Dieses Instrument verwenden"));
    connect(m_pActAltInstr, &QAction::triggered, this, &CClavMenus::on_instrAlt);
    m_pActMoreInstr = m_pMenuInstr->addAction(tr("&Weitere..."));
    m_pActMoreInstr->setStatusTip(tr("Instrument auswählen"));
    connect(m_pActMoreInstr, &QAction::triggered, this, &CClavMenus::on_instrChoose);

    // View.
    m_pMenuView = new QMenu(pParent);
    m_pActCMarker = m_pMenuView->addAction(tr("&C-Marker"));
    m_pActCMarker->setStatusTip(tr("Oktavnummern auf C-Tasten anzeigen"));
    m_pActCMarker->setCheckable(true);
    // The checkable entries use triggered, not toggled: setChecked in adaptConfigElems does not
    // emit it, so showing the settings commits nothing.
    connect(m_pActCMarker, &QAction::triggered, this, &CClavMenus::on_cMarker);
    m_pActOctSep = m_pMenuView->addAction(tr("&Oktavtrenner"));
    m_pActOctSep->setStatusTip(tr("Oktaven durch farbige Linien abtrennen"));
    m_pActOctSep->setCheckable(true);
    connect(m_pActOctSep, &QAction::triggered, this, &CClavMenus::on_octSep);

    // Must come last, as it accesses the slider and the checkable actions of all three menus.
    adaptConfigElems();
}

// Looks the record up in the kernel's current document at each call. The reference points into
// that document, so it is for immediate use; the handlers copy it before they change anything.
const CClavSettings& CClavMenus::sett() const
{
    return g_pKernel->getDoc()->m_clavSett[m_nClavID];
}

// The menus' one way into the document. It takes a full record, so a handler must start from a
// copy of sett() or it would reset the members it does not set.
void CClavMenus::commit(const CClavSettings& s)
{
    g_pKernel->changeDocClavSett(m_nClavID, s);
}

void CClavMenus::adaptConfigElems()
{
    const CClavSettings& s = sett();
    {
        // setValue would otherwise emit valueChanged, and on_slVol would commit a value that has
        // just come from the document.
        const QSignalBlocker block(m_pSlVol);
        m_pSlVol->setValue(s.m_nVolume);
    }
    // No action group links the entries, so each check mark is worked out from the settings, also
    // to undo the toggling that a click does by itself.
    for (int i = 0; i < CClavSettings::NUM_DEF_INSTR; i++)
        m_pActDefInstr[i]->setChecked(s.m_nInstr == CClavSettings::DEF_INSTR[i]);
    m_pActAltInstr->setText(CMidiInstr::getInstrName(s.m_nAltInstr));
    // The alternative entry shows only when its instrument is not among the default ones, which
    // would list it twice.
    m_pActAltInstr->setVisible(CKernel::getDefInstrInd(s.m_nAltInstr) < 0);
    m_pActAltInstr->setChecked(s.m_nInstr == s.m_nAltInstr);
    m_pActCMarker->setChecked(s.m_bCMarker);
    m_pActOctSep->setChecked(s.m_bOctSep);
}

void CClavMenus::adaptClavView(Claviature* pClav) const
{
    const CClavSettings& s = sett();
    pClav->setCMarkerEnable(s.m_bCMarker);
    // The separators are switched off by giving them a transparent colour.
    pClav->setOctavSepColor(s.m_bOctSep ? COL_CLAV_OCT_SEP : QColor(Qt::transparent));
}

void CClavMenus::execMenu(QPushButton* pButton, QMenu* pMenu)
{
    // The flag covers the whole menu call. Opening a menu can make the mouse leave the keyboard,
    // and ClavWidget asks isMenuOpen() before it hides the buttons.
    m_bMenuOpen = true;
    execWidgetMenuTimeLock(pButton, pMenu, true, 1);
    m_bMenuOpen = false;
}

void CClavMenus::on_buVol()
{
    execMenu(m_pBuVol, m_pMenuVol);
}

void CClavMenus::on_buInstr()
{
    execMenu(m_pBuInstr, m_pMenuInstr);
}

void CClavMenus::on_buView()
{
    execMenu(m_pBuView, m_pMenuView);
}

// Each value the slider reports is committed at once, without waiting for the menu to close.
void CClavMenus::on_slVol(int nVol)
{
    CClavSettings s = sett();
    s.m_nVolume = nVol;
    commit(s);
}

void CClavMenus::on_instrList()
{
    const QAction* pAct = qobject_cast<QAction*>(sender());
    // Without a sending action the index is -1, and the range check below ends the call before
    // DEF_INSTR is read.
    const int i = pAct ? pAct->data().toInt() : -1;
    if (i < 0 || i >= CClavSettings::NUM_DEF_INSTR)
        return;
    CClavSettings s = sett();
    s.m_nInstr = CClavSettings::DEF_INSTR[i];
    commit(s);
}

// Only the current instrument changes; the alternative one stays stored and keeps its entry.
void CClavMenus::on_instrAlt()
{
    CClavSettings s = sett();
    s.m_nInstr = s.m_nAltInstr;
    commit(s);
}

void CClavMenus::on_instrChoose()
{
    CClavSettings s = sett();
    MidiInstrDlg dlg(m_pParent);
    dlg.setInstr(s.m_nInstr);
    // Stays null unless the kernel supplies a player; the dialog then opens without one being set.
    CAsyncMidiSamplePlayer* pPlayer = nullptr;
    int nChannel = 15, nKind = 2;
    g_pKernel->getInstrDlgData(pPlayer, nChannel, nKind);
    if (pPlayer)
        dlg.setMidiPlayer(pPlayer, nChannel, nKind);
    // Cancelling becomes -1, so one range check covers both a cancelled dialog and a result
    // outside the MIDI programs 0..127.
    const int nProgram = dlg.exec() == QDialog::Accepted ? dlg.getInstr() : -1;
    if (nProgram < 0 || nProgram > 127) {
        // Nothing chosen: the check marks go back to the settings.
        adaptConfigElems();
        return;
    }
    s.m_nInstr = nProgram;
    // An instrument outside the default list is also remembered as the alternative. If 40 is such
    // a program, both members become 40 and the entry appears checked; choosing a default
    // instrument later changes only m_nInstr, so one click leads back to 40. A default instrument
    // chosen in the dialog leaves the alternative as it was.
    if (CKernel::getDefInstrInd(nProgram) < 0)
        s.m_nAltInstr = nProgram;
    commit(s);
}

// bEn is the state after the click, since Qt toggles a checkable action before it emits triggered.
void CClavMenus::on_cMarker(bool bEn)
{
    CClavSettings s = sett();
    s.m_bCMarker = bEn;
    commit(s);
}

void CClavMenus::on_octSep(bool bEn)
{
    CClavSettings s = sett();
    s.m_bOctSep = bEn;
    commit(s);
}

#pragma once
// Widget and dialog helpers that the GUI code uses instead of repeating Qt
// idioms: file dialogs that remember their folder, the remembered page of a
// tab widget, tips, style-sheet colours, combo boxes whose items carry data,
// actions found by data, an action's shortcuts in its tip, the F1 shortcut,
// menus placed at a widget, keeping a rectangle on the screen, pixmap labels,
// wizard page ids, timers that run only while they have work and the
// overflow of tool bars. Settings go
// to the application's own store (a default-constructed QSettings).
// GUI thread only.

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariant>

#include <vector>

class QActionGroup;
class QTimer;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QObject;
class QShortcut;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class QWizard;
class QWizardPage;

// File dialogs that start in the folder remembered under sSettingsKey (or
// sDefaultDir) unless sFileName is absolute, and remember the folder of the
// chosen file. Empty when cancelled. The save dialog adds sDefaultSuffix
// (without the point; empty: none) to a name typed without a suffix, and
// asks whether to replace a file of that name.
QString openFileDlgRememb(QWidget* pParent, const QString& sCaption, const QString& sFileName, const QString& sFilter,
                          const QString& sSettingsKey, const QString& sDefaultDir);
QString saveFileDlgRememb(QWidget* pParent, const QString& sCaption, const QString& sFileName, const QString& sFilter,
                          const QString& sSettingsKey, const QString& sDefaultDir,
                          const QString& sDefaultSuffix = QString());

// The open page of a tab widget, by the page's object name, under the key
// sPrefix + (sName, or the tab widget's object name when sName is empty).
void saveTabWidgetPage(QTabWidget* pTab, const QString& sName, const QString& sPrefix);
void restoreTabWidgetPage(QTabWidget* pTab, const QString& sName, const QString& sPrefix, int nDefaultIndex);

void setToolAndStatusTip(QWidget* pWidget, const QString& sText);
void setStyleColor(QWidget* pWidget, const QColor& col);      // "color: #rrggbb;"
void setStyleBackground(QWidget* pWidget, const QColor& col); // "background: #rrggbb;"

// Clears the box and adds the texts with their index as item data.
void fillComboBox(QComboBox* pCombo, const std::vector<QString>& texts);
void addSeparator(QComboBox* pCombo); // after the last item
QVariant getCurrentData(QComboBox* pCombo, const QVariant& defaultValue, int nRole = Qt::UserRole);
// Selects the first item whose data equals `data`; none: index -1 when
// bClearIfMissing, else the selection stays. The BL form blocks the box's
// signals meanwhile.
void setCurrentData(QComboBox* pCombo, const QVariant& data, bool bClearIfMissing, int nRole = Qt::UserRole);
void setCurrentDataBL(QComboBox* pCombo, const QVariant& data, bool bClearIfMissing, int nRole = Qt::UserRole);

// The first action of the group whose data equals `data`; null if none.
QAction* findGroupAction(QActionGroup* pGroup, const QVariant& data);
// The action's tool tip with its shortcuts appended (appendShortcutsToTooltip
// of KeyTools.h); nothing when it has none.
void appendShortcutsToTooltip(QAction* pAction, const QString& sExtra);

// F1 on the widget's window, connected to the slot when both are given; the
// widget owns the shortcut.
QShortcut* addHelpShortcut(QWidget* pWidget, QObject* pReceiver, const char* szSlot);

// Runs the menu modally at the widget's left edge, nOffset pixels below it
// or (bBelow false) above it.
void execWidgetMenu(QWidget* pWidget, QMenu* pMenu, bool bBelow, int nOffset);
// The same, but shows nothing within 0.2 s (program clock) after the
// previous menu shown through it closed, so that the click that closes a
// menu on its own button does not reopen it.
void execWidgetMenuTimeLock(QWidget* pWidget, QMenu* pMenu, bool bBelow, int nOffset);

// The top-left corner that keeps a rectangle of that size inside the
// available geometry of the widget's screen (a larger one overhangs to the
// top and left).
QPoint restrictRectangleToScreen(QPoint pos, QSize size, QWidget* pWidget);

// A new parentless label showing the pixmap scaled and centred; maxSize
// applies when both its dimensions are at least 0.
QLabel* createPixmapLabel(const QPixmap& pixmap, QSize maxSize);

// The id of the page among the wizard's page ids, or -1.
int getPageId(QWizard* pWizard, QWizardPage* pPage);

// Starts the timer at its interval when bRun and it is not running yet (a
// running one keeps its phase), stops it otherwise. Widgets run their timers
// only while there is something to do, so an idle window wakes no one.
void runTimer(QTimer* pTimer, bool bRun);

// A label and the control it names side by side in one widget, nGap pixels
// apart: a tool bar folds such an item into its overflow as a whole, so the
// label never stays without its control.
QWidget* labelledItem(QLabel* pLabel, QWidget* pControl, int nGap);

// The tool tip of a control that shows a name cut with "…": the whole
// name, wrapped at its spaces within the screen, above the control's own
// tip.
void showWholeTextTip(QWidget* pWidget, const QPoint& globalPos, const QString& sWhole);

// A tool bar too narrow for its items folds the last ones away behind its
// extension button ("»"). In a main window's tool-bar area the button opens
// them in rows over the window (the button is checked meanwhile); anywhere
// else it opens them as a menu. Null when the bar has no such button.
QToolButton* toolBarExtension(QToolBar* pBar);
// Whether the bar's overflow is open, as rows or as a menu.
bool isToolBarOverflowOpen(QToolBar* pBar);
// Opens the rows of a bar in a main window's tool-bar area at once, without
// the window's animation, so that what the bar folded shows (and can take
// the focus) right now. True when they are open. A bar whose overflow is a
// menu stays as it is.
bool openToolBarOverflow(QToolBar* pBar);
// Closes it as the user does: rows fold back into the bar, a menu hides.
void closeToolBarOverflow(QToolBar* pBar);

// True while a control of the strip has the keyboard focus or an open popup
// (a window whose parent chain leads into the strip), or is the control the
// user put the focus on (IFocusChoice, FocusChoice.h). A strip that shows while the mouse
// is over its panel stays shown then, however the mouse moved, so that what
// the user types there still reaches a shown control after such an
// interruption.
bool isStripInUse(const QWidget* pStrip);

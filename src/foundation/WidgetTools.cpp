/*
 * Helpers for dialogs, combo boxes, menus, tool bars and other widgets, most of them free
 * functions that act on the widget passed in. The file dialogs and the tab pages keep their last
 * state in QSettings under the caller's key: it is read before the widget is set up and written
 * once the user's choice is known. The tool bar functions work through Qt's own extension button,
 * and the test for a strip in use follows parent links across windows.
 */
#include "WidgetTools.h"

#include "Clock.h"
#include "FocusChoice.h"
#include "KeyTools.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWizard>

#include <algorithm>

namespace {

// Where a file dialog opens: an absolute name is taken as it is, a relative one is joined to the
// remembered folder, and an empty one gives the folder alone. So "a.txt" with "/home/x" remembered
// starts at "/home/x/a.txt".
QString remembDlgStart(const QString& sFileName, const QString& sSettingsKey, const QString& sDefaultDir)
{
    // The test for an empty name comes first because QFileInfo calls an empty path relative too.
    const bool bRelative = !sFileName.isEmpty() && QFileInfo(sFileName).isRelative();
    if (!sFileName.isEmpty() && !bRelative)
        return sFileName;
    QString sDir = QSettings().value(sSettingsKey, sDefaultDir).toString();
    // A remembered folder that is gone gives way to the default; with "." as the default it is
    // kept unchecked.
    if (sDefaultDir != QLatin1String(".") && !QDir(sDir).exists())
        sDir = sDefaultDir;
    if (bRelative)
        sDir += QLatin1Char('/') + sFileName;
    return sDir;
}

void rememberDlgResult(const QString& sResult, const QString& sSettingsKey)
{
    // A cancelled dialog returns an empty name and leaves the folder remembered earlier in place.
    if (!sResult.isEmpty())
        QSettings().setValue(sSettingsKey, QFileInfo(sResult).path());
}

QString tabPageKey(QTabWidget* pTab, const QString& sName, const QString& sPrefix)
{
    // The widget's object name stands in for a missing name, so two tab widgets need different
    // names or prefixes to keep separate pages.
    return sPrefix + (sName.isEmpty() ? pTab->objectName() : sName);
}

// Across windows: a popup's parent is the control that opened it.
bool isWithin(const QWidget* pWidget, const QWidget* pAncestor)
{
    // The widget itself counts as within, and a null widget gives false.
    for (; pWidget; pWidget = pWidget->parentWidget())
        if (pWidget == pAncestor)
            return true;
    return false;
}

} // namespace

QString openFileDlgRememb(QWidget* pParent, const QString& sCaption, const QString& sFileName, const QString& sFilter,
                          const QString& sSettingsKey, const QString& sDefaultDir)
{
    const QString sStart = remembDlgStart(sFileName, sSettingsKey, sDefaultDir);
    const QString sResult = QFileDialog::getOpenFileName(pParent, sCaption, sStart, sFilter);
    rememberDlgResult(sResult, sSettingsKey);
    return sResult;
}

QString saveFileDlgRememb(QWidget* pParent, const QString& sCaption, const QString& sFileName, const QString& sFilter,
                          const QString& sSettingsKey, const QString& sDefaultDir, const QString& sDefaultSuffix)
{
    const QString sStart = remembDlgStart(sFileName, sSettingsKey, sDefaultDir);
    // As QFileDialog::getSaveFileName, which has no default suffix.
    QFileDialog dlg(pParent, sCaption, sStart, sFilter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(sDefaultSuffix);
    // value(0) yields an empty string for an empty list, so that case ends like a cancel.
    QString sResult = dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
    // Qt adds no suffix where a folder of the path has a point in its name.
    if (!sResult.isEmpty() && !sDefaultSuffix.isEmpty() && QFileInfo(sResult).suffix().isEmpty()) {
        sResult += QLatin1Char('.') + sDefaultSuffix;
        // The dialog could ask only about the name without the suffix, so the completed name needs
        // a question of its own. Any answer but Yes returns an empty name, as a cancel does, and
        // the folder is not remembered.
        if (QFileInfo::exists(sResult) &&
            QMessageBox::warning(pParent, sCaption,
                                 QCoreApplication::translate("WidgetTools",
                                                             "Die Datei '%1' existiert bereits.\nMöchten Sie sie "
                                                             "ersetzen?")
                                     .arg(QDir::toNativeSeparators(sResult)),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return QString();
    }
    rememberDlgResult(sResult, sSettingsKey);
    return sResult;
}

void saveTabWidgetPage(QTabWidget* pTab, const QString& sName, const QString& sPrefix)
{
    const QString sKey = tabPageKey(pTab, sName, sPrefix);
    QWidget* pPage = pTab->currentWidget();
    // A page without an object name could not be found again; the value stored before then stays.
    if (sKey.isEmpty() || !pPage || pPage->objectName().isEmpty())
        return;
    QSettings().setValue(sKey, pPage->objectName());
}

void restoreTabWidgetPage(QTabWidget* pTab, const QString& sName, const QString& sPrefix, int nDefaultIndex)
{
    const QString sKey = tabPageKey(pTab, sName, sPrefix);
    if (!sKey.isEmpty()) {
        // Pages are found by object name, not by index, so their order may change between runs.
        // Renaming a page's object sends its users back to the default page.
        const QString sPage = QSettings().value(sKey, QString()).toString();
        for (int i = 0; !sPage.isEmpty() && i < pTab->count(); ++i) {
            if (pTab->widget(i)->objectName() == sPage) {
                pTab->setCurrentIndex(i);
                return;
            }
        }
    }
    pTab->setCurrentIndex(nDefaultIndex);
}

void setToolAndStatusTip(QWidget* pWidget, const QString& sText)
{
    pWidget->setToolTip(sText);
    pWidget->setStatusTip(sText);
}

void setStyleColor(QWidget* pWidget, const QColor& col)
{
    // This replaces the widget's whole style sheet, so a background set by setStyleBackground is
    // lost, and the other way round. name() gives #rrggbb, without the alpha value.
    pWidget->setStyleSheet(QStringLiteral("color: %1;").arg(col.name()));
}

void setStyleBackground(QWidget* pWidget, const QColor& col)
{
    pWidget->setStyleSheet(QStringLiteral("background: %1;").arg(col.name()));
}

// Each item carries its position in texts as an int, by which setCurrentData can find it even
// after separators have shifted the indices. Signals of the box are not blocked while it is
// filled.
void fillComboBox(QComboBox* pCombo, const std::vector<QString>& texts)
{
    pCombo->clear();
    for (size_t i = 0; i < texts.size(); ++i)
        pCombo->addItem(texts[i], int(i));
}

void addSeparator(QComboBox* pCombo)
{
    // A separator is an item with an index of its own, so items added after it stand one index
    // higher.
    pCombo->insertSeparator(pCombo->count());
}

QVariant getCurrentData(QComboBox* pCombo, const QVariant& defaultValue, int nRole)
{
    const int i = pCombo->currentIndex();
    // The default covers only a box with no current item; a current item without data in this role
    // gives an invalid QVariant.
    return i < 0 ? defaultValue : pCombo->itemData(i, nRole);
}

void setCurrentData(QComboBox* pCombo, const QVariant& data, bool bClearIfMissing, int nRole)
{
    // Exact and case-sensitive, unlike QComboBox::findData's default flags.
    for (int i = 0; i < pCombo->count(); ++i) {
        // With equal data in several items the first one wins.
        if (pCombo->itemData(i, nRole) == data) {
            pCombo->setCurrentIndex(i);
            return;
        }
    }
    // Without the flag a missing value leaves the selection as it was.
    if (bClearIfMissing)
        pCombo->setCurrentIndex(-1);
}

void setCurrentDataBL(QComboBox* pCombo, const QVariant& data, bool bClearIfMissing, int nRole)
{
    // Restores the earlier blocking state when the function returns. Until then no slot connected
    // to the box hears of the change, so the caller must update whatever depends on it.
    const QSignalBlocker blocker(pCombo);
    setCurrentData(pCombo, data, bClearIfMissing, nRole);
}

QAction* findGroupAction(QActionGroup* pGroup, const QVariant& data)
{
    for (QAction* pAction : pGroup->actions()) {
        if (pAction->data() == data)
            return pAction;
    }
    return nullptr;
}

QShortcut* addHelpShortcut(QWidget* pWidget, QObject* pReceiver, const char* szSlot)
{
    auto* pShortcut = new QShortcut(QKeySequence(QStringLiteral("F1")), pWidget);
    pShortcut->setContext(Qt::WindowShortcut);
    // The connection is made by string, so szSlot must come from the SLOT macro. Without a
    // receiver or a slot the shortcut is returned unconnected; pWidget owns it either way.
    if (pReceiver && szSlot)
        QObject::connect(pShortcut, SIGNAL(activated()), pReceiver, szSlot);
    return pShortcut;
}

void execWidgetMenu(QWidget* pWidget, QMenu* pMenu, bool bBelow, int nOffset)
{
    // Relative to the widget's top left corner. A widget 24 high with an offset of 2 opens the
    // menu at y = 26 below; above, a menu 100 high starts at -102, so that it ends 2 over the
    // widget.
    const QPoint pos =
        bBelow ? QPoint(0, pWidget->height() + nOffset) : QPoint(0, -(pMenu->sizeHint().height() + nOffset));
    pMenu->exec(pWidget->mapToGlobal(pos));
}

void execWidgetMenuTimeLock(QWidget* pWidget, QMenu* pMenu, bool bBelow, int nOffset)
{
    static double dLastContextTime = 0.0;
    // The click that closes a menu can also reach the button that opened it, which would open the
    // menu again at once. Requests within 0.2 seconds of the last closing are dropped, and the
    // static time is shared by all widgets.
    if (getTickSecs() - dLastContextTime < 0.2)
        return;
    execWidgetMenu(pWidget, pMenu, bBelow, nOffset);
    // Taken after exec has returned, so the lock counts from the closing of the menu and not from
    // its opening.
    dLastContextTime = getTickSecs();
}

QPoint restrictRectangleToScreen(QPoint pos, QSize size, QWidget* pWidget)
{
    QScreen* pScreen = pWidget ? pWidget->screen() : nullptr;
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    if (!pScreen)
        return pos;
    const QRect a = pScreen->availableGeometry();
    // QRect::right() is left + width - 1, hence the + 1: on a screen from 0 to 1919 a width of 300
    // allows x up to 1620. The upper limit is applied last, so a rectangle wider than the screen
    // keeps its right edge on it.
    return QPoint(std::min(std::max(pos.x(), a.left()), a.right() - size.width() + 1),
                  std::min(std::max(pos.y(), a.top()), a.bottom() - size.height() + 1));
}

QLabel* createPixmapLabel(const QPixmap& pixmap, QSize maxSize)
{
    auto* pLabel = new QLabel;
    pLabel->setPixmap(pixmap);
    // The pixmap is stretched to the label's size, without regard to its proportions.
    pLabel->setScaledContents(true);
    pLabel->setAlignment(Qt::AlignCenter);
    // A default-constructed QSize is (-1, -1) and means no limit. The label has no parent yet, so
    // the caller must place or delete it.
    if (maxSize.width() >= 0 && maxSize.height() >= 0)
        pLabel->setMaximumSize(maxSize);
    return pLabel;
}

int getPageId(QWizard* pWizard, QWizardPage* pPage)
{
    for (int nId : pWizard->pageIds()) {
        if (pWizard->page(nId) == pPage)
            return nId;
    }
    return -1;
}

void appendShortcutsToTooltip(QAction* pAction, const QString& sExtra)
{
    const QList<QKeySequence> keys = pAction->shortcuts();
    // Returning early keeps a tip that Qt derives from the action's text; setToolTip would fix it,
    // and later changes of the text would not show.
    if (keys.isEmpty())
        return;
    QString sTip = pAction->toolTip();
    appendShortcutsToTooltip(sTip, keys, sExtra);
    pAction->setToolTip(sTip);
}

void runTimer(QTimer* pTimer, bool bRun)
{
    // An active timer is left alone, since start() would begin its interval anew and repeated
    // calls could put off the timeout for ever.
    if (!bRun)
        pTimer->stop();
    else if (!pTimer->isActive())
        pTimer->start();
}

QWidget* labelledItem(QLabel* pLabel, QWidget* pControl, int nGap)
{
    auto* pItem = new QWidget;
    // As wide as the two need: a slider grows where it may, and a tool bar
    // would open the room it gives between the label and its control.
    pItem->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* pLayout = new QHBoxLayout(pItem);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(nGap);
    // The layout makes the label and the control children of pItem, which then owns both.
    pLayout->addWidget(pLabel);
    pLayout->addWidget(pControl);
    return pItem;
}

void showWholeTextTip(QWidget* pWidget, const QPoint& globalPos, const QString& sWhole)
{
    // Rich text wraps; the name shows as plain text even where it looks like markup.
    QString sTip = Qt::convertFromPlainText(sWhole, Qt::WhiteSpaceNormal);
    const QString sOwn = pWidget->toolTip();
    // A tip that is rich text already is appended as it stands; converting it would show its tags
    // as text.
    if (!sOwn.isEmpty())
        sTip += Qt::mightBeRichText(sOwn) ? sOwn : Qt::convertFromPlainText(sOwn, Qt::WhiteSpaceNormal);
    QToolTip::showText(globalPos, sTip, pWidget);
}

QToolButton* toolBarExtension(QToolBar* pBar)
{
    // Qt's own name for the button; its layout makes it a direct child.
    return pBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
}

bool isToolBarOverflowOpen(QToolBar* pBar)
{
    const QToolButton* pExt = toolBarExtension(pBar);
    // The overflow shows in one of two ways: the bar expands and the button stays checked, or the
    // button opens a menu.
    return pExt && (pExt->isChecked() || (pExt->menu() && pExt->menu()->isVisible()));
}

bool openToolBarOverflow(QToolBar* pBar)
{
    QToolButton* pExt = toolBarExtension(pBar);
    auto* pWindow = qobject_cast<QMainWindow*>(pBar->parentWidget());
    // Handles only the expanding kind, in a main window. A hidden button means that there is
    // nothing to unfold.
    if (!pExt || !pExt->isVisible() || !pWindow || pExt->menu())
        return false;
    // click() toggles, so on a bar already open it would close the overflow.
    if (!pExt->isChecked()) {
        const bool bAnimated = pWindow->isAnimated();
        // Without the animation the bar takes its expanded shape at once; the window's own setting
        // comes back after the click.
        pWindow->setAnimated(false);
        pExt->click();
        pWindow->setAnimated(bAnimated);
    }
    return pExt->isChecked();
}

void closeToolBarOverflow(QToolBar* pBar)
{
    QToolButton* pExt = toolBarExtension(pBar);
    if (!pExt)
        return;
    if (pExt->isChecked())
        pExt->click();
    if (pExt->menu() && pExt->menu()->isVisible())
        pExt->menu()->hide();
}

namespace {

// The focus choice of the window that pWidget belongs to: a direct child of
// its outermost parent (a floating panel's parent is the main window).
const IFocusChoice* focusChoiceOf(const QWidget* pWidget)
{
    if (!pWidget)
        return nullptr;
    while (pWidget->parentWidget())
        pWidget = pWidget->parentWidget();
    // Only direct children are searched, so a choice object must hang on the outermost window
    // itself; the first one found counts.
    for (const QObject* p : pWidget->children())
        if (const auto* pChoice = dynamic_cast<const IFocusChoice*>(p))
            return pChoice;
    return nullptr;
}

} // namespace

bool isStripInUse(const QWidget* pStrip)
{
    // A closed popup's list may stay the focus widget until a window is
    // active again; it holds no keys.
    const QWidget* pFocus = QApplication::focusWidget();
    if (const IFocusChoice* pChoice = focusChoiceOf(pStrip); pChoice && pChoice->isChosenWithin(pStrip))
        return true;
    // The parent chain makes a combo box's open list count as part of the strip that holds the
    // box. With no popup open isWithin gets null and returns false.
    return (pFocus && pFocus->isVisible() && isWithin(pFocus, pStrip)) ||
           isWithin(QApplication::activePopupWidget(), pStrip);
}

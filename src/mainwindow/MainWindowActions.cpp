// The command layer: the action table (every action with text, icon,
// shortcut, tips and slot) and the short loop that makes the actions, the
// menus, the five tool bars, and adaptGUI, the one place that decides what
// is enabled, checked and visible.

#include "MainWindow.h"

#include "CompletenessWidget.h"
#include "CourseManager.h"
#include "CourseSpecialBehav.h"
#include "GradeWidget.h"
#include "Gui.h"
#include "HeldKeys.h"
#include "KeyTools.h"
#include "LazyIcon.h"
#include "MusicKey.h"
#include "RecordRating.h"
#include "SmallWidgets.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "ToolBarOverflow.h"
#include "WidgetTools.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

// The shortcut is set before appendShortcutsToTooltip, which needs it for the tip. An action must
// be checkable before a checked state takes effect, and since no slot is connected yet, the
// initial state calls nothing in the window.
QAction* MainWindow::newAction(const QString& sText, const char* szIcon, const QKeySequence& key,
                               const QString& sStatus, bool bCheckable, bool bChecked)
{
    QAction* a = new QAction(sText, this);
    if (szIcon)
        a->setIcon(lazyIcon(QStringLiteral(":/gui/icons/") + szIcon));
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setStatusTip(sStatus);
    appendShortcutsToTooltip(a, QString());
    if (bCheckable) {
        a->setCheckable(true);
        a->setChecked(bChecked);
    }
    return a;
}

namespace {

// How a row's action is checked: not checkable, checkable and off, checkable and on.
enum ECheck { CHECK_NONE, CHECK_OFF, CHECK_ON };

// What a row's action calls: its triggered or its toggled signal.
struct CActionSlot
{
    // At most one of the three pointers is set, chosen by the constructor that fits the slot's
    // signature. A default CActionSlot leaves all three null, and createActions then connects
    // nothing in its loop.
    void (MainWindow::*pTriggered)() = nullptr;
    bool (MainWindow::*pTriggeredB)() = nullptr; // the save commands return their result
    void (MainWindow::*pToggled)(bool) = nullptr;
    CActionSlot() = default;
    // The constructors are implicit on purpose of the table: a row names just &M::on_fileNew and
    // the compiler picks the overload. on_fileSave returns bool and lands in pTriggeredB,
    // on_showPitch takes a bool and lands in pToggled.
    CActionSlot(void (MainWindow::*p)())
        : pTriggered(p)
    {}
    CActionSlot(bool (MainWindow::*p)())
        : pTriggeredB(p)
    {}
    // A slot with a bool argument listens to toggled, so it also runs when code calls setChecked
    // with a new value. The triggered slots run on a user's choice or on trigger(), not on
    // setChecked.
    CActionSlot(void (MainWindow::*p)(bool))
        : pToggled(p)
    {}
};

// One action of the main window. Texts are the German source texts of the
// context "MainWindow", translated when the action is made.
struct CActionRow
{
    // The member of MainWindow that receives the finished action. Menus, tool bars and adaptGUI
    // use the action through that member, so a row without the right one leaves a null pointer
    // there.
    QAction* MainWindow::*pAction;
    const char* szText;
    const char* szIcon;             // in :/gui/icons; null: none
    // Looked at only when szKey is null; a translated key wins over the standard one.
    QKeySequence::StandardKey eKey; // UnknownKey: szKey
    const char* szKey;              // a translated shortcut; null: none
    const char* szStatus;           // status tip
    ECheck eCheck;
    CActionSlot slot;                // none: connected by createActions
    // Replaces the tip that Qt derives from the action's text; the shortcut is appended to it
    // again in createActions.
    const char* szToolTip = nullptr; // a tooltip other than the text
    // For the zoom, rating bar and total rating actions this name is also the settings key under
    // which readSettings and writeSettings keep the checked state. Renaming one loses the user's
    // stored choice.
    const char* szName = nullptr;    // object name (the tool bars' menu refers to it)
    // On macOS, Qt moves actions into the application menu by role. The default role lets it judge
    // by the text; NoRole, as on the sound set-up row, keeps an action in the menu it was added
    // to.
    QAction::MenuRole eRole = QAction::TextHeuristicRole;
};

// A row with this value and no szKey ends up without a shortcut: the sequence made from it is
// empty, the fallback table has no entry for it, and newAction skips an empty key.
const QKeySequence::StandardKey NO_STD = QKeySequence::UnknownKey;

// The platform's key for a standard command, or, where the platform has
// none (a plain X desktop has none for Save As and full screen), the key
// that the help names and most desktops use.
QKeySequence standardKey(QKeySequence::StandardKey eKey)
{
    // A platform may define several keys for one command; an empty sequence means it defines none,
    // and only then does the fallback table count.
    const QKeySequence key(eKey);
    if (!key.isEmpty())
        return key;
    static const struct
    {
        QKeySequence::StandardKey eKey;
        const char* szKey;
    } fallbacks[] = {
        {QKeySequence::New, "Ctrl+N"},          {QKeySequence::Open, "Ctrl+O"},      {QKeySequence::Save, "Ctrl+S"},
        {QKeySequence::SaveAs, "Ctrl+Shift+S"}, {QKeySequence::SelectAll, "Ctrl+A"}, {QKeySequence::Quit, "Ctrl+Q"},
        {QKeySequence::FullScreen, "F11"},
    };
    // PortableText reads names like Ctrl+S the same way in every language, unlike the translated
    // keys of the table, which are read as native text. A command without an entry falls through
    // to the empty key below.
    for (const auto& f : fallbacks)
        if (f.eKey == eKey)
            return QKeySequence(QString::fromLatin1(f.szKey), QKeySequence::PortableText);
    return key;
}

} // namespace

// The action table: the class may name the window's private members.
struct CMainWindowActions
{
    // The initializer of a static member has the access rights of its class. A plain array at
    // namespace scope could not name the window's protected slots.
    static const CActionRow rows[];
};

using M = MainWindow;

// Holds just literals, enum values and member pointers, so it can be set up before the application
// object exists; the texts are marked here for the translation tools and translated by tr() in
// createActions. Row order has no effect on menus or tool bars, which name their actions
// themselves. Exit and About Qt have an empty slot because they call functions outside this
// class's own slots.
const CActionRow CMainWindowActions::rows[] = {
    {&M::m_pActFileNew, QT_TRANSLATE_NOOP("MainWindow", "&Neues Projekt"), "new.png", QKeySequence::New, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Erstellt ein neues leeres Projekt"), CHECK_NONE, &M::on_fileNew},
    {&M::m_pActFileOpen, QT_TRANSLATE_NOOP("MainWindow", "Projekt &öffnen..."), "open.png", QKeySequence::Open, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Öffnet ein bestehendes Projekt, oder erstellt ein neues aus einer Übevorlage"),
     CHECK_NONE, &M::on_fileOpen, QT_TRANSLATE_NOOP("MainWindow", "Projekt öffnen / Neues erstellen aus Übevorlage")},
    {&M::m_pActFileSave, QT_TRANSLATE_NOOP("MainWindow", "Projekt &speichern"), "save.png", QKeySequence::Save, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Speichert das aktuelle Projekt"), CHECK_NONE, &M::on_fileSave},
    {&M::m_pActFileSaveAs, QT_TRANSLATE_NOOP("MainWindow", "Projekt speichern &unter..."), nullptr,
     QKeySequence::SaveAs, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Speichert das aktuelle Projekt unter neuem Namen"),
     CHECK_NONE, &M::on_fileSaveAs},
    {&M::m_pActOpenExample, QT_TRANSLATE_NOOP("MainWindow", "B&eispiel öffnen..."), "openExample.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+B"),
     QT_TRANSLATE_NOOP("MainWindow", "Öffnet eine mitgelieferte Beispiel-Übevorlage (als neues Projekt)"), CHECK_NONE,
     &M::on_openExample, QT_TRANSLATE_NOOP("MainWindow", "Mitgeliefertes Übebeispiel öffnen")},
    {&M::m_pActCourseVarrel, QT_TRANSLATE_NOOP("MainWindow", "B&latt-Sing-Kurs..."), "courseVarrel.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+K"),
     QT_TRANSLATE_NOOP("MainWindow", "Öffnet Kurs mit Übungen zum Blatt-Singen"), CHECK_NONE, &M::on_courseVarrel},
    {&M::m_pActImportSpec, QT_TRANSLATE_NOOP("MainWindow", "Übevorlage &importieren..."), "importSpec.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+I"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "Importiert eine miradon- oder Midi-Datei als Übevorlage (in das bestehende Projekt)"),
     CHECK_NONE, &M::on_importSpec},
    {&M::m_pActExportWav, QT_TRANSLATE_NOOP("MainWindow", "&WAV-Export..."), nullptr, NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+P"),
     QT_TRANSLATE_NOOP("MainWindow", "Exportiert Ihre Mikrofonaufnahme als WAV-Datei"), CHECK_NONE, &M::on_exportWav},
    {&M::m_pActExit, QT_TRANSLATE_NOOP("MainWindow", "&Beenden"), nullptr, QKeySequence::Quit, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Beendet das Programm"), CHECK_NONE, CActionSlot(), nullptr, nullptr,
     QAction::QuitRole},

    {&M::m_pActModeFree, QT_TRANSLATE_NOOP("MainWindow", "&Freies Üben"), "practModeFree.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "F2"),
     QT_TRANSLATE_NOOP("MainWindow", "Freies Üben ohne Vorlage (keine Soll-Töne) -> Sauberkeit, Vibrato u.ä."),
     CHECK_OFF, &M::on_modeFree},
    {&M::m_pActModeSpec, QT_TRANSLATE_NOOP("MainWindow", "Üben mit &Vorlage"), "practModeSpec.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "F3"),
     QT_TRANSLATE_NOOP("MainWindow", "Üben nach einer Vorlage, die Soll-Töne enthält."), CHECK_OFF, &M::on_modeSpec},

    {&M::m_pActEditClearRec, QT_TRANSLATE_NOOP("MainWindow", "Aufnahme &löschen..."), "clearRec.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+X"), QT_TRANSLATE_NOOP("MainWindow", "Aufnahme auf Stille zurücksetzen"),
     CHECK_NONE, &M::on_editClearRec},
    {&M::m_pActEditDocDur, QT_TRANSLATE_NOOP("MainWindow", "Aufnahme&dauer..."), "docDuration.png", NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Dauer der Aufnahme festlegen"), CHECK_NONE, &M::on_editDocDur},
    {&M::m_pActEditSelectAll, QT_TRANSLATE_NOOP("MainWindow", "&Alles markieren"), nullptr, QKeySequence::SelectAll,
     nullptr, QT_TRANSLATE_NOOP("MainWindow", "Gesamten Zeitbereich markieren"), CHECK_NONE, &M::on_editSelectAll},

    {&M::m_pActShowPitch, QT_TRANSLATE_NOOP("MainWindow", "&Tonhöhe und Bewertung"), "pitchWidget.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+Y"),
     QT_TRANSLATE_NOOP("MainWindow", "Tonhöhe (Messgerät) und Einstellungen zur Bewertung anzeigen"), CHECK_OFF,
     &M::on_showPitch},
    {&M::m_pActShowDisplay, QT_TRANSLATE_NOOP("MainWindow", "&Anzeige"), "displayWidget.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+F"), QT_TRANSLATE_NOOP("MainWindow", "Einstellungen zur Anzeige einblenden"),
     CHECK_OFF, &M::on_showDisplay},
    {&M::m_pActShowSound, QT_TRANSLATE_NOOP("MainWindow", "&Sound"), "soundWidget.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+E"), QT_TRANSLATE_NOOP("MainWindow", "Einstellungen zum Sound anzeigen"),
     CHECK_OFF, &M::on_showSound},
    {&M::m_pActShowMagnifier, QT_TRANSLATE_NOOP("MainWindow", "&Lupe"), "magnifierWidget.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+R"), QT_TRANSLATE_NOOP("MainWindow", "Lupe anzeigen"), CHECK_OFF,
     &M::on_showMagnifier},
    {&M::m_pActShowOvertone, QT_TRANSLATE_NOOP("MainWindow", "&Obertöne"), "overtoneWidget.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+T"), QT_TRANSLATE_NOOP("MainWindow", "Obertöne anzeigen"), CHECK_OFF,
     &M::on_showOvertone},

    {&M::m_pActShowScoreSign, QT_TRANSLATE_NOOP("MainWindow", "&Notenzeilenkopf"), "showScoreSign.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+G"),
     QT_TRANSLATE_NOOP("MainWindow",
                       "Schlüssel, Tonart und ggf. Takt anzeigen. Weitere Einstellungen zur Notendarstellung."),
     CHECK_ON, &M::on_showScoreSign},
    {&M::m_pActShowClav, QT_TRANSLATE_NOOP("MainWindow", "&Klaviatur"), "showClav.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+L"), QT_TRANSLATE_NOOP("MainWindow", "Klaviatur anzeigen"), CHECK_ON,
     &M::on_showClav},
    {&M::m_pActShowZoom, QT_TRANSLATE_NOOP("MainWindow", "&Zoom"), "zoom.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+U"), QT_TRANSLATE_NOOP("MainWindow", "Möglichkeit zum Zoomen anzeigen"),
     CHECK_ON, &M::on_showZoom, nullptr, "zoomWidget"},
    {&M::m_pActShowRatingBar, QT_TRANSLATE_NOOP("MainWindow", "&Bewertungsleiste Töne"), "showRatingBar.png", NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+J"),
     QT_TRANSLATE_NOOP("MainWindow", "Bewertungen der einzelnen Töne anzeigen"), CHECK_ON, &M::on_showRatingBar,
     nullptr, "spToneRatingBar"},
    {&M::m_pActShowRecRating, QT_TRANSLATE_NOOP("MainWindow", "&Gesamtbewertung"), "showRecRating.png", NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Gesamtbewertung der Aufnahme anzeigen"), CHECK_ON, &M::on_showRecRating, nullptr,
     "recRating"},
    {&M::m_pActShowScale, QT_TRANSLATE_NOOP("MainWindow", "Z&eitskala"), "showScale.png", NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Zeitskala anzeigen (-> Minuten, Sekunden)"), CHECK_ON, &M::on_showScale},

    {&M::m_pActRestoreView, QT_TRANSLATE_NOOP("MainWindow", "&Ansicht"), nullptr, NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Ansicht auf Standardwerte zurücksetzen (auch Position aller Teilfenster)"),
     CHECK_NONE, &M::on_restoreView},
    {&M::m_pActResetDontShow, QT_TRANSLATE_NOOP("MainWindow", "&Hinweisdialoge"), nullptr, NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow",
                       "Macht alle ausgeschalteten Hinweisdialoge (\"nicht mehr anzeigen\") wieder sichtbar"),
     CHECK_NONE, &M::on_resetDontShow},

    {&M::m_pActVoiceChoice, QT_TRANSLATE_NOOP("MainWindow", "&Stimme wählen..."), nullptr, NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+D"), QT_TRANSLATE_NOOP("MainWindow", "Zu übende Stimme auswählen"),
     CHECK_NONE, &M::on_voiceChoice},
    {&M::m_pActTranspose, QT_TRANSLATE_NOOP("MainWindow", "&Transponieren..."), "transpose.png", NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Transponieren (Klang und Notation)"), CHECK_NONE, &M::on_transpose},
    {&M::m_pActTuning, QT_TRANSLATE_NOOP("MainWindow", "St&immung..."), "tuning.png", NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Stimmung (absolute Tonhöhe) einstellen"), CHECK_NONE, &M::on_tuning},
    {&M::m_pActSoundWizard, QT_TRANSLATE_NOOP("MainWindow", "S&ound-Einrichtung..."), nullptr, NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Interaktive Sound-Einrichtung starten"), CHECK_NONE, &M::on_soundWizard, nullptr,
     nullptr, QAction::NoRole},
    {&M::m_pActLanguage, QT_TRANSLATE_NOOP("MainWindow", "S&prache..."), nullptr, NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Sprache des Programms umstellen"), CHECK_NONE, &M::on_language},

    {&M::m_pActWindMinimize, QT_TRANSLATE_NOOP("MainWindow", "&Im Dock ablegen"), nullptr, NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "Ctrl+M"), QT_TRANSLATE_NOOP("MainWindow", "Fenster im Dock ablegen"), CHECK_NONE,
     &M::on_windMinimize},
    {&M::m_pActWindMaximize, QT_TRANSLATE_NOOP("MainWindow", "&Zoomen"), nullptr, NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Fenster vergrößern"), CHECK_NONE, &M::on_windMaximize},
    {&M::m_pActWindFullScreen, QT_TRANSLATE_NOOP("MainWindow", "&Vollbild"), nullptr, QKeySequence::FullScreen, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Fenster im Vollbildmodus anzeigen"), CHECK_NONE, &M::on_windFullScreen},

    {&M::m_pActHelpContents, QT_TRANSLATE_NOOP("MainWindow", "In&halt"), nullptr, NO_STD,
     QT_TRANSLATE_NOOP("MainWindow", "F1"),
     QT_TRANSLATE_NOOP("MainWindow", "Zeigt das Inhaltsverzeichnis der Hilfe an"), CHECK_NONE, &M::on_helpContents},
    {&M::m_pActHelpIndex, QT_TRANSLATE_NOOP("MainWindow", "&Stichwortsuche"), nullptr, NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Zeigt die Stichwortsuche (Index) der Hilfe an"), CHECK_NONE, &M::on_helpIndex},
    {&M::m_pActHelpPdf, QT_TRANSLATE_NOOP("MainWindow", "&PDF-Handbuch"), nullptr, NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Zeigt die Hilfe als PDF-Handbuch an (zum Drucken geeignet)"), CHECK_NONE,
     &M::on_helpPdf},
    {&M::m_pActHelpGoPractModeFree, QT_TRANSLATE_NOOP("MainWindow", "Los geht's: &Freies Üben"), "help.png", NO_STD,
     nullptr, QT_TRANSLATE_NOOP("MainWindow", "Zeigt Einführung zum freien Üben an"), CHECK_NONE,
     &M::on_helpGoPractModeFree},
    {&M::m_pActHelpGoPractModeSpec, QT_TRANSLATE_NOOP("MainWindow", "Los geht's: Üben mit &Vorlage"), "help.png",
     NO_STD, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Zeigt Einführung zum Üben mit Vorlage an"), CHECK_NONE,
     &M::on_helpGoPractModeSpec},
    {&M::m_pActHelpGoCourseVarrel, QT_TRANSLATE_NOOP("MainWindow", "Los geht's: &Blatt-Sing-Kurs"), "help.png", NO_STD,
     nullptr, QT_TRANSLATE_NOOP("MainWindow", "Zeigt Einführung zum Blatt-Sing-Kurs an"), CHECK_NONE,
     &M::on_helpGoCourseVarrel},
    {&M::m_pActHelpMirMidiFile, QT_TRANSLATE_NOOP("MainWindow", "Übevorlage (&miradon/Midi-Datei) suchen"), "help.png",
     NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Zeigt Hilfe, wo Sie nach Übevorlagen (miradon- und Midi-Dateien) suchen können"),
     CHECK_NONE, &M::on_helpMirMidiFile},
    {&M::m_pActHelpVideo, QT_TRANSLATE_NOOP("MainWindow", "Vi&deo ansehen"), "video.png", NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Einführungsvideo anzeigen"), CHECK_NONE, &M::on_helpVideo},
    {&M::m_pActHelpAboutPrg, QT_TRANSLATE_NOOP("MainWindow", "&Info über Sorvanta..."), "main/sorvanta32.png", NO_STD,
     nullptr, QT_TRANSLATE_NOOP("MainWindow", "Zeigt Programm-Info an"), CHECK_NONE, &M::on_helpAboutPrg, nullptr,
     nullptr, QAction::AboutRole},
    {&M::m_pActAboutQt, QT_TRANSLATE_NOOP("MainWindow", "Über &Qt"), "qt.png", NO_STD, nullptr,
     QT_TRANSLATE_NOOP("MainWindow", "Zeigt Info zur verwendeten Oberflächen-Bibliothek Qt an"), CHECK_NONE,
     CActionSlot(), nullptr, nullptr, QAction::AboutQtRole},
};

// Runs before the menus and tool bars are made, since they take the members filled here.
// Connections are made after newAction has set the checked state, so building an action runs none
// of the window's slots.
void MainWindow::createActions()
{
    for (const CActionRow& row : CMainWindowActions::rows) {
        // A translated key goes through tr(), so a language can bring its own shortcut. For Save
        // As szKey is null and standardKey asks the platform first, then takes Ctrl+Shift+S.
        const QKeySequence key =
            row.szKey ? QKeySequence(tr(row.szKey), QKeySequence::NativeText) : standardKey(row.eKey);
        QAction* a = newAction(tr(row.szText), row.szIcon, key, tr(row.szStatus), row.eCheck != CHECK_NONE,
                               row.eCheck == CHECK_ON);
        // setToolTip overwrites the tip that newAction had already extended, so the shortcut has
        // to be appended a second time.
        if (row.szToolTip) {
            a->setToolTip(tr(row.szToolTip));
            appendShortcutsToTooltip(a, QString());
        }
        if (row.szName)
            a->setObjectName(row.szName);
        if (row.eRole != QAction::TextHeuristicRole)
            a->setMenuRole(row.eRole);
        // The three signatures need separate connects because the signal and slot types are
        // checked at compile time. The result of a bool slot is dropped here; it serves direct
        // callers.
        if (row.slot.pTriggered)
            connect(a, &QAction::triggered, this, row.slot.pTriggered);
        else if (row.slot.pTriggeredB)
            connect(a, &QAction::triggered, this, row.slot.pTriggeredB);
        else if (row.slot.pToggled)
            connect(a, &QAction::toggled, this, row.slot.pToggled);
        this->*row.pAction = a;
    }
    // Goes through close(), and so through closeEvent with its save question, just like closing
    // the window by its frame.
    connect(m_pActExit, &QAction::triggered, this, &QWidget::close);
    connect(m_pActAboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);
    // The loop variable is a reference to the pointer, so that the array itself is filled. The ten
    // entries start hidden and without text, and share one slot.
    for (QAction*& a : m_pActFileOpenRecent) {
        a = new QAction(this);
        a->setStatusTip(tr("Öffnet diese Projektdatei"));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, &MainWindow::on_fileOpenRecent);
    }

    // The position in the list becomes the action's number: tones 0, time 1. It must match the
    // values of getXScrZShowState, because that number chooses the checked entry here and is what
    // writeSettings stores.
    m_pAgXScrZState = newActionGroup({{&MainWindow::m_pActXScrZTones, "showXScrZTones.png", tr("&Mini-Töne"),
                                       tr("Im Scrollbalken Mini-Ansicht der Töne darstellen")},
                                      {&MainWindow::m_pActXScrZTime, "showXScrZTime.png", tr("&Zeitskala"),
                                       tr("Im Scrollbalken Zeitskala darstellen (-> Minuten, Sekunden)")}},
                                     int(g_pGui->getXScrZShowState()));
    connect(m_pAgXScrZState, &QActionGroup::triggered, this, &MainWindow::on_showXScrZState);
    // Stars get 0 and the mark gets 1. m_nRatingMode uses the same numbers, and adaptGradeTools
    // casts it to the rating mode, so the order of these two items must not change.
    m_pAgGradeMode = newActionGroup(
        {{&MainWindow::m_pActGradeStars, "ratingModeStars.png", tr("&Sterne"), tr("Gesamtbewertung als Sterne")},
         {&MainWindow::m_pActGradeMark, "ratingModeMark.png", tr("&Note"), tr("Gesamtbewertung als Note")}},
        g_pGui->getGuiConfigRating()->m_nRatingMode);
    connect(m_pAgGradeMode, &QActionGroup::triggered, this, &MainWindow::on_gradeMode);
}

// The window owns the group and the group owns its actions. A QAction made with a group as parent
// joins it by itself, and as a QActionGroup is exclusive by default, checking one action unchecks
// the other.
QActionGroup* MainWindow::newActionGroup(const std::vector<CGroupItem>& items, int nChecked)
{
    QActionGroup* pGroup = new QActionGroup(this);
    int nData = 0;
    for (const CGroupItem& item : items) {
        QAction* a = new QAction(lazyIcon(QStringLiteral(":/gui/icons/") + item.szIcon), item.sText, pGroup);
        a->setStatusTip(item.sStatus);
        this->*item.pAction = a;
    }
    for (const CGroupItem& item : items) {
        QAction* a = this->*item.pAction;
        appendShortcutsToTooltip(a, QString());
        a->setCheckable(true);
        // Numbers follow the order of items: for stars and mark the data are 0 and 1, so nChecked
        // 1 checks the mark. If findGroupAction gives null, no action is checked.
        a->setData(nData++);
    }
    if (QAction* a = findGroupAction(pGroup, nChecked))
        a->setChecked(true);
    return pGroup;
}

void MainWindow::createShortcuts()
{
    // The window context makes Esc work wherever the focus lies inside this window, not just in
    // one widget.
    m_pScEsc = new QShortcut(QKeySequence(QStringLiteral("Esc")), this, nullptr, nullptr, Qt::WindowShortcut);
    // Held, it stops the play once; a repeat would clear the marked area.
    m_pScEsc->setAutoRepeat(false);
    connect(m_pScEsc, &QShortcut::activated, this, &MainWindow::on_scEsc);
    new CHeldKeyRule(this);
}

// Places the actions that createActions has made; the same objects go into the tool bars.
// Enabling, checking or hiding one in adaptGUI therefore shows in the menu and on its button
// alike.
void MainWindow::createMenus()
{
    QMenuBar* mb = menuBar();
    QMenu* m = mb->addMenu(tr("&Datei"));
    m->addActions({m_pActFileNew, m_pActFileOpen, m_pActFileSave, m_pActFileSaveAs});
    m->addSeparator();
    m->addActions({m_pActOpenExample, m_pActCourseVarrel});
    m->addSeparator();
    m->addActions({m_pActImportSpec, m_pActExportWav});
    m->addSeparator();
    // All ten entries are added at once and keep their place; hidden ones take no room. While all
    // are hidden, the separators before and after them meet, and QMenu draws neighbouring
    // separators as one.
    for (QAction* a : m_pActFileOpenRecent)
        m->addAction(a);
    m_pActRecentSep = m->addSeparator();
    m->addAction(m_pActExit);

    m = mb->addMenu(tr("&Modus"));
    m->addActions({m_pActModeFree, m_pActModeSpec});

    // The original title ends in U+0000, which shows as a box here.
    m = mb->addMenu(tr("&Bearbeiten"));
    m->addActions({m_pActEditClearRec, m_pActEditDocDur});
    m->addSeparator();
    m->addAction(m_pActEditSelectAll);

    m = mb->addMenu(tr("&Ansicht"));
    m->addActions({m_pActShowPitch, m_pActShowDisplay, m_pActShowSound, m_pActShowMagnifier, m_pActShowOvertone});
    m->addSeparator();
    m->addActions({m_pActShowScoreSign, m_pActShowClav});
    m->addSeparator();
    m->addActions({m_pActShowZoom, m_pActShowRatingBar, m_pActShowRecRating});
    m->addSeparator();
    m->addAction(m_pActShowScale);
    QMenu* sub = m->addMenu(tr("S&crollbalken"));
    // These are the same objects that getXScrZContextActions returns, so the check mark agrees
    // between this menu and a context menu.
    sub->addActions(m_pAgXScrZState->actions());
    m->addSeparator();
    sub = m->addMenu(tr("&Wiederherstellen"));
    sub->addActions({m_pActRestoreView, m_pActResetDontShow});

    m = mb->addMenu(tr("&Extras"));
    m->addActions({m_pActVoiceChoice, m_pActTranspose, m_pActTuning});
    m->addSeparator();
    m->addAction(m_pActSoundWizard);

    m = mb->addMenu(tr("&Fenster"));
    m->addActions({m_pActWindMinimize, m_pActWindMaximize, m_pActWindFullScreen});
    mb->addSeparator();

    m = mb->addMenu(tr("&Hilfe"));
    m->addActions({m_pActHelpContents, m_pActHelpIndex, m_pActHelpPdf});
    m->addSeparator();
    m->addActions({m_pActHelpGoPractModeFree, m_pActHelpGoPractModeSpec, m_pActHelpGoCourseVarrel});
    m->addSeparator();
    m->addAction(m_pActHelpMirMidiFile);
    m->addSeparator();
    m->addAction(m_pActHelpVideo);
    m->addSeparator();
    m->addActions({m_pActHelpAboutPrg, m_pActAboutQt});
}

// Makes five bars from left to right: file, mode, view, octave and rating. Plain buttons come from
// shared actions; the octave and rating bars hold widgets of their own, whose values adaptGUI
// fills in.
void MainWindow::createToolBars()
{
    auto bar = [this](const QString& sTitle, const char* szName) {
        QToolBar* tb = addToolBar(sTitle);
        // saveState and restoreState find a tool bar by this name, so it must be unique and stay
        // the same between versions of the program.
        tb->setObjectName(szName);
        tb->setIconSize(QSize(32, 32));
        // Until the icon set is in the resources the buttons show their texts.
        if (!QFile::exists(QStringLiteral(":/gui/icons/open.png")))
            tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return tb;
    };
    m_pTbFile = bar(tr("&Datei"), "toolBarFile");
    m_pTbFile->addActions({m_pActFileOpen, m_pActOpenExample, m_pActCourseVarrel, m_pActFileSave});
    m_pTbFile->addWidget(new SpacerWidget(15, 0));
    m_pTbMode = bar(tr("&Modus"), "toolBarMode");
    m_pTbMode->addActions({m_pActModeFree, m_pActModeSpec});
    m_pTbMode->addWidget(new SpacerWidget(15, 0));
    m_pTbView = bar(tr("&Ansicht"), "toolBarView");
    m_pTbView->addActions(
        {m_pActShowPitch, m_pActShowDisplay, m_pActShowSound, m_pActShowMagnifier, m_pActShowOvertone});
    m_pTbView->addWidget(new SpacerWidget(15, 0));

    // Tool bars of texts are too wide for one row: the octave and rating
    // bars start a second one until the icons exist.
    if (!QFile::exists(QStringLiteral(":/gui/icons/open.png")))
        addToolBarBreak();
    m_pTbOct = bar(tr("&Oktavierung"), "toolBarOct");
    QLabel* pLb = new QLabel(tr("&Oktavierung:"));
    setToolAndStatusTip(pLb, tr("Oktavierung Ihrer Aufnahme"));
    m_pCbOct = new QComboBoxX;
    m_pCbOct->setMaxVisibleItems(15);
    setToolAndStatusTip(m_pCbOct, tr("Oktavierung Ihrer Aufnahme"));
    // Runs from 6 down to -6, so upward shifts stand above downward ones. The text shows the
    // amount without its sign and the icon is made from the signed value: n = -2 shows 2, but its
    // data is -2.
    for (int n = 6; n >= -6; --n) {
        m_pCbOct->addItem(CMusicKey::getTranspIcon(n, true), tr("%1").arg(std::abs(n)), n);
        // One separator after 1 and one after 0 set the entry for no shift apart. With these two
        // the 13 numbers come to 15 entries, the limit set above. Select entries by their data,
        // not by row, since separators count as rows.
        if (n == 1 || n == 0)
            addSeparator(m_pCbOct);
    }
    // The & in the label's text becomes a key that moves the focus to the list, which works only
    // with a buddy set.
    pLb->setBuddy(m_pCbOct);
    // Connected after the list is filled: adding the first entry to an empty combo box changes the
    // current index and would call on_oct while the window is still being built.
    connect(m_pCbOct, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &MainWindow::on_oct);
    m_pChkOctAuto = new QCheckBox(tr("&Auto"));
    m_pChkOctAuto->setToolTip(tr("Automatische Anpassung der Oktavierung während der Aufnahme\n(an die Solltöne)"));
    m_pChkOctAuto->setStatusTip(tr("Automatische Anpassung der Oktavierung während der Aufnahme"));
    // List and check box share one slot without arguments, so a change of either is handled by the
    // same code.
    connect(m_pChkOctAuto, &QCheckBox::toggled, this, &MainWindow::on_oct);
    // The label and its list are one tool-bar item, so that a narrow window
    // moves them into the overflow together.
    QWidget* pOct = labelledItem(pLb, m_pCbOct, 5);
    // A tool bar never moves its first item into the overflow: an empty one
    // goes first, so that the label and its list can go there together.
    m_pTbOct->addWidget(new SpacerWidget(0, 0));
    m_pTbOct->addWidget(pOct);
    m_pTbOct->addWidget(new SpacerWidget(5, 0));
    // A widget in a tool bar is shown and hidden through the action that addWidget returns, not by
    // its own setVisible. adaptGUI needs this action to hide the check box.
    m_pActOctAuto = m_pTbOct->addWidget(m_pChkOctAuto);
    m_pTbOct->addWidget(new SpacerWidget(15, 0));

    m_pTbRating = bar(tr("&Bewertung"), "toolBarRating");
    QWidget* pExp = new QWidget;
    // The expanding empty widget takes the free width, which pushes the completeness and grade
    // displays to the right end of the bar.
    pExp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pTbRating->addWidget(pExp);
    m_pComplWidget = new CompletenessWidget;
    m_pComplWidget->setStatusTip(tr("Vollständigkeit der Aufnahme"));
    m_pTbRating->addWidget(m_pComplWidget);
    m_pTbRating->addWidget(new SpacerWidget(5, 0));
    m_pGradeWidget = new GradeWidget;
    m_pGradeWidget->setStatusTip(tr("Bewertung der Aufnahme"));
    // The display opens a menu of its own actions on a right click. Its own policy counts here, so
    // the window's ban on context menus does not affect it, and the choice reaches on_gradeMode
    // through the group.
    m_pGradeWidget->addActions(m_pAgGradeMode->actions());
    m_pGradeWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_pTbRating->addWidget(m_pGradeWidget);
    m_pTbRating->addWidget(new SpacerWidget(3, 0));

    // An open overflow closes on a new window size and on Escape.
    new CToolBarOverflow(this);
}

// The group stays the owner of the returned actions. It exists once createActions has run, so this
// must not be called earlier.
QList<QAction*> MainWindow::getXScrZContextActions() const
{
    return m_pAgXScrZState->actions();
}

// Derives every state anew from the document, the course rules and the GUI settings and keeps
// nothing between calls, so it can be called after any change and as often as needed. Practice
// mode 0 is free practice, 1 is practice with a template.
void MainWindow::adaptGUI()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const CSongRecording* pRec = pDoc->getRec();
    const int nMode = pDoc->m_nPractMode;
    const CCourseManager* pCm = g_pKernel->getCourseManager();
    // Without a course manager there is no open exercise, and the project commands stay enabled.
    const bool bEx = pCm && pCm->isOpenEx();
    const CCourseSpecialBehav b = g_pKernel->getCourseBehav();

    if (bEx) {
        m_pActFileSave->setToolTip(tr("Übung wird automatisch gespeichert"));
        m_pActFileSave->setStatusTip(tr("Übung wird automatisch gespeichert"));
    } else {
        // An empty tip makes QAction fall back to its text, so the tip set for an exercise is gone
        // before the shortcut is appended.
        m_pActFileSave->setToolTip(QString());
        appendShortcutsToTooltip(m_pActFileSave, QString());
        m_pActFileSave->setStatusTip(tr("Speichert das aktuelle Projekt"));
    }
    // Disabling an action also turns off its shortcut, so Save does nothing by key either while an
    // exercise is open.
    m_pActFileSave->setEnabled(!bEx);
    m_pActFileSaveAs->setEnabled(!bEx);
    m_pActImportSpec->setEnabled(!bEx);
    m_pActModeFree->setEnabled(!b.m_bNoModeFree);
    // The course rule counts in template mode only: with m_bNoAreaDrag set, mode 0 still leaves
    // the command enabled.
    m_pActEditSelectAll->setEnabled(!(nMode == 1 && b.m_bNoAreaDrag));
    m_pActShowMagnifier->setEnabled(!b.m_bNoMagnifier);
    m_pActShowOvertone->setEnabled(!b.m_bNoOvertone);
    // A value of 0 or more means that the course fixes the visibility, as
    // adaptSpecialCourseVisibility applies it; the user's switch is then disabled but keeps its
    // check.
    m_pActShowScoreSign->setEnabled(b.m_nScoreSign < 0);
    m_pActShowClav->setEnabled(b.m_nClav < 0);
    m_pActRestoreView->setEnabled(!b.m_bNoRestoreView);
    {
        // The two mode actions have no exclusive group, so this is where they are made to agree:
        // mode 0 checks the first, mode 1 the second. The check only mirrors the document, and the
        // blocked signals keep listeners from taking it for a change by the user.
        const QSignalBlocker b1(m_pActModeFree), b2(m_pActModeSpec);
        m_pActModeFree->setChecked(nMode == 0);
        m_pActModeSpec->setChecked(nMode == 1);
    }
    m_pActEditDocDur->setVisible(nMode == 0);
    m_pActShowRatingBar->setVisible(nMode == 1);
    m_pActShowRecRating->setVisible(nMode == 1);
    const size_t nVoices = pDoc->m_vVoiceChordDepth.size();
    // There is a choice with several voices, or with a single voice whose chord depth is above 1.
    // Depths {1, 1} and {3} enable the command, {1} does not. For an empty list the test nVoices
    // == 1 fails first, so element 0 is not read.
    m_pActVoiceChoice->setEnabled(nMode == 1 && (nVoices > 1 || (nVoices == 1 && pDoc->m_vVoiceChordDepth[0] > 1)));
    m_pActTranspose->setEnabled(nMode == 1);
    m_pActResetDontShow->setEnabled(g_pGui->isAnyDontShow());
    // Without a recording the octave controls keep what they showed before.
    if (pRec) {
        setCurrentDataBL(m_pCbOct, pRec->getOctShift(), false);
        // The check box's toggled signal is connected to on_oct. Unblocked, showing the
        // recording's value would run the same slot as a click by the user.
        const QSignalBlocker bl(m_pChkOctAuto);
        m_pChkOctAuto->setChecked(pRec->m_bOctAuto);
    }
    m_pActOctAuto->setVisible(nMode == 1);
    // The bar needs both the mode and the user's switch. In free practice the switch itself is
    // hidden but keeps its check, so the bar returns with template mode.
    m_pTbRating->setVisible(nMode == 1 && m_pActShowRecRating->isChecked());
    if (nMode == 1)
        adaptGradeTools(pRec, b.m_bRateTotal);
}

// The completeness and the grade of the take (practice with a template),
// their tooltips by whether the grade counts the tones not yet sung (bTot).
void MainWindow::adaptGradeTools(const CSongRecording* pRec, bool bTot)
{
    // The number is the one stored with the grade mode actions, so display, value and tooltip
    // below all follow the same choice.
    const auto ratingMode = CRecordRating::RatingMode(g_pGui->getGuiConfigRating()->m_nRatingMode);
    if (pRec) {
        // The two ratings differ in whether tones not yet sung count; the choice must match the
        // tooltip texts below, which explain the same bTot to the user.
        const double r = bTot ? pRec->m_rating.m_dTotRating : pRec->m_rating.m_dToneRating;
        m_pComplWidget->setCompl(pRec->m_rating.m_dCompleteness);
        m_pGradeWidget->setMode(ratingMode);
        // The rating is converted to the scale of the mode just set, so mode and value must be
        // given to the display together. Without a recording both keep their former state, while
        // the tooltips are still renewed.
        m_pGradeWidget->setGradeValue(CRecordRating::getGradeValue(ratingMode, r));
    }
    // The rating bar ends the tool bars' row, so a narrow window would fold
    // its displays first behind the bar's extension button: lying in a row,
    // it keeps the width of its displays, and the bars before it fold.
    m_pTbRating->setMinimumWidth(0);
    // The minimum was set back to 0 first, so that a bar moved to a vertical side does not keep
    // the width it had in a row. The hint is read again at each call because another mode can
    // change the width the displays need.
    if (m_pTbRating->orientation() == Qt::Horizontal)
        m_pTbRating->setMinimumWidth(m_pTbRating->sizeHint().width());
    // Together with bTot this selects one of four grade texts: mark or stars, with or without the
    // tones not yet sung.
    const bool bGrade = ratingMode == CRecordRating::RATING_GRADE;
    if (bTot) {
        m_pComplWidget->setToolTip(tr("Vollständigkeit.\nGibt an, zu welchem Anteil die Übung komplett ist."));
        // Each arg() fills the lowest marker still left. For the mark the calls give %1 = 1, %2 =
        // 5 and %3 = 5: marks run from 1 to 5, and a tone not sung counts as 5. For stars a single
        // 5 gives the top, and such tones count as 0.
        m_pGradeWidget->setToolTip(
            bGrade ? tr("Bewertung.\nGesamtbewertung über alle Töne (Note %1 bis %2).\nTöne der Übung, die noch nicht "
                        "gesungen wurden,\ngehen dabei als Note %3 ein (-> Vollständigkeit, links).")
                         .arg(1)
                         .arg(5)
                         .arg(5)
                   : tr("Bewertung.\nGesamtbewertung über alle Töne (0 bis %1 Sterne).\nTöne der Übung, die noch nicht "
                        "gesungen wurden,\ngehen dabei als 0 Sterne ein (-> Vollständigkeit, links).")
                         .arg(5));
    } else {
        m_pComplWidget->setToolTip(
            tr("Vollständigkeit.\nGibt an, zu welchem Anteil Ihre Aufnahme komplett ist.\nSie können zunächst Stellen "
               "auslassen und später nachpflegen;\ndie Bewertung (rechts) bezieht sich nur auf den vorhandenen Teil."));
        // These texts need no number for missing tones, because only the part covered by the
        // recording is graded; so the mark text has two markers and the star text one.
        m_pGradeWidget->setToolTip(
            bGrade ? tr("Bewertung.\nGesamtbewertung über alle Töne (Note %1 bis %2).\nDabei werden nur die Töne "
                        "erfasst, die durch die Aufnahme\nbereits abgedeckt werden (-> Vollständigkeit, links).")
                         .arg(1)
                         .arg(5)
                   : tr("Bewertung.\nGesamtbewertung über alle Töne (0 bis %1 Sterne).\nDabei werden nur die Töne "
                        "erfasst, die durch die Aufnahme\nbereits abgedeckt werden (-> Vollständigkeit, links).")
                         .arg(5));
    }
}

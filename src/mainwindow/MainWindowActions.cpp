// The command layer: every action with text, icon, shortcut and tips, the
// menus, the five tool bars, and adaptGUI, the one place that decides what
// is enabled, checked and visible.

#include "MainWindow.h"

#include "CompletenessWidget.h"
#include "CourseManager.h"
#include "CourseSpecialBehav.h"
#include "GradeWidget.h"
#include "Gui.h"
#include "KeyTools.h"
#include "MusicKey.h"
#include "RecordRating.h"
#include "SmallWidgets.h"
#include "SongDoc.h"
#include "SongRecording.h"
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

QAction* MainWindow::newAction(const QString& sText, const char* szIcon, const QKeySequence& key,
                               const QString& sStatus, bool bCheckable, bool bChecked)
{
    QAction* a = new QAction(sText, this);
    if (szIcon)
        a->setIcon(QIcon(QStringLiteral(":/gui/icons/") + szIcon));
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

void MainWindow::createActions()
{
    const QKeySequence none;
    auto key = [](const QString& s) { return QKeySequence(s, QKeySequence::NativeText); };
    auto plain = [this](QAction* a, auto slot) { // the save commands return their result
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto toggle = [this](QAction* a, void (MainWindow::*slot)(bool)) {
        connect(a, &QAction::toggled, this, slot);
        return a;
    };

    m_pActFileNew = plain(newAction(tr("&Neues Projekt"), "new.png", QKeySequence::New,
                                    tr("Erstellt ein neues leeres Projekt"), false, false),
                          &MainWindow::on_fileNew);
    m_pActFileOpen = newAction(tr("Projekt &öffnen..."), "open.png", QKeySequence::Open,
                               tr("Öffnet ein bestehendes Projekt, oder erstellt ein neues aus einer Übevorlage"),
                               false, false);
    m_pActFileOpen->setToolTip(tr("Projekt öffnen / Neues erstellen aus Übevorlage"));
    appendShortcutsToTooltip(m_pActFileOpen, QString());
    plain(m_pActFileOpen, &MainWindow::on_fileOpen);
    m_pActFileSave = plain(newAction(tr("Projekt &speichern"), "save.png", QKeySequence::Save,
                                     tr("Speichert das aktuelle Projekt"), false, false),
                           &MainWindow::on_fileSave);
    m_pActFileSaveAs = plain(newAction(tr("Projekt speichern &unter..."), nullptr, QKeySequence::SaveAs,
                                       tr("Speichert das aktuelle Projekt unter neuem Namen"), false, false),
                             &MainWindow::on_fileSaveAs);
    m_pActOpenExample = newAction(tr("B&eispiel öffnen..."), "openExample.png", key(tr("Ctrl+B")),
                                  tr("Öffnet eine mitgelieferte Beispiel-Übevorlage (als neues Projekt)"), false,
                                  false);
    m_pActOpenExample->setToolTip(tr("Mitgeliefertes Übebeispiel öffnen"));
    appendShortcutsToTooltip(m_pActOpenExample, QString());
    plain(m_pActOpenExample, &MainWindow::on_openExample);
    m_pActCourseVarrel = plain(newAction(tr("B&latt-Sing-Kurs..."), "courseVarrel.png", key(tr("Ctrl+K")),
                                         tr("Öffnet Kurs mit Übungen zum Blatt-Singen"), false, false),
                               &MainWindow::on_courseVarrel);
    m_pActImportSpec = plain(
        newAction(tr("Übevorlage &importieren..."), "importSpec.png", key(tr("Ctrl+I")),
                  tr("Importiert eine miradon- oder Midi-Datei als Übevorlage (in das bestehende Projekt)"), false,
                  false),
        &MainWindow::on_importSpec);
    m_pActExportWav = plain(newAction(tr("&WAV-Export..."), nullptr, key(tr("Ctrl+P")),
                                      tr("Exportiert Ihre Mikrofonaufnahme als WAV-Datei"), false, false),
                            &MainWindow::on_exportWav);
    for (QAction*& a : m_pActFileOpenRecent) {
        a = new QAction(this);
        a->setStatusTip(tr("Öffnet diese Projektdatei"));
        a->setVisible(false);
        plain(a, &MainWindow::on_fileOpenRecent);
    }
    m_pActExit = newAction(tr("&Beenden"), nullptr, QKeySequence::Quit, tr("Beendet das Programm"), false, false);
    m_pActExit->setMenuRole(QAction::QuitRole);
    connect(m_pActExit, &QAction::triggered, this, &QWidget::close);

    m_pActModeFree = plain(newAction(tr("&Freies Üben"), "practModeFree.png", key(tr("F2")),
                                     tr("Freies Üben ohne Vorlage (keine Soll-Töne) -> Sauberkeit, Vibrato u.ä."),
                                     true, false),
                           &MainWindow::on_modeFree);
    m_pActModeSpec = plain(newAction(tr("Üben mit &Vorlage"), "practModeSpec.png", key(tr("F3")),
                                     tr("Üben nach einer Vorlage, die Soll-Töne enthält."), true, false),
                           &MainWindow::on_modeSpec);

    m_pActEditClearRec = plain(newAction(tr("Aufnahme &löschen..."), "clearRec.png", key(tr("Ctrl+X")),
                                         tr("Aufnahme auf Stille zurücksetzen"), false, false),
                               &MainWindow::on_editClearRec);
    m_pActEditDocDur = plain(newAction(tr("Aufnahme&dauer..."), "docDuration.png", none,
                                       tr("Dauer der Aufnahme festlegen"), false, false),
                             &MainWindow::on_editDocDur);
    m_pActEditSelectAll = plain(newAction(tr("&Alles markieren"), nullptr, QKeySequence::SelectAll,
                                          tr("Gesamten Zeitbereich markieren"), false, false),
                                &MainWindow::on_editSelectAll);

    m_pActShowPitch = toggle(newAction(tr("&Tonhöhe und Bewertung"), "pitchWidget.png", key(tr("Ctrl+Y")),
                                       tr("Tonhöhe (Messgerät) und Einstellungen zur Bewertung anzeigen"), true, false),
                             &MainWindow::on_showPitch);
    m_pActShowDisplay = toggle(newAction(tr("&Anzeige"), "displayWidget.png", key(tr("Ctrl+F")),
                                         tr("Einstellungen zur Anzeige einblenden"), true, false),
                               &MainWindow::on_showDisplay);
    m_pActShowSound = toggle(newAction(tr("&Sound"), "soundWidget.png", key(tr("Ctrl+E")),
                                       tr("Einstellungen zum Sound anzeigen"), true, false),
                             &MainWindow::on_showSound);
    m_pActShowMagnifier = toggle(newAction(tr("&Lupe"), "magnifierWidget.png", key(tr("Ctrl+R")), tr("Lupe anzeigen"),
                                           true, false),
                                 &MainWindow::on_showMagnifier);
    m_pActShowOvertone = toggle(newAction(tr("&Obertöne"), "overtoneWidget.png", key(tr("Ctrl+T")),
                                          tr("Obertöne anzeigen"), true, false),
                                &MainWindow::on_showOvertone);

    m_pActShowScoreSign = toggle(
        newAction(tr("&Notenzeilenkopf"), "showScoreSign.png", key(tr("Ctrl+G")),
                  tr("Schlüssel, Tonart und ggf. Takt anzeigen. Weitere Einstellungen zur Notendarstellung."), true,
                  true),
        &MainWindow::on_showScoreSign);
    m_pActShowClav = toggle(newAction(tr("&Klaviatur"), "showClav.png", key(tr("Ctrl+L")), tr("Klaviatur anzeigen"),
                                      true, true),
                            &MainWindow::on_showClav);
    m_pActShowZoom = toggle(newAction(tr("&Zoom"), "zoom.png", key(tr("Ctrl+U")),
                                      tr("Möglichkeit zum Zoomen anzeigen"), true, true),
                            &MainWindow::on_showZoom);
    m_pActShowZoom->setObjectName("zoomWidget");
    m_pActShowRatingBar = toggle(newAction(tr("&Bewertungsleiste Töne"), "showRatingBar.png", key(tr("Ctrl+J")),
                                           tr("Bewertungen der einzelnen Töne anzeigen"), true, true),
                                 &MainWindow::on_showRatingBar);
    m_pActShowRatingBar->setObjectName("spToneRatingBar");
    m_pActShowRecRating = toggle(newAction(tr("&Gesamtbewertung"), "showRecRating.png", none,
                                           tr("Gesamtbewertung der Aufnahme anzeigen"), true, true),
                                 &MainWindow::on_showRecRating);
    m_pActShowRecRating->setObjectName("recRating");
    m_pActShowScale = toggle(newAction(tr("Z&eitskala"), "showScale.png", none,
                                       tr("Zeitskala anzeigen (-> Minuten, Sekunden)"), true, true),
                             &MainWindow::on_showScale);

    m_pAgXScrZState = new QActionGroup(this);
    m_pActXScrZTones = new QAction(QIcon(":/gui/icons/showXScrZTones.png"), tr("&Mini-Töne"), m_pAgXScrZState);
    m_pActXScrZTones->setStatusTip(tr("Im Scrollbalken Mini-Ansicht der Töne darstellen"));
    m_pActXScrZTime = new QAction(QIcon(":/gui/icons/showXScrZTime.png"), tr("&Zeitskala"), m_pAgXScrZState);
    m_pActXScrZTime->setStatusTip(tr("Im Scrollbalken Zeitskala darstellen (-> Minuten, Sekunden)"));
    int nData = 0;
    for (QAction* a : {m_pActXScrZTones, m_pActXScrZTime}) {
        appendShortcutsToTooltip(a, QString());
        a->setCheckable(true);
        a->setData(nData++);
    }
    if (QAction* a = findGroupAction(m_pAgXScrZState, int(g_pGui->getXScrZShowState())))
        a->setChecked(true);
    connect(m_pAgXScrZState, &QActionGroup::triggered, this, &MainWindow::on_showXScrZState);

    m_pActRestoreView = plain(newAction(tr("&Ansicht"), nullptr, none,
                                        tr("Ansicht auf Standardwerte zurücksetzen (auch Position aller Teilfenster)"),
                                        false, false),
                              &MainWindow::on_restoreView);
    m_pActResetDontShow = plain(
        newAction(tr("&Hinweisdialoge"), nullptr, none,
                  tr("Macht alle ausgeschalteten Hinweisdialoge (\"nicht mehr anzeigen\") wieder sichtbar"), false,
                  false),
        &MainWindow::on_resetDontShow);

    m_pActVoiceChoice = plain(newAction(tr("&Stimme wählen..."), nullptr, key(tr("Ctrl+D")),
                                        tr("Zu übende Stimme auswählen"), false, false),
                              &MainWindow::on_voiceChoice);
    m_pActTranspose = plain(newAction(tr("&Transponieren..."), "transpose.png", none,
                                      tr("Transponieren (Klang und Notation)"), false, false),
                            &MainWindow::on_transpose);
    m_pActTuning = plain(newAction(tr("St&immung..."), "tuning.png", none,
                                   tr("Stimmung (absolute Tonhöhe) einstellen"), false, false),
                         &MainWindow::on_tuning);
    m_pActSoundWizard = plain(newAction(tr("S&ound-Einrichtung..."), nullptr, none,
                                        tr("Interaktive Sound-Einrichtung starten"), false, false),
                              &MainWindow::on_soundWizard);
    m_pActSoundWizard->setMenuRole(QAction::NoRole);
    m_pActLanguage = plain(newAction(tr("S&prache..."), nullptr, none, tr("Sprache des Programms umstellen"), false,
                                     false),
                           &MainWindow::on_language);

    m_pActWindMinimize = plain(newAction(tr("&Im Dock ablegen"), nullptr, key(tr("Ctrl+M")),
                                         tr("Fenster im Dock ablegen"), false, false),
                               &MainWindow::on_windMinimize);
    m_pActWindMaximize = plain(newAction(tr("&Zoomen"), nullptr, none, tr("Fenster vergrößern"), false, false),
                               &MainWindow::on_windMaximize);
    m_pActWindFullScreen = plain(newAction(tr("&Vollbild"), nullptr, QKeySequence::FullScreen,
                                           tr("Fenster im Vollbildmodus anzeigen"), false, false),
                                 &MainWindow::on_windFullScreen);

    m_pActHelpContents = plain(newAction(tr("In&halt"), nullptr, key(tr("F1")),
                                         tr("Zeigt das Inhaltsverzeichnis der Hilfe an"), false, false),
                               &MainWindow::on_helpContents);
    m_pActHelpIndex = plain(newAction(tr("&Stichwortsuche"), nullptr, none,
                                      tr("Zeigt die Stichwortsuche (Index) der Hilfe an"), false, false),
                            &MainWindow::on_helpIndex);
    m_pActHelpPdf = plain(newAction(tr("&PDF-Handbuch"), nullptr, none,
                                    tr("Zeigt die Hilfe als PDF-Handbuch an (zum Drucken geeignet)"), false, false),
                          &MainWindow::on_helpPdf);
    m_pActHelpGoPractModeFree = plain(newAction(tr("Los geht's: &Freies Üben"), "help.png", none,
                                                tr("Zeigt Einführung zum freien Üben an"), false, false),
                                      &MainWindow::on_helpGoPractModeFree);
    m_pActHelpGoPractModeSpec = plain(newAction(tr("Los geht's: Üben mit &Vorlage"), "help.png", none,
                                                tr("Zeigt Einführung zum Üben mit Vorlage an"), false, false),
                                      &MainWindow::on_helpGoPractModeSpec);
    m_pActHelpGoCourseVarrel = plain(newAction(tr("Los geht's: &Blatt-Sing-Kurs"), "help.png", none,
                                               tr("Zeigt Einführung zum Blatt-Sing-Kurs an"), false, false),
                                     &MainWindow::on_helpGoCourseVarrel);
    m_pActHelpMirMidiFile = plain(
        newAction(tr("Übevorlage (&miradon/Midi-Datei) suchen"), "help.png", none,
                  tr("Zeigt Hilfe, wo Sie nach Übevorlagen (miradon- und Midi-Dateien) suchen können"), false, false),
        &MainWindow::on_helpMirMidiFile);
    m_pActHelpVideo = plain(newAction(tr("Vi&deo ansehen"), "video.png", none, tr("Einführungsvideo anzeigen"), false,
                                      false),
                            &MainWindow::on_helpVideo);
    m_pActHelpAboutPrg = plain(newAction(tr("&Info über Sorvanta..."), "main/sorvanta32.png", none,
                                         tr("Zeigt Programm-Info an"), false, false),
                               &MainWindow::on_helpAboutPrg);
    m_pActHelpAboutPrg->setMenuRole(QAction::AboutRole);
    m_pActAboutQt = newAction(tr("Über &Qt"), "qt.png", none,
                              tr("Zeigt Info zur verwendeten Oberflächen-Bibliothek Qt an"), false, false);
    m_pActAboutQt->setMenuRole(QAction::AboutQtRole);
    connect(m_pActAboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);

    m_pAgGradeMode = new QActionGroup(this);
    m_pActGradeStars = new QAction(QIcon(":/gui/icons/ratingModeStars.png"), tr("&Sterne"), m_pAgGradeMode);
    m_pActGradeStars->setStatusTip(tr("Gesamtbewertung als Sterne"));
    m_pActGradeMark = new QAction(QIcon(":/gui/icons/ratingModeMark.png"), tr("&Note"), m_pAgGradeMode);
    m_pActGradeMark->setStatusTip(tr("Gesamtbewertung als Note"));
    nData = 0;
    for (QAction* a : {m_pActGradeStars, m_pActGradeMark}) {
        appendShortcutsToTooltip(a, QString());
        a->setCheckable(true);
        a->setData(nData++);
    }
    if (QAction* a = findGroupAction(m_pAgGradeMode, g_pGui->getGuiConfigRating()->m_nRatingMode))
        a->setChecked(true);
    connect(m_pAgGradeMode, &QActionGroup::triggered, this, &MainWindow::on_gradeMode);
}

void MainWindow::createShortcuts()
{
    m_pScEsc = new QShortcut(QKeySequence(QStringLiteral("Esc")), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_pScEsc, &QShortcut::activated, this, &MainWindow::on_scEsc);
}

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

void MainWindow::createToolBars()
{
    auto bar = [this](const QString& sTitle, const char* szName) {
        QToolBar* tb = addToolBar(sTitle);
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
    m_pCbOct = new QComboBox;
    m_pCbOct->setMaxVisibleItems(15);
    setToolAndStatusTip(m_pCbOct, tr("Oktavierung Ihrer Aufnahme"));
    for (int n = 6; n >= -6; --n) {
        m_pCbOct->addItem(CMusicKey::getTranspIcon(n, true), tr("%1").arg(std::abs(n)), n);
        if (n == 1 || n == 0)
            addSeparator(m_pCbOct);
    }
    pLb->setBuddy(m_pCbOct);
    connect(m_pCbOct, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &MainWindow::on_oct);
    m_pChkOctAuto = new QCheckBox(tr("&Auto"));
    m_pChkOctAuto->setToolTip(tr("Automatische Anpassung der Oktavierung während der Aufnahme\n(an die Solltöne)"));
    m_pChkOctAuto->setStatusTip(tr("Automatische Anpassung der Oktavierung während der Aufnahme"));
    connect(m_pChkOctAuto, &QCheckBox::toggled, this, &MainWindow::on_oct);
    m_pTbOct->addWidget(pLb);
    m_pTbOct->addWidget(new SpacerWidget(5, 0));
    m_pTbOct->addWidget(m_pCbOct);
    m_pTbOct->addWidget(new SpacerWidget(5, 0));
    m_pActOctAuto = m_pTbOct->addWidget(m_pChkOctAuto);
    m_pTbOct->addWidget(new SpacerWidget(15, 0));

    m_pTbRating = bar(tr("&Bewertung"), "toolBarRating");
    QWidget* pExp = new QWidget;
    pExp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pTbRating->addWidget(pExp);
    m_pComplWidget = new CompletenessWidget;
    m_pComplWidget->setStatusTip(tr("Vollständigkeit der Aufnahme"));
    m_pTbRating->addWidget(m_pComplWidget);
    m_pTbRating->addWidget(new SpacerWidget(5, 0));
    m_pGradeWidget = new GradeWidget;
    m_pGradeWidget->setStatusTip(tr("Bewertung der Aufnahme"));
    m_pGradeWidget->addActions(m_pAgGradeMode->actions());
    m_pGradeWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_pTbRating->addWidget(m_pGradeWidget);
    m_pTbRating->addWidget(new SpacerWidget(3, 0));
}

QList<QAction*> MainWindow::getXScrZContextActions() const
{
    return m_pAgXScrZState->actions();
}

void MainWindow::adaptGUI()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const CSongRecording* pRec = pDoc->getRec();
    const int nMode = pDoc->m_nPractMode;
    const CCourseManager* pCm = g_pKernel->getCourseManager();
    const bool bEx = pCm && pCm->isOpenEx();
    const CCourseSpecialBehav b = g_pKernel->getCourseBehav();
    const auto ratingMode = CRecordRating::RatingMode(g_pGui->getGuiConfigRating()->m_nRatingMode);

    if (bEx) {
        m_pActFileSave->setToolTip(tr("Übung wird automatisch gespeichert"));
        m_pActFileSave->setStatusTip(tr("Übung wird automatisch gespeichert"));
    } else {
        m_pActFileSave->setToolTip(QString());
        appendShortcutsToTooltip(m_pActFileSave, QString());
        m_pActFileSave->setStatusTip(tr("Speichert das aktuelle Projekt"));
    }
    m_pActFileSave->setEnabled(!bEx);
    m_pActFileSaveAs->setEnabled(!bEx);
    m_pActImportSpec->setEnabled(!bEx);
    m_pActModeFree->setEnabled(!b.m_bNoModeFree);
    m_pActEditSelectAll->setEnabled(!(nMode == 1 && b.m_bNoAreaDrag));
    m_pActShowMagnifier->setEnabled(!b.m_bNoMagnifier);
    m_pActShowOvertone->setEnabled(!b.m_bNoOvertone);
    m_pActShowScoreSign->setEnabled(b.m_nScoreSign < 0);
    m_pActShowClav->setEnabled(b.m_nClav < 0);
    m_pActRestoreView->setEnabled(!b.m_bNoRestoreView);
    {
        const QSignalBlocker b1(m_pActModeFree), b2(m_pActModeSpec);
        m_pActModeFree->setChecked(nMode == 0);
        m_pActModeSpec->setChecked(nMode == 1);
    }
    m_pActEditDocDur->setVisible(nMode == 0);
    m_pActShowRatingBar->setVisible(nMode == 1);
    m_pActShowRecRating->setVisible(nMode == 1);
    const size_t nVoices = pDoc->m_vVoiceChordDepth.size();
    m_pActVoiceChoice->setEnabled(nMode == 1 &&
                                  (nVoices > 1 || (nVoices == 1 && pDoc->m_vVoiceChordDepth[0] > 1)));
    m_pActTranspose->setEnabled(nMode == 1);
    m_pActResetDontShow->setEnabled(g_pGui->isAnyDontShow());
    if (pRec) {
        setCurrentDataBL(m_pCbOct, pRec->m_nOctShift, false);
        const QSignalBlocker bl(m_pChkOctAuto);
        m_pChkOctAuto->setChecked(pRec->m_bOctAuto);
    }
    m_pActOctAuto->setVisible(nMode == 1);
    m_pTbRating->setVisible(nMode == 1 && m_pActShowRecRating->isChecked());
    if (nMode != 1)
        return;

    const bool bTot = b.m_bRateTotal;
    if (pRec) {
        const double r = bTot ? pRec->m_rating.m_dTotRating : pRec->m_rating.m_dToneRating;
        m_pComplWidget->setCompl(pRec->m_rating.m_dCompleteness);
        m_pGradeWidget->setMode(ratingMode);
        m_pGradeWidget->setGradeValue(CRecordRating::getGradeValue(ratingMode, r));
    }
    const bool bGrade = ratingMode == CRecordRating::RATING_GRADE;
    if (bTot) {
        m_pComplWidget->setToolTip(tr("Vollständigkeit.\nGibt an, zu welchem Anteil die Übung komplett ist."));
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

#pragma once
// The program's shared fixed values: the settings keys and groups of the
// GUI, the names of the program's files and folders, and the colours of the
// views and dialogs. Each source file that includes this header holds its own
// copy, built before main; none is computed from another. The kernel's own
// keys under "kernel/" stay in the kernel.

#include <QColor>
#include <QSize>
#include <QString>

// ---- Settings keys and groups of the GUI ----
static const QString GLOB_SETT_KEY_GUI_CONFIG = QStringLiteral("gui/config");
static const QString GLOB_SETT_KEY_GEOMETRY = QStringLiteral("gui/geometry");
static const QString GLOB_SETT_KEY_DOCK_STATE = QStringLiteral("gui/dockState");
static const QString GLOB_SETT_KEY_DOCK_STATE0 = QStringLiteral("gui/dockState0");
static const QString GLOB_SETT_GRP_SHOW_STATE = QStringLiteral("gui/showState");
static const QString GLOB_SETT_KEY_RECENT_FILES = QStringLiteral("gui/recentFiles");
static const QString GLOB_SETT_KEY_LAST_FILE_DOC_DLG_DIR = QStringLiteral("gui/lastFileDocDlgDir");
static const QString GLOB_SETT_KEY_LAST_FILE_COURSE_DLG_DIR = QStringLiteral("gui/lastFileCourseDlgDir");
static const QString GLOB_SETT_KEY_ASK_VIDEO = QStringLiteral("gui/askVideo");
static const QString GLOB_SETT_KEY_PAGE_TURN_F = QStringLiteral("gui/pageTurnF%1"); // %1: 0 or 1
static const QString GLOB_SETT_KEY_COURSE_VARREL_USER = QStringLiteral("gui/courseVarrelUser");
static const QString GLOB_SETT_KEY_VIDEO_VOLUME = QStringLiteral("gui/videoVolume");
static const QString GLOB_SETT_KEY_LAST_ASSIST_DIR = QStringLiteral("gui/lastQtAssistantDir");
static const QString GLOB_SETT_GRP_DIALOGS = QStringLiteral("gui/dialogs");
static const QString GLOB_SETT_KEY_DONT_SHOW = QStringLiteral("gui/dialogs/dontShow");
static const QString GLOB_SETT_KEY_DLG_GEOM = QStringLiteral("geometry"); // inside a dialog's subgroup

// ---- Files and folders (relative to the folder the user names) ----
static const QString INFO_HISTORY_FILE = QStringLiteral("History_%1.rtf"); // module folder; %1 GUI language
static const QString PROJECT_DIR = QStringLiteral("Sorvanta");             // below the documents folder
static const QString EXAMPLE_DIR = QStringLiteral("example");              // module folder
static const QString HELP_DIR_PREFIX = QStringLiteral("help"); // module folder; "help_mac" wins where it exists
static const QString HELP_COLL_FILE = QStringLiteral("sorvanta-%1-%2.qhc"); // %1 major version, %2 GUI language
// The help page inside the collection; %1, %3 major version, %2, %4 GUI language.
static const QString HELP_URL = QStringLiteral("qthelp://com.miradon-software.sorvanta-%1-%2/doc/sorvanta-%3-%4.html");
static const QString HELP_CACHE_DIR =
    QStringLiteral("miradon-software/Sorvanta/doc");                       // below the generic data location
static const QString HELP_PDF_FILE = QStringLiteral("sorvanta-%1-%2.pdf"); // %1 major version, %2 GUI language
// The tutorial videos below the language folder, %1 the folder's language:
// 0 practising with a template, 1 free practice; WebM (VP9), which
// Debian's GStreamer plugins play.
static const QString VIDEO_FILE[2] = {QStringLiteral("video/svt-%1-1-PracticingWithScore.webm"),
                                      QStringLiteral("video/svt-%1-2-FreePracticing.webm")};
static const QSize VIDEO_SIZE(960, 540);
static const QString MIR_FONT_FILE = QStringLiteral("font/miradon3.ttf"); // module folder
static const QString SOUND_TEST_WAVE_FILE =
    QStringLiteral("sounds/forelle22050.bin"); // module folder, one CWavePool record
// The companion book's page: the course's own description in the help
// ("help:" and the help anchor, opened by the course dialog).
static const QString LINK_BOOK_VARREL = QStringLiteral("help:go_courseVarrel");
static const QString FILE_BOOK_VARREL =
    QStringLiteral("Velmora_Demo_%1.pdf"); // help folder: the book's sample pages, %1 the GUI language

// ---- Colours (red, green, blue, alpha) ----
static const QColor COL_DLG_HINT(32, 64, 192, 255);
static const QColor COL_DLG_WARNING(192, 0, 32, 255);
static const QColor COL_BACKGR_OCT_SEP(0, 0, 255, 255);
static const QColor COL_CLAV_OCT_SEP(0, 0, 255, 200);
static const QColor COL_CLAV_SCROLL_C4(255, 0, 0, 150);
static const QColor COL_CLAV_NO_RECOG(255, 0, 0, 40);
static const QColor COL_SONG_CURVE(0, 0, 180, 255);
static const QColor COL_SONG_CURVE_THIN(64, 64, 64, 255);
static const QColor COL_DISCR_PITCH(170, 70, 170, 255);
static const QColor COL_SCORE(0, 0, 0, 255);
static const QColor COL_LYRICS(0, 0, 0, 255);
static const QColor COL_LYRICS_COL_ACCENT(255, 0, 255, 255);
static const QColor COL_BAR_NUMBER_BORDER(128, 128, 128, 255);
static const QColor COL_BAR_NUMBER_FILL(255, 255, 200, 255);
static const QColor COL_BAR_NUMBER_TEXT(128, 128, 128, 255);
static const QColor COL_RATING_OK(0, 255, 0, 255);
static const QColor COL_RATING_NOK(255, 0, 0, 255);
static const QColor COL_PLAY_CURSOR(0, 128, 0, 220);
static const QColor COL_RECORD_CURSOR(255, 0, 0, 200);
static const QColor COL_MOUSE_CURSOR(0, 110, 190, 200);
static const QColor COL_CLAV_MARK_PITCH(255, 255, 0, 128);
static const QColor COL_AREA(255, 200, 0, 80);

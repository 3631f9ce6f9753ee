/*
 * Gives each help anchor a named constant whose text is its own name without the HELP_ prefix.
 * calcHelpUrl puts such a text behind the "#" of a page address, so it must match the anchor in
 * the help pages letter for letter; a mismatch shows only when the page is opened, not when the
 * program is built.
 */
#pragma once
// Anchors of the help pages, opened by the help viewer. Included only by the
// sources that open a help page.

#include <QString>

// Being static, the constants are separate in each including source, so several sources can
// include them without a clash at link time.
static const QString HELP_go_practModeFree = QStringLiteral("go_practModeFree");
static const QString HELP_go_practModeSpec = QStringLiteral("go_practModeSpec");
static const QString HELP_go_courseVarrel = QStringLiteral("go_courseVarrel");
static const QString HELP_modeFree_tempo = QStringLiteral("modeFree_tempo");
static const QString HELP_modeFree_soundRewind_docDur = QStringLiteral("modeFree_soundRewind_docDur");
static const QString HELP_modeFree_noteWidget = QStringLiteral("modeFree_noteWidget");
static const QString HELP_modeFree_recogOpt = QStringLiteral("modeFree_recogOpt");
static const QString HELP_modeFree_overtoneWidget = QStringLiteral("modeFree_overtoneWidget");
static const QString HELP_modeSpec_mirMidiFileSearch = QStringLiteral("modeSpec_mirMidiFileSearch");
static const QString HELP_modeSpec_tempo = QStringLiteral("modeSpec_tempo");
static const QString HELP_modeSpec_displayWidget = QStringLiteral("modeSpec_displayWidget");
static const QString HELP_microphoneHints = QStringLiteral("microphoneHints");
static const QString HELP_tuning = QStringLiteral("tuning");
static const QString HELP_midiFiles_alteration = QStringLiteral("midiFiles_alteration");
static const QString HELP_midiFiles_quant = QStringLiteral("midiFiles_quant");
static const QString HELP_transp_instr = QStringLiteral("transp_instr");
static const QString HELP_transp_sound_score = QStringLiteral("transp_sound_score");
static const QString HELP_language = QStringLiteral("language");

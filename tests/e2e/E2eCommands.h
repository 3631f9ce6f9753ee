#pragma once
// The singer's commands of the running program, each through its menu and
// dialogs (E2eDialogs.h), each checked with e2e::check.

#include <QString>

class CSongDoc;

namespace e2e {

// Datei -> Übevorlage importieren...: the hint, the file dialog, the
// parameter dialog (its defaults) and the success hint. True when the file
// became the template.
bool importThroughMenu(const QString& sFile);
// The voice whose sounding notes lie highest on average (-1 without notes).
int upperVoice(const CSongDoc& doc);
// Extras -> Stimme wählen...: picks voice nVoice with the keyboard, Ok.
bool chooseVoiceThroughMenu(int nVoice);
// Datei -> Beenden; true when the program closed without asking anything.
bool quitThroughMenu();

} // namespace e2e

#pragma once
// The fatal reaction to a broken precondition or invariant.

#include <QString>

// Shows a critical box "Schwerer Fehler" with the message and ends the
// process with exit status 1; never returns. The message is untranslated
// English: "function - problem" or "CClass::method - problem".
// Without a usable display (no QApplication, offscreen or minimal platform)
// and on worker threads the text goes to the error output instead of a box,
// so a headless run never hangs. Callable from every thread.
[[noreturn]] void ERR(const QString& sMsg);

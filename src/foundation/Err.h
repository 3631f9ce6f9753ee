#pragma once
// The fatal reaction to a broken precondition or invariant.

#include <QString>

// Writes the message to the error output, shows a critical box "Schwerer
// Fehler" with it and ends the process with exit status 1; never returns.
// The message is untranslated English: "function - problem" or
// "CClass::method - problem". The box comes from the handler that the widget
// library installs (WidgetBoxes.h); without one, without a usable display
// (no QApplication, offscreen or minimal platform) and on worker threads
// there is no box, so a headless run never hangs. Callable from every thread.
[[noreturn]] void ERR(const QString& sMsg);

// Shows ERR's box and returns once it is closed: true; false at once where
// no box can be shown. Called on the application's thread only.
using ErrBoxFn = bool (*)(const QString& sTitle, const QString& sText);
// nullptr removes the handler.
void setErrBoxHandler(ErrBoxFn fn);

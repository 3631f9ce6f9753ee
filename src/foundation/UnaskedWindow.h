#pragma once
// Windows that the program shows by itself, without the user's asking: a
// note, a hint, a progress, a message after a timer or after a device's or
// a thread's event. Such a window never takes the activation, neither from
// another program nor from the program's own window, so that the keys go on
// where they went: the window manager is told that the user did not ask for
// it, and a note takes no focus at all. GUI thread.

#include <QMessageBox>

class QString;
class QWidget;

enum class EUnasked {
    Note,   // no controls: never active, never focused, no tab stop, not even after a click
    Window, // a progress or a message: active only once the user clicks into it
};

// Marks pWindow, a top-level widget, as one that shows without the user's
// asking; before it first shows (a progress dialog shows itself later).
void prepareUnasked(QWidget* pWindow, EUnasked eKind);
// prepareUnasked, then shows it where it is.
void showUnasked(QWidget* pWindow, EUnasked eKind);
// True for a window that prepareUnasked marked.
bool isUnasked(const QWidget* pWindow);

// A message that the program shows by itself: a box over pParent's window
// (or on its own), not modal, so that the keys of the window stay where
// they were, deleted once it is closed. The user answers it by a click.
// Details of sText (ErrorDetail.h) go behind the box's details button.
// While the same message (icon, title and text) still shows over pParent,
// that box is returned and no second one is shown.
QMessageBox* showUnaskedMessage(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText);

// A message in answer to the user's own act in pParent's window (a key or a
// click that asked for something that failed), which may come late, after
// a device kept the program waiting. While the program still holds the
// activation, the box takes it, so that the next Return or Escape answers
// the box and not the window below (where Return would record). Once the
// user has turned to another program meanwhile, it is shown as the program
// shows a message by itself (showUnaskedMessage). Not modal, deleted once it
// is closed; the same message still open is activated, not shown twice.
QMessageBox* showAnswerMessage(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText);

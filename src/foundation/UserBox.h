#pragma once
// Message boxes asked for by code that links no widgets: the desktop's
// refusal to open a file, the help viewer's failed start, the development
// aids. The widget library shows them (WidgetBoxes.h), once the program or
// a test's main has installed its handler. GUI thread only.

#include <QString>

class QWidget;

enum class EUserBox { Information, Warning, Critical };

// Shows a modal box with an OK button over pParent (null: the active window)
// and returns once the user closed it: true. Without an installed handler
// no box is shown: the text goes to the error output and the result is false.
bool showUserBox(EUserBox eKind, QWidget* pParent, const QString& sTitle, const QString& sText);

// The handler that shows the box; nullptr removes it.
using UserBoxFn = void (*)(EUserBox eKind, QWidget* pParent, const QString& sTitle, const QString& sText);
void setUserBoxHandler(UserBoxFn fn);

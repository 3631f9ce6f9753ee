#pragma once
// The warnings whose OK deletes something the user made (a take, part of
// one, a profile, a user's progress, a score): Return alone never answers
// them with OK. No button is the default, none becomes the default when it
// gets the focus, and the focus starts on Cancel, so that the user who
// presses Return out of habit has deleted nothing. GUI thread.

#include <QMessageBox>

class QString;
class QWidget;

// Asks with buttons OK and Cancel over pParent; true only for OK.
bool askBeforeDeleting(QWidget* pParent, QMessageBox::Icon eIcon, const QString& sTitle, const QString& sText);

// The same rule for a box made elsewhere, before it is shown: the focus
// starts on safe's button.
void guardDeletingBox(QMessageBox& box, QMessageBox::StandardButton safe = QMessageBox::Cancel);

#pragma once
// Ui_SoundWizardDlg: the pages and controls of the sound set-up wizard, the
// form SoundWizardDlg.ui as uic makes it: setupUi creates the 13 pages (ids
// 0..12 in order) with their controls as children of the wizard and keeps
// pointers to them, named as in the form. Texts are translated in the
// context "SoundWizardDlg". The dialog (SoundWizardDlg) fills in what
// depends on the devices and the language. GUI thread only.

#include "ui_SoundWizardDlg.h"

#pragma once
// The message boxes behind ERR (Err.h) and showUserBox (UserBox.h), which
// code without widgets asks for. The program's application object and the
// tests' main install them once the QApplication exists. GUI thread.

void installWidgetBoxes();

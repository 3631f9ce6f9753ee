// The course command in its minimal form, until the course dialog is built.

#include "MainWindow.h"

void MainWindow::on_courseVarrel() {}

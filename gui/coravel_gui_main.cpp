// coravel-gui: the desktop program. Projects are set up, run and shown in its main window.
#include <QApplication>

#include "gui/coravel_app.h"
#include "gui/main_frame.h"

int main(int argc, char** argv) {
  PrepareApplication();
  QApplication application(argc, argv);
  CCoravelApp coravel;
  if (!coravel.InitInstance()) return 1;
  return application.exec();
}

// The main of the desktop shell's tests: one QApplication for the whole test program when an X
// display can be opened (under xvfb-run in CI); without one the tests that need it skip.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <memory>

#include "graphs/scene_picture.h"
#include "gui/coravel_app.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The tests keep their settings (the recent-file list) away from the user's and from the
  // test programs that run beside them.
  const QString settings_dir =
      QDir::tempPath() + "/coravel_gui_test_settings_" + QString::number(getpid());
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir);
  std::unique_ptr<QApplication> application;
  if (getenv("DISPLAY") != nullptr && DisplayAvailable()) {
    PrepareApplication();
    QCoreApplication::setOrganizationName("Coravel test");
    application = std::make_unique<QApplication>(argc, argv);
  }
  const int status = RUN_ALL_TESTS();
  QDir(settings_dir).removeRecursively();
  return status;
}

// The main of the desktop shell's tests: one QApplication for the whole test program when an X
// display can be opened (under xvfb-run in CI); without one the tests that need it skip.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSettings>
#include <memory>
#include <string>

#include "graphs/scene_picture.h"
#include "gui/coravel_app.h"

namespace {

// Loads the libraries that Qt and the OpenGL driver load at run time and unload at exit (the
// platform plugin and its OpenGL integration, input-context and image-format plugins, Mesa's
// GLX library and its DRI driver) so that they stay mapped until the process ends: the leak
// check runs after the unloading, and memory that those libraries keep could otherwise not be
// traced to them (its frames lie in no module) nor be left to them by the suppressions.
void KeepRunTimeLibrariesLoaded() {
  const auto keep = [](const std::string& path) { dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE); };
  const QString plugins = QLibraryInfo::location(QLibraryInfo::PluginsPath);
  for (const char* folder :
       {"platforms", "xcbglintegrations", "platforminputcontexts", "imageformats"}) {
    const QDir dir(plugins + "/" + folder);
    for (const QString& file : dir.entryList({"*.so"}, QDir::Files)) {
      keep(dir.filePath(file).toStdString());
    }
  }
  void* glx = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
  char origin[4096] = {};
  if (glx != nullptr && dlinfo(glx, RTLD_DI_ORIGIN, origin) == 0) {
    keep(std::string(origin) + "/dri/swrast_dri.so");
  }
}

}  // namespace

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
    KeepRunTimeLibrariesLoaded();
    PrepareApplication();
    QCoreApplication::setOrganizationName("Coravel test");
    application = std::make_unique<QApplication>(argc, argv);
  }
  const int status = RUN_ALL_TESTS();
  QDir(settings_dir).removeRecursively();
  return status;
}

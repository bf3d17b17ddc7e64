// The interactive defaults of the shell's questions to the user.
#include "gui/shell_hooks.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QString>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/file_dialogs.h"
#include "gui/graph_settings_sheet.h"
#include "gui/grouping_dialogs.h"
#include "gui/run_options_sheet.h"

namespace {

// The window that has the keyboard; while the focus is on its way back to a window after a
// dialog (a new focus comes from the display a moment later), the program's main window.
QWidget* KeyboardWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && qobject_cast<QMainWindow*>(window) != nullptr) return window;
  }
  return nullptr;
}

// Runs a modal dialog, then gives the keyboard back to the window that had it: where no window
// manager does so, that window (the main window, under the set-up dialogs and the message boxes)
// would answer no key until it is clicked.
bool Modal(const std::function<bool()>& show) {
  const QPointer<QWidget> active = KeyboardWindow();
  const bool accepted = show();
  if (active != nullptr && active->isVisible()) active->activateWindow();
  return accepted;
}

// Shows the dialog modally; true when the user confirmed it with "OK". A dialog shown again
// (after a refusal of what was entered) comes back where it was: a window manager would place it
// lower by the height of its title bar each time.
template <class Dialog>
bool Confirmed(Dialog& dialog) {
  return Modal([&dialog] {
    const bool accepted = dialog.exec() == QDialog::Accepted;
    dialog.move(dialog.pos());
    return accepted;
  });
}

// A colour page in a dialog of its own with "OK" and "Cancel".
bool ColourDialog(CBkColorSetting& page) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(&page);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // The page belongs to the caller.
  layout->removeWidget(&page);
  page.setParent(nullptr);
  return accepted;
}

}  // namespace

ShellHooks InteractiveShellHooks() {
  return ShellHooks{
      [](const std::string& text) {
        Modal([&text] {
          QMessageBox::information(nullptr, "Coravel", QString::fromStdString(text));
          return true;
        });
      },
      Confirmed<DlgOpenSourceFiles>,
      Confirmed<DlgImportFiles>,
      Confirmed<CPreConfigPropertySheet>,
      Confirmed<CGraphSettingSheet>,
      [](CBkColorSetting& page) { return Modal([&page] { return ColourDialog(page); }); },
      Confirmed<DlgLinkageData>,
      Confirmed<DlgLinkageSetting>,
      [](const std::string& folder) {
        QString path;
        Modal([&] {
          path =
              QFileDialog::getSaveFileName(nullptr, "Save Picture", QString::fromStdString(folder),
                                           "BMP File(*.bmp);;All Files(*.*)");
          return true;
        });
        return path.toStdString();
      },
      [](const std::string& folder) {
        QString path;
        Modal([&] {
          path =
              QFileDialog::getSaveFileName(nullptr, "Save Report", QString::fromStdString(folder),
                                           "Report File(*.pre);;All Files(*.*)");
          return true;
        });
        return path.toStdString();
      },
      Confirmed<DlgExportData>,
      [](QPrinter& printer) {
        return Modal([&printer] { return QPageSetupDialog(&printer).exec() == QDialog::Accepted; });
      },
      [](QPrinter& printer) {
        return Modal([&printer] { return QPrintDialog(&printer).exec() == QDialog::Accepted; });
      },
      [](QPrinter& printer, const std::function<void(QPrinter*)>& paint) {
        Modal([&] {
          QPrintPreviewDialog preview(&printer);
          QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, paint);
          preview.exec();
          return true;
        });
      },
      [](const QUrl& url) { return QDesktopServices::openUrl(url); },
  };
}

ShellHooks& shell_hooks() {
  static ShellHooks hooks = InteractiveShellHooks();
  return hooks;
}

void ShowMessage(const std::string& text) {
  if (shell_hooks().message) shell_hooks().message(text);
}

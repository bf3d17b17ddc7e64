// The interactive defaults of the shell's questions to the user.
#include "gui/shell_hooks.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>

#include "gui/file_dialogs.h"
#include "gui/run_options_sheet.h"

ShellHooks& shell_hooks() {
  static ShellHooks hooks{
      [](const std::string& text) {
        QMessageBox::information(nullptr, "Coravel", QString::fromStdString(text));
      },
      [](DlgOpenSourceFiles& dialog) { return dialog.exec() == QDialog::Accepted; },
      [](DlgImportFiles& dialog) { return dialog.exec() == QDialog::Accepted; },
      [](CPreConfigPropertySheet& sheet) { return sheet.exec() == QDialog::Accepted; },
  };
  return hooks;
}

void ShowMessage(const std::string& text) {
  if (shell_hooks().message) shell_hooks().message(text);
}

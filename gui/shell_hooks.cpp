// The interactive defaults of the shell's questions to the user.
#include "gui/shell_hooks.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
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

ShellHooks& shell_hooks() {
  static ShellHooks hooks{
      [](const std::string& text) {
        QMessageBox::information(nullptr, "Coravel", QString::fromStdString(text));
      },
      [](DlgOpenSourceFiles& dialog) { return dialog.exec() == QDialog::Accepted; },
      [](DlgImportFiles& dialog) { return dialog.exec() == QDialog::Accepted; },
      [](CPreConfigPropertySheet& sheet) { return sheet.exec() == QDialog::Accepted; },
      [](CGraphSettingSheet& sheet) { return sheet.exec() == QDialog::Accepted; },
      ColourDialog,
      [](DlgLinkageData& dialog) { return dialog.exec() == QDialog::Accepted; },
      [](DlgLinkageSetting& dialog) { return dialog.exec() == QDialog::Accepted; },
      [](const std::string& folder) {
        return QFileDialog::getSaveFileName(nullptr, "Save Picture", QString::fromStdString(folder),
                                            "BMP File(*.bmp);;All Files(*.*)")
            .toStdString();
      },
      [](const std::string& folder) {
        return QFileDialog::getSaveFileName(nullptr, "Save Report", QString::fromStdString(folder),
                                            "Report File(*.pre);;All Files(*.*)")
            .toStdString();
      },
      [](DlgExportData& dialog) { return dialog.exec() == QDialog::Accepted; },
      [](QPrinter& printer) { return QPageSetupDialog(&printer).exec() == QDialog::Accepted; },
      [](QPrinter& printer) { return QPrintDialog(&printer).exec() == QDialog::Accepted; },
      [](QPrinter& printer, const std::function<void(QPrinter*)>& paint) {
        QPrintPreviewDialog preview(&printer);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, paint);
        preview.exec();
      },
      [](const QUrl& url) { return QDesktopServices::openUrl(url); },
  };
  return hooks;
}

void ShowMessage(const std::string& text) {
  if (shell_hooks().message) shell_hooks().message(text);
}

// The progress window.
#include "gui/progress_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {

const char* const kRunningTitle = "The program is running, please wait ......";
const char* const kWarningsTitle = "Coravel: warnings on the input files";

}  // namespace

DlgProgress::DlgProgress(QWidget* parent) : QDialog(parent) {
  setWindowTitle(kRunningTitle);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  m_status = new QLineEdit(this);
  m_status->setReadOnly(true);
  m_status->setEnabled(false);
  m_status->setMinimumWidth(420);
  m_progress = new QProgressBar(this);
  m_notes = new QPlainTextEdit(this);
  m_notes->setReadOnly(true);
  m_notes->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_notes->setVisible(false);
  m_close = new QPushButton("Close", this);
  m_close->setVisible(false);
  connect(m_close, &QPushButton::clicked, this, [this] { reject(); });
  layout->addWidget(m_status);
  layout->addWidget(m_progress);
  layout->addWidget(m_notes);
  layout->addWidget(m_close, 0, Qt::AlignRight);
  move(200, 200);
  Refresh();
}

void DlgProgress::OnRunStatus(int code, long long value, const std::string& text) {
  state_.OnRunStatus(code, value, text);
  Refresh();
}

void DlgProgress::ClearNotes() {
  state_.ClearNotes();
  Refresh();
}

void DlgProgress::ShowWarnings(const std::string& text, const std::vector<std::string>& warnings) {
  state_.ShowWarnings(text, warnings);
  Refresh();
}

void DlgProgress::reject() {
  state_.Close();
  QDialog::reject();
  Refresh();
}

void DlgProgress::Refresh() {
  const auto clamp = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  };
  const bool warnings = state_.holds_warnings();
  setWindowTitle(warnings ? kWarningsTitle : kRunningTitle);
  m_progress->setRange(0, std::max(0, clamp(state_.range())));
  m_progress->setValue(std::clamp(clamp(state_.position()), 0, m_progress->maximum()));
  m_progress->setVisible(!warnings);
  m_close->setVisible(warnings);
  m_status->setText(QString::fromStdString(state_.text()));
  QStringList notes;
  for (const std::string& note : state_.notes()) notes << QString::fromStdString(note);
  if (m_notes->toPlainText() != notes.join('\n')) m_notes->setPlainText(notes.join('\n'));
  m_notes->setVisible(!notes.isEmpty());
  setVisible(state_.visible());
}

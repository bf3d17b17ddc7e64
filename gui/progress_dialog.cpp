// The progress window.
#include "gui/progress_dialog.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

DlgProgress::DlgProgress(QWidget* parent) : QDialog(parent) {
  setWindowTitle("The program is running, please wait ......");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  m_status = new QLineEdit(this);
  m_status->setReadOnly(true);
  m_status->setEnabled(false);
  m_status->setMinimumWidth(420);
  m_progress = new QProgressBar(this);
  layout->addWidget(m_status);
  layout->addWidget(m_progress);
  move(200, 200);
  Refresh();
}

void DlgProgress::OnRunStatus(int code, long long value, const std::string& text) {
  state_.OnRunStatus(code, value, text);
  Refresh();
}

void DlgProgress::Refresh() {
  const auto clamp = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  };
  m_progress->setRange(0, std::max(0, clamp(state_.range())));
  m_progress->setValue(std::clamp(clamp(state_.position()), 0, m_progress->maximum()));
  m_status->setText(QString::fromStdString(state_.text()));
  setVisible(state_.visible());
}

// The progress window.
#include "gui/progress_dialog.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {

const char* const kRunningTitle = "The program is running, please wait ......";
const char* const kWarningsTitle = "Coravel: warnings on the input files";

// The status line is never narrower than this.
constexpr int kStatusWidth = 420;
// The room a line edit keeps between its frame and its text, on each side.
constexpr int kTextMargin = 2;

// The width of the line edit that shows its whole text: the text, the margins beside it and the
// frame the style draws around them.
int WidthShowingWhole(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  const int frame = edit.width() - contents.width();
  return edit.fontMetrics().horizontalAdvance(edit.text()) + 2 * kTextMargin + frame + 1;
}

}  // namespace

DlgProgress::DlgProgress(QWidget* parent) : QDialog(parent) {
  setWindowTitle(kRunningTitle);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  m_status = new QLineEdit(this);
  m_status->setReadOnly(true);
  m_status->setEnabled(false);
  m_status->setMinimumWidth(kStatusWidth);
  m_progress = new QProgressBar(this);
  m_notes = new QPlainTextEdit(this);
  m_notes->setReadOnly(true);
  // A warning names files and markers: a long one wraps rather than running off the right.
  m_notes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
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
  const QString text = QString::fromStdString(state_.text());
  if (m_status->text() != text) {
    m_status->setText(text);
    // The window grows to show the text whole, as far as the screen allows; a text wider still
    // shows its start.
    m_status->setCursorPosition(0);
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    const int widest = screen != nullptr ? screen->availableGeometry().width() * 4 / 5 : 1000;
    m_status->setMinimumWidth(
        std::max(kStatusWidth, std::min(WidthShowingWhole(*m_status), widest)));
  }
  QStringList notes;
  for (const std::string& note : state_.notes()) notes << QString::fromStdString(note);
  if (m_notes->toPlainText() != notes.join('\n')) m_notes->setPlainText(notes.join('\n'));
  m_notes->setVisible(!notes.isEmpty());
  setVisible(state_.visible());
}

// The run options sheet and its pages.
#include "gui/run_options_sheet.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <sstream>

#include "results/result_lines.h"
#include "gui/shell_hooks.h"

namespace {

// Builds a spin box on the page that is limited to low..high. QSpinBox clamps any value set
// outside that range, so Load shows a Gibbs size above 100000 as 100000.
QSpinBox* IntField(QWidget* page, int low, int high) {
  auto* box = new QSpinBox(page);
  box->setRange(low, high);
  return box;
}

// A plain line edit with no validator. Its text is only checked when the sheet's values are read,
// through ReadReal in Values.
QLineEdit* RealField(QWidget* page) { return new QLineEdit(page); }

// A number as the edits show it: the shortest text that reads back as the same double.
QString RealText(double value) {
  std::string text;
  // Tries precisions 6 to 17 and stops at the first text that ParseReal reads back as exactly the
  // same double. For example, 0.1 stops at "0.1" with 6 digits, while 1.0/3 needs more digits than
  // "0.333333". A value that never compares equal to itself, such as NaN, runs to the end and
  // keeps the 17-digit text.
  for (int digits = 6; digits <= 17; ++digits) {
    std::ostringstream shorter;
    shorter.precision(digits);
    shorter << value;
    text = shorter.str();
    double back = 0.0;
    if (ParseReal(text, back) && back == value) break;
  }
  return QString::fromStdString(text);
}

// Each line becomes its own label in a titled group box placed under the form, so the text breaks
// exactly where the list breaks.
void AddComments(QWidget* page, QVBoxLayout* layout, const QString& title,
                 const QStringList& lines) {
  auto* box = new QGroupBox(title, page);
  auto* box_layout = new QVBoxLayout(box);
  for (const QString& line : lines) box_layout->addWidget(new QLabel(line, box));
  layout->addWidget(box);
}

// Reads the edit as a number; false, with the message naming the field, when it holds none.
bool ReadReal(const QLineEdit* edit, const char* field, double& value, std::string& problem) {
  // Surrounding spaces are trimmed before parsing, and the message quotes the trimmed text. For
  // example, "abc" in Walk Speed gives a message naming "Walk Speed", which PageOfProblem maps to
  // page 1.
  const std::string text = edit->text().trimmed().toStdString();
  if (ParseReal(text, value)) return true;
  problem = std::string("The field \"") + field + "\" needs a number, not \"" + text + "\".";
  return false;
}

}  // namespace

PreDlgConGeneral::PreDlgConGeneral() {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // The box accepts negative sizes. Values still stores 0 whenever MCMC is unchecked, whatever the
  // box holds.
  m_nGibbsSize = IntField(this, -100000, 100000);
  m_bMCMC = new QCheckBox("MCMC", this);
  m_bPermutation = new QCheckBox("Permutation", this);
  m_bShowFValues = new QCheckBox("Show F Values", this);
  // This box is hidden but still loaded and read back, so show_f_values passes through the sheet
  // unchanged.
  m_bShowFValues->hide();
  m_nPermutationTimes = IntField(this, 0, 10000);
  m_bMapEpistasis = new QCheckBox("Map Epistasis", this);
  m_bScan2D = new QCheckBox("Do 2D Genome Scan", this);
  m_bHighOrder = new QCheckBox("High-order Epistasis", this);
  m_bSuperior = new QCheckBox("Superior Genotype Prediction", this);
  form->addRow(m_bMCMC);
  form->addRow("Gibbs Sample Size", m_nGibbsSize);
  form->addRow(m_bPermutation);
  form->addRow("Permutation Times", m_nPermutationTimes);
  form->addRow(m_bMapEpistasis);
  form->addRow(m_bScan2D);
  form->addRow(m_bHighOrder);
  form->addRow(m_bSuperior);
  layout->addLayout(form);
  AddComments(this, layout, "Comments",
              {"1. \"High-order epistasis\" option is for F2 only",
               "2. Use Permutation test to calculate critical F value",
               "3. Use Monte Carlo Markov Chain to estimate QTL effects",
               "4. Predict superior genotype based on QTL effects"});
  // These links keep each count, and the two epistasis sub-options, enabled only while their
  // switch is checked. They react only to changes of state, so OnInitDialog sets the starting
  // state.
  connect(m_bMCMC, &QCheckBox::toggled, m_nGibbsSize, &QWidget::setEnabled);
  connect(m_bPermutation, &QCheckBox::toggled, m_nPermutationTimes, &QWidget::setEnabled);
  connect(m_bMapEpistasis, &QCheckBox::toggled, m_bScan2D, &QWidget::setEnabled);
  connect(m_bMapEpistasis, &QCheckBox::toggled, m_bHighOrder, &QWidget::setEnabled);
}

// toggled fires only when a box changes, so a box loaded unchecked that was already unchecked
// would leave its edit enabled. This call is therefore needed after the boxes are loaded.
void PreDlgConGeneral::OnInitDialog() {
  m_nPermutationTimes->setEnabled(m_bPermutation->isChecked());
  m_nGibbsSize->setEnabled(m_bMCMC->isChecked());
  m_bScan2D->setEnabled(m_bMapEpistasis->isChecked());
  m_bHighOrder->setEnabled(m_bMapEpistasis->isChecked());
}

CPreConfigWondowPage::CPreConfigWondowPage() {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_dFiltrationWindow = RealField(this);
  m_dTestingWindow = RealField(this);
  m_dWalkSpeed = RealField(this);
  form->addRow("Filtration Window Size (cM)", m_dFiltrationWindow);
  form->addRow("Testing Window Size (cM)", m_dTestingWindow);
  form->addRow("Walk Speed (cM)", m_dWalkSpeed);
  layout->addLayout(form);
  AddComments(this, layout, "Comments",
              {"1. Define a window adjacent to the testing interval (one for",
               "each direction). Within the window, no marker will be", "selected as cofactor.",
               "2. The space between two adjacent test point in genome scan.",
               "3. Define a window to distinguish two adjacent test statistic",
               "peaks whether they are two QTLs or not."});
}

CPreConfigSLPage::CPreConfigSLPage() {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_dSLEffect = RealField(this);
  m_dSLCandidate = RealField(this);
  m_dSLPutative = RealField(this);
  form->addRow("QTL Effects", m_dSLEffect);
  form->addRow("Candidate Interval Selection", m_dSLCandidate);
  form->addRow("Putative QTL Detection", m_dSLPutative);
  layout->addLayout(form);
  AddComments(this, layout, "Comments",
              {"1. Experimental-wise significant level for", "candidate interval selection",
               "2. Experimental-wise significant level for", "putative QTL detection",
               "3. Significant level for QTL effects"});
}

CPreConfigPrecisionPage::CPreConfigPrecisionPage() {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_nPrecision = IntField(this, 0, 10000);
  m_bShowAllPeaks = new QCheckBox("Show All the Peaks", this);
  form->addRow("Output Precision", m_nPrecision);
  form->addRow(m_bShowAllPeaks);
  layout->addLayout(form);
  AddComments(
      this, layout, "Comment",
      {"Show all the peaks obtained by genome ", "scan procdure",
       "Specifie the maximum number of decimal ", " places to display value in the output"});
}

CPreConfigPropertySheet::CPreConfigPropertySheet(const QString& caption, int first_page) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  m_general = new PreDlgConGeneral;
  m_window = new CPreConfigWondowPage;
  m_levels = new CPreConfigSLPage;
  m_precision = new CPreConfigPrecisionPage;
  m_tabs->addTab(m_general, "General");
  m_tabs->addTab(m_window, "Genome Scan Configuration");
  m_tabs->addTab(m_levels, "Significance Level Configuration");
  m_tabs->addTab(m_precision, "Output Configuration");
  m_tabs->setCurrentIndex(first_page);
  layout->addWidget(m_tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // "OK" goes through TryAccept instead of accept, so a bad field keeps the sheet open. accept()
  // is overridden to the same effect.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { TryAccept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void CPreConfigPropertySheet::Load(const AnalysisSettings& settings) {
  // The loaded settings are kept as the base for Values, so any setting this sheet does not show
  // passes through unchanged.
  loaded_ = settings;
  m_general->m_nGibbsSize->setValue(settings.gibbs_size);
  // The switches are derived from their counts: a gibbs_size of 0 leaves MCMC unchecked, and
  // OnInitDialog then disables the size box.
  m_general->m_bMCMC->setChecked(settings.gibbs_size > 0);
  m_general->m_bPermutation->setChecked(settings.permutation_times > 0);
  m_general->m_bShowFValues->setChecked(settings.show_f_values);
  m_general->m_nPermutationTimes->setValue(settings.permutation_times);
  m_general->m_bMapEpistasis->setChecked(settings.epistasis);
  m_general->m_bScan2D->setChecked(settings.scan_2d);
  m_general->m_bHighOrder->setChecked(settings.high_order_epistasis);
  m_general->m_bSuperior->setChecked(settings.superior_prediction);
  // Called only after every check box is set, so each edit follows the final state of its switch.
  m_general->OnInitDialog();
  m_window->m_dFiltrationWindow->setText(RealText(settings.filtration_window));
  m_window->m_dTestingWindow->setText(RealText(settings.testing_window));
  m_window->m_dWalkSpeed->setText(RealText(settings.walk_speed));
  m_levels->m_dSLEffect->setText(RealText(settings.sl_effect));
  m_levels->m_dSLCandidate->setText(RealText(settings.sl_candidate));
  m_levels->m_dSLPutative->setText(RealText(settings.sl_putative));
  m_precision->m_nPrecision->setValue(settings.precision);
  m_precision->m_bShowAllPeaks->setChecked(settings.show_all_peaks);
}

// Substrings are tested in the order written and the first match wins, so a message that mentions
// both "permutations" and "window" gives page 0. A message naming none of these words also falls
// back to page 0.
int PageOfProblem(const std::string& problem) {
  const auto names = [&problem](const char* word) {
    return problem.find(word) != std::string::npos;
  };
  if (names("permutations") || names("Gibbs")) return 0;
  if (names("walk speed") || names("window") || names("Walk Speed") || names("Window")) return 1;
  if (names("significance level") || names("QTL Effects") || names("Candidate") ||
      names("Putative"))
    return 2;
  if (names("precision") || names("Precision")) return 3;
  return 0;
}

AnalysisSettings CPreConfigPropertySheet::Values(const AnalysisSettings& base, std::string& problem,
                                                 int& page) const {
  // Starting from a copy of base keeps every setting that no field edits.
  AnalysisSettings values = base;
  problem.clear();
  // The six text fields in tab order. Because they are read in this order, the first bad field is
  // the one reported, and any fields after it keep base's values.
  const struct {
    const QLineEdit* edit;
    const char* field;
    double* value;
  } reals[] = {
      {m_window->m_dFiltrationWindow, "Filtration Window Size", &values.filtration_window},
      {m_window->m_dTestingWindow, "Testing Window Size", &values.testing_window},
      {m_window->m_dWalkSpeed, "Walk Speed", &values.walk_speed},
      {m_levels->m_dSLEffect, "QTL Effects", &values.sl_effect},
      {m_levels->m_dSLCandidate, "Candidate Interval Selection", &values.sl_candidate},
      {m_levels->m_dSLPutative, "Putative QTL Detection", &values.sl_putative},
  };
  for (const auto& real : reals) {
    if (!ReadReal(real.edit, real.field, *real.value, problem)) {
      // The returned values are only partly filled at this point. A caller must check problem
      // before using them.
      page = PageOfProblem(problem);
      return values;
    }
  }
  values.gibbs_size = m_general->m_nGibbsSize->value();
  values.show_f_values = m_general->m_bShowFValues->isChecked();
  values.permutation_times = m_general->m_nPermutationTimes->value();
  values.epistasis = m_general->m_bMapEpistasis->isChecked();
  values.scan_2d = m_general->m_bScan2D->isChecked();
  values.high_order_epistasis = m_general->m_bHighOrder->isChecked();
  values.superior_prediction = m_general->m_bSuperior->isChecked();
  values.precision = m_precision->m_nPrecision->value();
  values.show_all_peaks = m_precision->m_bShowAllPeaks->isChecked();
  // An unchecked switch overrides its count: 500 permutations with "Permutation" unchecked are
  // stored as 0. This matches Load, which checks the box only for a count above 0, so loading and
  // reading back gives the same settings.
  if (!m_general->m_bPermutation->isChecked()) values.permutation_times = 0;
  if (!m_general->m_bMCMC->isChecked()) values.gibbs_size = 0;
  // The same checks as the command line's: a value a run cannot use is refused here.
  problem = values.Validate();
  // page is written only when there is a problem; otherwise it keeps the caller's value.
  if (!problem.empty()) page = PageOfProblem(problem);
  return values;
}

bool CPreConfigPropertySheet::TryAccept() {
  std::string problem;
  int page = 0;
  // The fields are checked against loaded_, so Load must run before "OK" for unshown settings to
  // carry over. Without Load, the base is a default-constructed AnalysisSettings.
  const AnalysisSettings values = Values(loaded_, problem, page);
  if (!problem.empty()) {
    // The sheet turns to the bad field's page before the message box opens, so the field is in
    // view once the box closes.
    m_tabs->setCurrentIndex(page);
    ShowMessage(problem);
    return false;
  }
  // accepted_ is written only on success, so after a refusal Accepted still returns the earlier
  // value.
  accepted_ = values;
  QDialog::accept();
  return true;
}

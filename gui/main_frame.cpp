// The main window and its run control.
#include "gui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "gui/child_frame.h"
#include "gui/document_commands.h"
#include "gui/graph_settings_sheet.h"
#include "gui/graph_view.h"
#include "gui/left_view.h"
#include "gui/picture_commands.h"
#include "gui/process_thread.h"
#include "gui/progress_dialog.h"
#include "gui/shell_hooks.h"
#include "numerics/error.h"

namespace {

// The recent-file list keeps at most four entries, stored under this QSettings key.
constexpr int kRecentFiles = 4;
const char* const kRecentKey = "Recent File List";

// The toolbar's printer: a paper tray with a sheet coming out of it.
QIcon PrintIcon() {
  // A theme icon is preferred; the drawn 16 x 16 pixmap is used only when the theme has none.
  const QIcon themed = QIcon::fromTheme("document-print");
  if (!themed.isNull()) return themed;
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(40, 40, 40));
  painter.setBrush(Qt::white);
  painter.drawRect(4, 1, 7, 6);    // the sheet waiting to be printed
  painter.setBrush(QColor(150, 150, 150));
  painter.drawRect(1, 6, 13, 6);   // the body
  painter.setBrush(Qt::white);
  painter.drawRect(4, 10, 7, 5);   // the printed sheet
  painter.setPen(QColor(0, 160, 0));
  painter.drawPoint(12, 8);        // the lamp
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

CMainFrame::CMainFrame() {
  setWindowTitle("Coravel");
  m_mdi = new QMdiArea(this);
  setCentralWidget(m_mdi);

  QStyle* style = QApplication::style();
  m_actNew = new QAction(style->standardIcon(QStyle::SP_FileIcon), "New(&N)", this);
  m_actNew->setShortcut(QKeySequence("Ctrl+N"));
  m_actOpen = new QAction(style->standardIcon(QStyle::SP_DialogOpenButton), "Open(&O)...", this);
  m_actOpen->setShortcut(QKeySequence("Ctrl+O"));
  m_actAbout = new QAction(style->standardIcon(QStyle::SP_MessageBoxInformation),
                           "About Coravel(&A)...", this);

  m_actGrouping = new QAction("Linkage Grouping(&L)...", this);

  m_printer = std::make_unique<QPrinter>();
  // One printer at 300 dpi is shared by Print, Print Preview and Print Setup, so a choice made in
  // the setup carries over to both.
  m_printer->setResolution(300);

  QMenu* project = menuBar()->addMenu("Project(&P)");
  project->addAction(m_actNew);
  project->addAction(m_actOpen);
  project->addAction(m_actGrouping);
  project->addAction("Close(&C)", this, [this] {
    if (QMdiSubWindow* window = m_mdi->currentSubWindow()) window->close();
  });
  // Must run before the toolbar and menus below: it creates m_actPrint, m_actConfig and the
  // view-angle actions that they add.
  AddProjectCommands(project);
  m_actPrintSetup = project->addAction("Print Setup(&R)...", this, [this] { OnFilePrintSetup(); });
  project->addSeparator();
  m_recentMenu = project->addMenu("Recent Files");
  project->addSeparator();
  project->addAction("Exit(&X)", this, &QWidget::close);

  m_wndToolBar = addToolBar("ToolBar");
  m_wndToolBar->addAction(m_actNew);
  m_wndToolBar->addAction(m_actOpen);
  m_wndToolBar->addSeparator();
  m_wndToolBar->addAction(m_actPrint);
  m_wndToolBar->addSeparator();
  m_wndToolBar->addAction(m_actAbout);

  m_wndSelectorBar = addToolBar("Selectors");
  m_wndSelectorBar->addWidget(new QLabel("Chromosome:", this));
  m_chromosomeBox = new QComboBox(this);
  m_chromosomeBox->setMinimumWidth(100);
  m_wndSelectorBar->addWidget(m_chromosomeBox);
  m_wndSelectorBar->addWidget(new QLabel("Trait:", this));
  m_traitBox = new QComboBox(this);
  m_traitBox->setMinimumWidth(110);
  m_wndSelectorBar->addWidget(m_traitBox);
  // The selectors stay disabled until SetTraitEntries or SetChromosomeEntries fills them.
  m_chromosomeBox->setEnabled(false);
  m_traitBox->setEnabled(false);
  // activated is emitted only for a user's choice, so setCurrentIndex in ShowSelectorsOf does not
  // trigger a redraw.
  connect(m_chromosomeBox, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { OnSelchangeChromosome(index); });
  connect(m_traitBox, QOverload<int>::of(&QComboBox::activated), this,
          [this](int index) { OnSelchangeTrait(index); });

  QMenu* view = menuBar()->addMenu("View(&V)");
  QAction* toolbar = m_wndToolBar->toggleViewAction();
  toolbar->setText("ToolBar(&T)");
  view->addAction(toolbar);
  QAction* status = view->addAction("Status Bar(&S)");
  status->setCheckable(true);
  status->setChecked(true);
  connect(status, &QAction::toggled, statusBar(), &QWidget::setVisible);

  QMenu* angles = menuBar()->addMenu("View Angle(&U)");
  for (QAction* action : m_actViewAngles) angles->addAction(action);
  QMenu* setting = menuBar()->addMenu("Setting(&S)");
  setting->addAction(m_actConfig);

  QMenu* windows = menuBar()->addMenu("Windows(&W)");
  windows->addAction("Cascade(&C)", m_mdi, &QMdiArea::cascadeSubWindows);
  windows->addAction("Tile Horizon(&T)", m_mdi, &QMdiArea::tileSubWindows);
  m_actArrange = windows->addAction("Arrange(&A)", this, [this] { ArrangeIcons(); });
  // On each activation, the selectors and the status-bar step follow the window; dynamic_cast
  // yields null for a window that is not a project.
  connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    // No active project window while one is still current: another window of the program (the
    // warnings, a dialog) has the focus, and the project stays the one the selectors serve.
    if (window == nullptr) window = m_mdi->currentSubWindow();
    ShowSelectorsOf(dynamic_cast<CChildFrame*>(window));
    ShowStepOf(dynamic_cast<CChildFrame*>(window));
  });

  QMenu* help = menuBar()->addMenu("Help(&H)");
  help->addAction("Contents(&C)", this, [this] { OnHelpContents(); });
  help->addAction(m_actAbout);

  statusBar()->showMessage("Ready");

  m_pProgressDlg = new DlgProgress(this);
  m_pProgressDlg->move(200, 200);
  m_pProgressDlg->hide();
  // The relay is shared with each run's thread object, and the status it carries reaches the
  // progress dialog through OnRunStatus.
  relay_ = std::make_shared<RunStatusRelay>(
      this, [this](int code, long long value, const std::string& text) {
        OnRunStatus(code, value, text);
      });
  // Runs last, once m_recentMenu exists, so the list stored by earlier sessions shows at once.
  FillRecentMenu();
}

CMainFrame::~CMainFrame() {
  // A run still under way ends before the window it reports to.
  run_.reset();
  // The project windows close while the frame they report their closing to is whole.
  for (QMdiSubWindow* window : m_mdi->subWindowList()) delete window;
}

CChildFrame* CMainFrame::NewProject(int kind) {
  // The counter is incremented before use, so projects are numbered from 1 and a number is never
  // reused after a window closes.
  auto* frame = new CChildFrame(*this, ++projects_made_, kind);
  m_mdi->addSubWindow(frame);
  frame->showMaximized();
  m_mdi->setActiveSubWindow(frame);
  // The keys work in the new project at once: the arrow keys choose "Project" in its tree.
  frame->m_tree->setFocus(Qt::OtherFocusReason);
  // However the project was made (menu, toolbar or keys, whatever has the focus), nothing is
  // asked before the user chooses "Project": the status bar says so.
  ShowStepOf(frame);
  return frame;
}

bool CMainFrame::RunsProject(const CChildFrame* frame) const {
  // run_frame_ becomes null once its window is gone, so a closed project never counts as the one
  // running.
  return frame != nullptr && RunActive() && run_frame_.data() == frame;
}

void CMainFrame::ShowStepOf(CChildFrame* frame) {
  statusBar()->showMessage(frame != nullptr ? frame->m_tree->StepHint() : QString("Ready"));
}

bool CMainFrame::event(QEvent* event) {
  // An empty tip arrives when the pointer leaves a menu or tool item, and it would blank the bar.
  // Instead the active project's step is shown again and the event is consumed.
  if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
    ShowStepOf(ActiveProject());
    return true;
  }
  return QMainWindow::event(event);
}

CChildFrame* CMainFrame::ActiveProject() const {
  return dynamic_cast<CChildFrame*>(m_mdi->currentSubWindow());
}

bool CMainFrame::SetTraitEntries(const std::vector<std::string>& entries) {
  // An empty list leaves the box as it was and returns false; otherwise the first entry is
  // selected and the box enabled.
  if (entries.empty()) return false;
  m_traitBox->clear();
  for (const std::string& entry : entries) m_traitBox->addItem(QString::fromStdString(entry));
  m_traitBox->setCurrentIndex(0);
  m_traitBox->setEnabled(true);
  return true;
}

bool CMainFrame::SetChromosomeEntries(const std::vector<std::string>& entries) {
  if (entries.empty()) return false;
  m_chromosomeBox->clear();
  for (const std::string& entry : entries) m_chromosomeBox->addItem(QString::fromStdString(entry));
  m_chromosomeBox->setCurrentIndex(0);
  m_chromosomeBox->setEnabled(true);
  return true;
}

void CMainFrame::OnSelchangeChromosome(int index) {
  CChildFrame* frame = ActiveProject();
  if (frame == nullptr) return;
  frame->m_doc.m_scene.m_nChrChoice = index;
  // Only Error is caught and shown; any other exception passes through.
  try {
    frame->m_doc.m_scene.Draw();
  } catch (const Error& error) {
    ShowMessage(error.what());
  }
}

void CMainFrame::OnSelchangeTrait(int index) {
  CChildFrame* frame = ActiveProject();
  // A combo box reports -1 when it has no current entry, so that index changes nothing.
  if (frame == nullptr || index < 0) return;
  ProjectDocument& document = frame->m_doc;
  CPlotScene& scene = document.m_scene;
  document.m_nTrait = index;
  scene.SetMarkerPos();
  scene.SetEffectTable();
  // Removing the graph items may change the selection and so the plot kind: keep it.
  const int kind = scene.m_nKind;
  frame->m_tree->InsertTraitItems();
  scene.m_nKind = kind;
  frame->m_tree->SelectPlotItem();
  try {
    scene.Draw();
  } catch (const Error& error) {
    ShowMessage(error.what());
  }
}

void CMainFrame::OnProjectWindowClosed() {
  // m_nChildFrames is kept elsewhere; the selectors are cleared and disabled only once no project
  // window remains.
  if (m_nChildFrames > 0) return;
  m_chromosomeBox->clear();
  m_traitBox->clear();
  m_chromosomeBox->setEnabled(false);
  m_traitBox->setEnabled(false);
}

void CMainFrame::ActivatePreviousProject(const CChildFrame* closing) {
  // Acts only when the closing window is the current one. It walks the activation history from the
  // most recent entry back and skips the closing window and hidden ones; with none left, nothing
  // is activated.
  if (m_mdi->currentSubWindow() != closing) return;
  // Activated before the closing window hides its panes: the focus would otherwise leave them
  // along the tab chain, where the project windows follow in the order they were made, and the
  // oldest project would come forward.
  const QList<QMdiSubWindow*> used = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto window = used.rbegin(); window != used.rend(); ++window) {
    if (*window == closing || (*window)->isHidden()) continue;
    m_mdi->setActiveSubWindow(*window);
    return;
  }
}

bool CMainFrame::FocusSelector(bool next) {
  // Tab tries the chromosome box first and Shift+Tab the trait box; false when neither takes tab
  // focus.
  QComboBox* const order[] = {next ? m_chromosomeBox : m_traitBox,
                              next ? m_traitBox : m_chromosomeBox};
  for (QComboBox* selector : order) {
    if (!TakesTabFocus(*selector)) continue;
    selector->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

bool CMainFrame::focusNextPrevChild(bool next) {
  const QWidget* focus = QApplication::focusWidget();
  if (focus == m_chromosomeBox || focus == m_traitBox) {
    // Tab moves from chromosome to trait and Shift+Tab from trait to chromosome. From either end
    // of the pair, the step goes to the project's own tab stops before falling back to Qt's chain.
    QComboBox* neighbour = next ? (focus == m_chromosomeBox ? m_traitBox : nullptr)
                                : (focus == m_traitBox ? m_chromosomeBox : nullptr);
    if (neighbour != nullptr && TakesTabFocus(*neighbour)) {
      neighbour->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
    if (CChildFrame* frame = ActiveProject(); frame != nullptr && frame->FocusTabStop(next)) {
      return true;
    }
  }
  return QMainWindow::focusNextPrevChild(next);
}

void CMainFrame::ShowSelectorsOf(CChildFrame* frame) {
  const ProjectDocument* document = frame != nullptr ? &frame->m_doc : nullptr;
  const std::vector<std::string> traits =
      document != nullptr ? document->TraitEntries() : std::vector<std::string>();
  // The boxes are cleared but keep their enabled state.
  if (traits.empty() || document->m_pData == nullptr) {
    // A project without a loaded result (or none) has nothing to choose from.
    m_traitBox->clear();
    m_chromosomeBox->clear();
    return;
  }
  SetTraitEntries(traits);
  SetChromosomeEntries(document->ChromosomeEntries());
  // Restores the project's own trait and chromosome, so switching windows shows each project's
  // earlier choices without a redraw.
  m_traitBox->setCurrentIndex(document->m_nTrait);
  m_chromosomeBox->setCurrentIndex(document->m_scene.m_nChrChoice);
}

void CMainFrame::ArrangeIcons() {
  // Left to right along the bottom of the area, a row further up when a row is full.
  const int area_width = m_mdi->viewport()->width();
  int x = 0;
  int row_bottom = m_mdi->viewport()->height();
  for (QMdiSubWindow* window : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    if (x > 0 && x + size.width() > area_width) {
      x = 0;
      row_bottom -= size.height();
    }
    window->move(x, row_bottom - size.height());
    x += size.width();
  }
}

// Calls the free function of the same name, so the chosen setup lands in the shared printer.
bool CMainFrame::OnFilePrintSetup() { return ::OnFilePrintSetup(*m_printer); }

std::string CMainFrame::HelpFile() {
  // The folder next to the executable is searched before the build-time CORAVEL_DOC_DIR, and in
  // each folder the HTML file before the PDF. The first readable file wins, and the result is
  // empty when none is found.
  const QString installed = QApplication::applicationDirPath() + "/../share/doc/coravel/";
  for (const QString& folder : {installed, QString(CORAVEL_DOC_DIR "/")}) {
    for (const char* name : {"coravel-help.html", "coravel.pdf"}) {
      const QFileInfo file(folder + name);
      if (file.isFile() && file.isReadable()) return file.canonicalFilePath().toStdString();
    }
  }
  return std::string();
}

std::string CMainFrame::OnHelpContents() {
  const std::string path = HelpFile();
  // The open_url hook may be unset; that, a missing file or a refused open all show the same
  // message and return an empty path.
  if (path.empty() || !shell_hooks().open_url ||
      !shell_hooks().open_url(QUrl::fromLocalFile(QString::fromStdString(path)))) {
    ShowMessage("Can not open the help file!");
    return std::string();
  }
  return path;
}

void CMainFrame::AddProjectCommands(QMenu* project) {
  // Each handler runs on whichever project is active when triggered, and does nothing when there
  // is none.
  const auto command = [this](const QString& caption, const QString& keys, auto handler) {
    auto* action = new QAction(caption, this);
    if (!keys.isEmpty()) action->setShortcut(QKeySequence(keys));
    connect(action, &QAction::triggered, this, [this, handler] {
      if (CChildFrame* frame = ActiveProject()) handler(*frame);
    });
    return action;
  };
  m_actPrint = command("Print(&P)...", "Ctrl+P",
                       [this](CChildFrame& frame) { OnFilePrint(*frame.m_view, *m_printer); });
  m_actPrint->setIcon(PrintIcon());
  m_actPrintPreview = command("Print Preview(&V)", "", [this](CChildFrame& frame) {
    OnFilePrintPreview(*frame.m_view, *m_printer);
  });
  m_actExportData = command("Export Source Data(&E)", "", [this](CChildFrame& frame) {
    const std::vector<std::string> written = OnExportSourceData(frame.m_doc);
    // The status line is written only when both a map file and a data file were reported.
    if (written.size() == 2) {
      statusBar()->showMessage(QString::fromStdString("Source data exported: map file \"" +
                                                      written[0] + "\", data file \"" + written[1] +
                                                      "\""));
    }
  });
  m_actSaveReport = command("Save Report(&R)", "Ctrl+R", [this](CChildFrame& frame) {
    const std::string path = OnSaveReport(frame.m_doc);
    if (!path.empty()) statusBar()->showMessage(QString::fromStdString("Report file: " + path));
  });
  m_actSavePicture = command("Save Picture(&S)", "Ctrl+S", [this](CChildFrame& frame) {
    const std::string path = OnSavePicture(frame.m_doc, *frame.m_view);
    if (!path.empty()) statusBar()->showMessage(QString::fromStdString("Picture file: " + path));
  });
  m_actQuickPicture = command("Quick SP(&Q)", "Ctrl+Q", [this](CChildFrame& frame) {
    const std::string path = OnQuickSavePicture(frame.m_doc, *frame.m_view);
    if (!path.empty()) statusBar()->showMessage(QString::fromStdString("Picture file: " + path));
  });
  m_actConfig = command("Config[&C]", "", [](CChildFrame& frame) {
    // Does nothing until the project's tree is ready.
    if (frame.m_doc.m_bTreeReady) OnConfig(frame.m_doc);
  });
  using ViewCommand = void (CCoravelView::*)();
  const std::pair<const char*, ViewCommand> angles[] = {
      {"View Front(&F)", &CCoravelView::OnViewFront},
      {"View Back(&B)", &CCoravelView::OnViewBack},
      {"View Left(&L)", &CCoravelView::OnViewLeft},
      {"View Right(&R)", &CCoravelView::OnViewRight},
      {"View Top(&T)", &CCoravelView::OnViewTop},
      {"View Down(&D)", &CCoravelView::OnViewDown}};
  for (const auto& [caption, handler] : angles) {
    m_actViewAngles.push_back(command(
        caption, "", [handler = handler](CChildFrame& frame) { (frame.m_view->*handler)(); }));
  }
  project->addAction(m_actExportData);
  project->addSeparator();
  project->addAction(m_actPrint);
  project->addAction(m_actPrintPreview);
  QMenu* edit = menuBar()->addMenu("Edit(&E)");
  edit->addAction(m_actSavePicture);
  edit->addAction(m_actQuickPicture);
  edit->addAction(m_actSaveReport);
}

void CMainFrame::OnRunStatus(int code, long long value, const std::string& text) {
  m_pProgressDlg->OnRunStatus(code, value, text);
}

void CMainFrame::ShowLoadWarnings(const std::vector<std::string>& warnings) {
  // With a run under way, the warnings are joined into one message box, one per line; otherwise
  // they go to the progress dialog's list.
  if (warnings.empty()) return;
  const std::string text = "The map and data files of the project were read with these warnings:";
  if (RunActive()) {
    std::string joined = text;
    for (const std::string& warning : warnings) joined += "\n" + warning;
    ShowMessage(joined);
    return;
  }
  m_pProgressDlg->ShowWarnings(text, warnings);
}

void CMainFrame::StartRun(CChildFrame* frame, const ProjectFiles& files,
                          const AnalysisSettings& settings) {
  // A second start while a run is active is ignored, not queued. run_frame_ ties the outcome to
  // the starting project even if another window becomes active meanwhile.
  if (RunActive()) return;
  run_frame_ = frame;
  // Each start sets one override cursor, and OnRunFinished restores it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_pProgressDlg->ClearNotes();
  run_ = std::make_unique<CProcessThread>(
      this, relay_, [this](const RunOutcome& outcome) { OnRunFinished(outcome); });
  run_->Start(files, settings, m_beforeRun);
  ShowStepOf(ActiveProject());
}

void CMainFrame::StartGrouping(CChildFrame* frame, const GroupingFiles& files,
                               const LinkageSettings& settings) {
  // The same rules hold as for StartRun: a start is ignored during a run, and the cursor set here
  // is restored when the run finishes.
  if (RunActive()) return;
  run_frame_ = frame;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_pProgressDlg->ClearNotes();
  run_ = std::make_unique<CProcessThread>(
      this, relay_, [this](const RunOutcome& outcome) { OnRunFinished(outcome); });
  run_->StartGrouping(files, settings, m_beforeRun);
  ShowStepOf(ActiveProject());
}

void CMainFrame::OnRunFinished(const RunOutcome& outcome) {
  if (run_) {
    // The thread is joined before its object is destroyed.
    run_->Join();
    run_.reset();
  }
  QApplication::restoreOverrideCursor();
  m_pProgressDlg->OnRunStatus(3, 0, std::string());
  // run_frame_ is cleared before dispatch, so the next run can be recorded even while the result
  // is loading.
  CChildFrame* frame = run_frame_.data();
  run_frame_.clear();
  if (frame == nullptr) {
    // The project window that started the run was closed: nothing to load it into.
    if (!outcome.succeeded) ShowMessage(outcome.error);
    ShowStepOf(ActiveProject());
    return;
  }
  // Any nonzero kind is a grouping project, and only a successful mapping run adds its result to
  // the recent list.
  if (frame->m_doc.m_nProjectKind != 0) {
    frame->m_tree->OnGroupingDone(outcome);
    if (outcome.succeeded) frame->showMaximized();
  } else {
    frame->m_tree->OnMappingDone(outcome);
    if (outcome.succeeded) {
      frame->showMaximized();
      AddRecentFile(frame->m_doc.m_strResultPath);
    }
  }
  ShowStepOf(ActiveProject());
}

std::vector<std::string> CMainFrame::RecentFiles() const {
  // A default-constructed QSettings uses the application's organization and name.
  QSettings settings;
  std::vector<std::string> files;
  for (const QString& file : settings.value(kRecentKey).toStringList()) {
    files.push_back(file.toStdString());
  }
  return files;
}

void CMainFrame::AddRecentFile(const std::string& path) {
  QSettings settings;
  // Moves the entry to the front and keeps four: [a, b, c, d] plus c gives [c, a, b, d], and then
  // e gives [e, c, a, b].
  QStringList files = settings.value(kRecentKey).toStringList();
  const QString entry = QString::fromStdString(path);
  files.removeAll(entry);
  files.prepend(entry);
  while (files.size() > kRecentFiles) files.removeLast();
  settings.setValue(kRecentKey, files);
  FillRecentMenu();
}

void CMainFrame::FillRecentMenu() {
  // The menu is rebuilt from the stored list and disabled when the list is empty.
  m_recentMenu->clear();
  const std::vector<std::string> files = RecentFiles();
  m_recentMenu->setEnabled(!files.empty());
  for (const std::string& file : files) {
    // The chosen path is captured by value, left in m_strRecentResult, and then passed on by
    // triggering the Open action.
    m_recentMenu->addAction(QString::fromStdString(file), this, [this, file] {
      m_strRecentResult = file;
      m_actOpen->trigger();
    });
  }
}

// The main window: the project windows in an MDI area, the toolbar, the selector bar with the
// chromosome and trait selectors, the status bar and the progress window. It starts the one run
// that may be under way at a time and hands the run's end to the project that started it.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/project_run.h"
#include "gui/process_thread.h"
#include "settings/analysis_settings.h"
#include "settings/linkage_settings.h"

class CChildFrame;
class CProcessThread;
class DlgProgress;
class QAction;
class QComboBox;
class QMdiArea;
class QMenu;
class QPrinter;
class QToolBar;
class RunStatusRelay;
struct RunOutcome;

class CMainFrame : public QMainWindow {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // A new project window with the next running number, shown maximised; kind 0 QTL mapping,
  // 1 linkage grouping.
  CChildFrame* NewProject(int kind = 0);
  // The project window that is active, or null.
  CChildFrame* ActiveProject() const;

  // The selectors: the chosen chromosome (0 "ALL") or trait of the active project is drawn.
  void OnSelchangeChromosome(int index);
  void OnSelchangeTrait(int index);
  // Fills a selector and enables it; false when there is no entry to fill it with.
  bool SetTraitEntries(const std::vector<std::string>& entries);
  bool SetChromosomeEntries(const std::vector<std::string>& entries);
  // A project window has closed; with none left the selectors are emptied and disabled.
  void OnProjectWindowClosed();
  // A project window is about to close: when it is the active one, the project window used
  // last before it becomes active (the most recently activated one that is still shown).
  void ActivatePreviousProject(const CChildFrame* closing);
  // Gives the focus to the selector that Tab (Shift+Tab when next is false) reaches first from
  // a project window: the chromosome selector (the trait selector); the other one when that one
  // cannot take it. False when neither can (no result is loaded).
  bool FocusSelector(bool next);
  // The selectors show the entries and the choice of the project window (empty for a project
  // without a loaded result, or without a project window).
  void ShowSelectorsOf(CChildFrame* frame);
  // "Windows > Arrange": the minimised project windows in a row along the bottom of the area.
  void ArrangeIcons();
  // "Print Setup": the page setup of the printer that "Print" and "Print Preview" use.
  bool OnFilePrintSetup();
  // Opens the program's help (HTML, else PDF) with the desktop's opener; returns the file
  // opened, or empty (with a message) when there is none.
  std::string OnHelpContents();
  // The help file: coravel-help.html or coravel.pdf in the installed documentation folder
  // (share/doc/coravel beside the program's bin folder) or in the source tree's docs folder;
  // empty when none exists.
  static std::string HelpFile();

  // A progress message of the run (0 position, 1 range, 2 status text).
  void OnRunStatus(int code, long long value, const std::string& text);
  // Whether a run is under way.
  bool RunActive() const { return run_ != nullptr; }
  // Whether the run under way is the project window's.
  bool RunsProject(const CChildFrame* frame) const;
  // The status bar shows the step of the project window (what to do next, or what it holds);
  // "Ready" without one.
  void ShowStepOf(CChildFrame* frame);
  // Shows the warnings on the files a project has read outside a run (a project reopened) in
  // the progress window, where they stay until closed; in a message box while a run has the
  // window.
  void ShowLoadWarnings(const std::vector<std::string>& warnings);
  // Starts the run of the project window's files on the worker thread.
  void StartRun(CChildFrame* frame, const ProjectFiles& files, const AnalysisSettings& settings);
  // Starts the grouping of the project window's marker data file on the worker thread.
  void StartGrouping(CChildFrame* frame, const GroupingFiles& files,
                     const LinkageSettings& settings);

  // The recent result files (at most 4, newest first) kept in the program's settings.
  std::vector<std::string> RecentFiles() const;
  void AddRecentFile(const std::string& path);

  QMdiArea* m_mdi = nullptr;
  QToolBar* m_wndToolBar = nullptr;
  QToolBar* m_wndSelectorBar = nullptr;
  QComboBox* m_chromosomeBox = nullptr;
  QComboBox* m_traitBox = nullptr;
  DlgProgress* m_pProgressDlg = nullptr;
  int m_nChildFrames = 0;
  QAction* m_actNew = nullptr;
  QAction* m_actOpen = nullptr;
  QAction* m_actAbout = nullptr;
  QAction* m_actGrouping = nullptr;
  // Commands of the active project window.
  QAction* m_actSavePicture = nullptr;
  QAction* m_actQuickPicture = nullptr;
  QAction* m_actPrint = nullptr;
  QAction* m_actPrintPreview = nullptr;
  QAction* m_actPrintSetup = nullptr;
  QAction* m_actSaveReport = nullptr;
  QAction* m_actExportData = nullptr;
  QAction* m_actArrange = nullptr;
  QAction* m_actConfig = nullptr;
  // "View Front" ... "View Down".
  std::vector<QAction*> m_actViewAngles;
  QMenu* m_recentMenu = nullptr;
  // Called on the worker thread before each run starts (a test holds a run there).
  std::function<void()> m_beforeRun;
  // A recent result chosen from the menu, for the "Import Files" dialog of the next project.
  std::string m_strRecentResult;
  // The printer of "Print", "Print Preview" and "Print Setup": the page set up stays.
  std::unique_ptr<QPrinter> m_printer;

 protected:
  // A menu item without a status tip leaves the active project's step in the status bar.
  bool event(QEvent* event) override;
  // Tab from the trait selector (Shift+Tab from the chromosome selector), and the focus that
  // leaves a selector going out of sight in the selector bar's overflow, go into the active
  // project window, the one the selectors serve. The focus chain holds the project windows in
  // the order they were made: the oldest would take the focus and come forward.
  bool focusNextPrevChild(bool next) override;

 private:
  // The end of the run: hides the progress window (unless it holds notes of the run, which stay
  // to be read) and hands the outcome to the project window that started the run, when it is
  // still open.
  void OnRunFinished(const RunOutcome& outcome);
  void FillRecentMenu();
  // The project-window commands of the menus.
  void AddProjectCommands(QMenu* project);

  int projects_made_ = 0;
  std::shared_ptr<RunStatusRelay> relay_;
  std::unique_ptr<CProcessThread> run_;
  QPointer<CChildFrame> run_frame_;
};

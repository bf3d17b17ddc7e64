// The project tree, the left pane of every project window, and the program's dispatcher:
// selecting an item sets the project up, starts a run, shows a file or the report, or draws a
// graph of the current trait; the end of a run loads the new result into the tree that
// started it.
#pragma once

#include <QTreeWidget>
#include <vector>

#include "platform/file_access.h"

class CChildFrame;
class CMainFrame;
class ProjectDocument;
struct RunOutcome;

// g_nOpenMode (platform/file_access.h): 0 when the next project set up is a new analysis ("New"),
// 1 when it opens an existing result ("Open", and after every finished run).

class CLeftView : public QTreeWidget {
 public:
  CLeftView(CChildFrame& frame, ProjectDocument& document, CMainFrame& main);

  // Builds the fixed items: "Project" and "Data", then "Run" for a new analysis or "Config",
  // "Graph" and "Report" for an opened result.
  void OnInitialUpdate();
  // The dispatcher, on every change of the selected item.
  void OnSelchanged(QTreeWidgetItem* item);
  // The end of a run started in this project: loads the new result and shows its graph items;
  // a failed run shows its error and leaves the previous result as it was.
  void OnMappingDone(const RunOutcome& outcome);
  // The end of a grouping run started in this project: "Report" with the grouped "Map File" and
  // "Data File" under it, the grouped map shown; a failed run shows its error.
  void OnGroupingDone(const RunOutcome& outcome);
  // Rebuilds the graph items of the document's current trait.
  void InsertTraitItems();
  // Selects the graph item of the scene's current plot kind (or "Map File" for a trait without
  // plot sections).
  void SelectPlotItem();

  // What the user does next in a project not yet set up: choose "Project" to pick its files.
  QString SetUpHint() const;
  // The project's step for the status bar: what to do next, or what the project holds.
  QString StepHint() const;

  // The caption of every item, in tree order (depth-first), for inspection.
  std::vector<QString> Captions() const;

  QTreeWidgetItem *m_hProject = nullptr, *m_hData = nullptr, *m_hConfig = nullptr,
                  *m_hGraph = nullptr, *m_hReport = nullptr, *m_hRun = nullptr;
  QTreeWidgetItem *m_hMI = nullptr, *m_hMII2D = nullptr, *m_hMII3D = nullptr, *m_hQTL = nullptr,
                  *m_hEpi2D = nullptr, *m_hEpi3D = nullptr, *m_hAllQtl = nullptr;
  QTreeWidgetItem *m_hMapFile = nullptr, *m_hDataFile = nullptr, *m_hMarkerFile = nullptr;
  std::vector<QTreeWidgetItem*> m_graphItems;
  // The open mode when the tree was built: the project's set-up follows it, whatever "New",
  // "Open" or the end of a run set the program-wide mode to since.
  int m_nOpenMode = 0;

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  QTreeWidgetItem* Insert(QTreeWidgetItem* parent, const QString& caption, int image);
  void Select(QTreeWidgetItem* item);
  // Clears the selection after the event at hand, so that the same item can be chosen again.
  void ClearSelectionLater();
  // Set-up of an opened result and of a new analysis; false when cancelled or failed.
  bool SetUpOpened();
  bool SetUpNew();
  bool SetUpGrouping();
  // "Run": the options sheet, then the run on the worker thread.
  void StartRun();
  // "Run" of a grouping project: the grouping options, then the grouping on the worker thread.
  void StartGroupingRun();
  // The trait and chromosome selectors, the scene's tables and the report file of the loaded
  // result; a failing step shows its message and asks the project window to close.
  void LoadDependentResults();
  // Rebuilds the graph items and selects the first graph to show.
  void SelectFirstGraph();
  // Draws the graph of a graph item; false when the item is none.
  bool DrawGraphItem(QTreeWidgetItem* item);
  // The plot status of the current trait (3, no plot sections, without a record).
  int CurrentStatus() const;
  bool CurrentHasEffects() const;

  CChildFrame& frame_;
  ProjectDocument& document_;
  CMainFrame& main_;
  // The tree is taking the focus (its first item may become current without being chosen).
  bool taking_focus_ = false;
};

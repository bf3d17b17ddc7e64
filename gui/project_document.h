// The document of one project window: the project's files, population and parsed result (the
// command line's document) with the graph scene that draws them, and the state of the project
// that its tree follows (set up, run finished, tree complete).
#pragma once

#include "results/coravel_doc.h"
#include "graphs/plot_scene.h"

class ProjectDocument : public CCoravelDoc {
 public:
  ProjectDocument() { m_scene.m_pDoc = this; }

  // The scene draws the graphs of this document's current trait.
  CPlotScene m_scene;
  // The project is set up: its files are chosen and its population is read.
  int m_bReady = 0;
  // A run has finished in this project; the next run reads the data files again first.
  int m_bRunDone = 0;
  // 0 QTL mapping, 1 linkage grouping.
  int m_nProjectKind = 0;
  // The marker data file that a linkage-grouping project groups (its map and data paths name
  // the grouped files it writes).
  std::string m_strMarkerPath;
  // The tree is complete; "Config" opens the graph settings only then.
  int m_bTreeReady = 0;
};

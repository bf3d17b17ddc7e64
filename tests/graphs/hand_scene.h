// A scene drawn by hand for the tests of the size search: what strikes a text is placed by the
// test itself, apart from the graphs' drawing code.
#pragma once

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkCoordinate.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>

#include <array>
#include <string>
#include <vector>

#include "graphs/picture_check.h"
#include "graphs/plot_scene.h"

inline std::string SizeText(PictureSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Draws by hand in the scene: the text "35.0" centred at the world origin and the lines given
// (world points, x up and y to the right in the front view), framed whole in the picture.
inline void DrawByHand(CPlotScene& scene, const std::vector<std::array<double, 6>>& lines) {
  scene.ClearScene();
  scene.m_pRenderer->SetBackground(1, 1, 1);
  scene.m_nBkColor = {255, 255, 255};
  auto text = vtkSmartPointer<vtkTextMapper>::New();
  text->SetInput("35.0");
  text->GetTextProperty()->SetFontSize(12);
  text->GetTextProperty()->SetColor(0, 0, 0);
  text->GetTextProperty()->SetJustificationToCentered();
  text->GetTextProperty()->SetVerticalJustificationToCentered();
  auto label = vtkSmartPointer<vtkActor2D>::New();
  label->SetMapper(text);
  label->GetPositionCoordinate()->SetCoordinateSystemToWorld();
  label->GetPositionCoordinate()->SetValue(0, 0, 0);
  scene.m_pRenderer->AddActor2D(label);
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  for (const std::array<double, 6>& line : lines) {
    const vtkIdType ends[2] = {points->InsertNextPoint(line[0], line[1], line[2]),
                               points->InsertNextPoint(line[3], line[4], line[5])};
    cells->InsertNextCell(2, ends);
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetLines(cells);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(poly);
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(0, 0, 0);
  scene.m_pRenderer->AddActor(actor);
  scene.ViewFront();
  scene.FitView();
}

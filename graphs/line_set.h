// A set of straight line segments in world coordinates, as the graphs draw their axes,
// ticks, leaders and profiles: points and two-point lines, turned into VTK poly data.
#pragma once

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <vector>

#include "graphs/plot_scene.h"

class LineSet {
 public:
  // Appends a point and returns its index.
  int AddPoint(const ScenePoint& p) {
    points_.push_back(p);
    return static_cast<int>(points_.size()) - 1;
  }
  void AddLine(int a, int b) { lines_.push_back({a, b}); }
  // A line between two new points.
  void AddSegment(const ScenePoint& a, const ScenePoint& b) {
    const int first = AddPoint(a);
    AddLine(first, AddPoint(b));
  }

  const std::vector<ScenePoint>& Points() const { return points_; }
  std::size_t LineCount() const { return lines_.size(); }

  vtkSmartPointer<vtkPolyData> PolyData() const {
    auto points = vtkSmartPointer<vtkPoints>::New();
    points->SetNumberOfPoints(static_cast<vtkIdType>(points_.size()));
    for (std::size_t k = 0; k < points_.size(); ++k) {
      points->SetPoint(static_cast<vtkIdType>(k), points_[k].data());
    }
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    for (const std::array<int, 2>& line : lines_) {
      const vtkIdType ids[2] = {line[0], line[1]};
      cells->InsertNextCell(2, ids);
    }
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    poly->SetLines(cells);
    return poly;
  }

 private:
  std::vector<ScenePoint> points_;
  std::vector<std::array<int, 2>> lines_;
};

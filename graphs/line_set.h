// A set of straight line segments in world coordinates, as the graphs draw their axes,
// ticks, leaders, links and profiles: points, two-point lines and polylines, turned into VTK
// poly data; dashed lines are laid out as separate dashes.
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
  // A polyline through the given points in order (one cell).
  void AddPolyline(const std::vector<int>& ids) { polylines_.push_back(ids); }
  // A line between two new points.
  void AddSegment(const ScenePoint& a, const ScenePoint& b) {
    const int first = AddPoint(a);
    AddLine(first, AddPoint(b));
  }

  const std::vector<ScenePoint>& Points() const { return points_; }
  std::size_t LineCount() const { return lines_.size() + polylines_.size(); }

  // The line from a to b dashed by a 16-bit stipple pattern, read from its highest bit, laid
  // over the line repeats times: every run of set bits becomes one segment. A pattern of 0 or
  // 0xFFFF gives the whole line. The OpenGL back end ignores line stipple, so dashed lines are
  // drawn as their dashes.
  void AddStippled(const ScenePoint& a, const ScenePoint& b, int pattern, int repeats) {
    pattern &= 0xFFFF;
    if (pattern == 0 || pattern == 0xFFFF || repeats < 1) {
      AddSegment(a, b);
      return;
    }
    const int bits = 16 * repeats;
    const auto at = [&](int bit) -> ScenePoint {
      const double t = static_cast<double>(bit) / bits;
      return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
    };
    const auto on = [pattern](int bit) { return (pattern >> (15 - bit % 16) & 1) != 0; };
    for (int bit = 0; bit < bits;) {
      if (!on(bit)) {
        ++bit;
        continue;
      }
      int end = bit;
      while (end < bits && on(end)) ++end;
      AddSegment(at(bit), at(end));
      bit = end;
    }
  }
  // The legs of a polyline through points, each dashed as AddStippled.
  void AddStippledPath(const std::vector<ScenePoint>& points, int pattern, int repeats) {
    for (std::size_t leg = 0; leg + 1 < points.size(); ++leg) {
      AddStippled(points[leg], points[leg + 1], pattern, repeats);
    }
  }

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
    for (const std::vector<int>& line : polylines_) {
      cells->InsertNextCell(static_cast<vtkIdType>(line.size()));
      for (int id : line) cells->InsertCellPoint(id);
    }
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    poly->SetLines(cells);
    return poly;
  }

 private:
  std::vector<ScenePoint> points_;
  std::vector<std::array<int, 2>> lines_;
  std::vector<std::vector<int>> polylines_;
};

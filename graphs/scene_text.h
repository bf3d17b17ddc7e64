// The number formats of the graph labels.
#pragma once

#include <cstdio>
#include <string>

// A value with one decimal ("%.1f"): F ticks, critical values, lengths, positions.
inline std::string FormatOne(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// A value in whole units ("%.0f"): positions on the epistasis map axes.
inline std::string FormatWhole(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

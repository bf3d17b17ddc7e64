// Whether a result was drawn on the map of the loaded population. The graphs lay the result's
// interval numbers on the map they are given, so a result read with the map of another run
// would be drawn with that map's marker names and lengths; the names in the result's effect
// tables and the intervals of its scans tell the two maps apart.
#pragma once

#include <string>
#include <vector>

#include "results/effect_reader.h"
#include "results/plot_data.h"

class data;

// Throws an Error when the result (its effect tables and plot records, read from result_path)
// was not drawn on the map of population (read from map_path): it names the first marker or
// interval of an effect table that the map does not hold, with its line; a result whose tables
// name no locus, or whose names all fit, is compared by the intervals its scans cover: the
// number of chromosomes and of scanned intervals on each (of markers, for the marker scan of a
// multiway cross), and every interval of its QTL scan.
void CheckResultOnMap(const CEffectReader& effects, const std::vector<CPlotData>& plots,
                      const data& population, const std::string& result_path,
                      const std::string& map_path);

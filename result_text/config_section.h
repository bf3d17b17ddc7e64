// The configuration section that closes every result file: what the run mapped, its
// permutation and Gibbs counts, its significance levels and its scan windows.
#pragma once

#include <ostream>

#include "settings/analysis_settings.h"

// Writes the section for the given settings: labels in cells of 50 characters, values in cells
// of 10, numbers with the given decimals. The stream is left in fixed notation with left
// alignment. `with_triplets` adds the triplet-detection sentence of the triplet models.
void WriteConfigSection(std::ostream& os, const AnalysisSettings& settings, int precision,
                        bool with_triplets);

// One interval-mapping run from a loaded population to the result file: the run control that
// the command line uses and the desktop shell's worker will call.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "settings/analysis_settings.h"

class data;
class MCIM;

// Builds the model of a run for the population with the run's settings; null when no model
// fits.
using ModelBuilder =
    std::function<std::unique_ptr<MCIM>(data& pop, const AnalysisSettings& settings)>;

// Runs the mapping analysis of the population (by SNP mapping when the data file marks its
// markers as SNP markers) with a copy of settings taken at the start (so
// that later changes of the caller's value do not reach the run) and writes the result file
// at result_path: the model the factory picks, its run, its result writer and
// the closing "Time used: " line. Refuses unusable settings before anything else and checks
// that the result path can be written and that the population can be mapped (CheckMappable)
// before the analysis starts. The result replaces an
// existing file only when it is completely written; an error leaves that file untouched and
// raises Error. The population stays the caller's. Sends the completion code
// (RUNSTATUS_MAPPING_DONE) at the end, also after an error. Returns the whole seconds used.
long long RunMapping(data& pop, const std::string& result_path, const AnalysisSettings& settings);
// The same with the model built by build_model instead of the factory of the data's route.
long long RunMapping(data& pop, const std::string& result_path, const AnalysisSettings& settings,
                     const ModelBuilder& build_model);

// Removes every trait whose values are all equal, naming each on report as "trait <name> has no
// variation; skipped": such a trait gives every test an F of 0 and has no QTL to map. A trait
// group is removed when one of its traits has no variation on the group's records (or no record
// has a value of each of its traits), named as "trait group <names> skipped: " and the reason.
// Raises Error when no trait is left.
void SkipTraitsWithoutVariation(data& pop, std::ostream& report);

// Names on report every trait (every member of a trait group) whose values vary so little that
// the result tables, written with `precision` decimals, would show its effects as zeros: an
// effect of the size of the trait's standard deviation needs two significant digits. The note
// gives the precision that shows them; the estimates themselves do not depend on the units.
void NoteTraitsBelowPrecision(const data& pop, int precision, std::ostream& report);

// Elapsed whole seconds as hours, minutes and seconds joined by ":", without leading zeros
// (3725 gives "1:2:5").
std::string TimeUsedText(long long seconds);

// The message for a population that no model class fits under the given settings.
std::string NoModelMessage(const data& pop, const AnalysisSettings& settings);

// The message for a population that no SNP model class fits under the given settings.
std::string NoSnpModelMessage(const data& pop, const AnalysisSettings& settings);

// The message of a run that ran out of memory in the stage (a verb phrase such as "scanning
// the genome"): the stage and the sizes and settings that decide the memory of a run.
std::string OutOfMemoryMessage(const std::string& stage, const data& pop,
                               const AnalysisSettings& settings);

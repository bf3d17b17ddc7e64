// The run control of the interval-mapping route.
#include "app/mapping_run.h"

#include <cmath>
#include <ctime>
#include <iomanip>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>

#include "app/result_file.h"
#include "factory/model_factory.h"
#include "factory/snp_factory.h"
#include "mcim/mcim.h"
#include "numerics/error.h"
#include "numerics/matrix.h"
#include "platform/large_buffer.h"
#include "platform/run_status.h"
#include "population/data.h"
#include "population/input_checks.h"
#include "snp/mk_slct.h"

namespace {

// Sends the completion code when the run ends, whether it finished or failed.
class CompletionNotice {
 public:
  CompletionNotice() = default;
  CompletionNotice(const CompletionNotice&) = delete;
  CompletionNotice& operator=(const CompletionNotice&) = delete;
  ~CompletionNotice() {
    try {
      SendRunStatus(RUNSTATUS_MAPPING_DONE, 0);
    } catch (...) {
      // A receiver that fails on the completion code must not hide the run's own outcome.
    }
  }
};

const char* OnOff(bool value) { return value ? "on" : "off"; }

// The population name of a population code.
std::string PopulationName(int code) {
  static const char* const kNames[] = {"DH", "RI",    "BC1",   "BC2",   "BxFy",
                                       "F2", "IF2RI", "RIBC1", "RIBC2", "RIX"};
  if (code >= 0 && code < static_cast<int>(std::size(kNames))) return kNames[code];
  return "code " + std::to_string(code);
}

// The model of the interval-mapping route.
std::unique_ptr<MCIM> CreateRouteModel(data& pop, const AnalysisSettings& settings) {
  if (settings.interval_mapping) return create_model(&pop, settings);
  throw Error("Invalid detection method!");
}

// Whether the run takes the SNP route: the data file marks its markers as SNP markers.
bool SnpRoute(const AnalysisSettings& settings) {
  return !settings.interval_mapping && settings.snp_mapping;
}

// Runs one stage of the run; a stage that runs out of memory ends the run with a message
// that names it and the sizes that decide its memory.
template <class Stage>
void InStage(const char* stage, const data& pop, const AnalysisSettings& settings, Stage step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    throw Error(OutOfMemoryMessage(stage, pop, settings));
  }
}

}  // namespace

std::string OutOfMemoryMessage(const std::string& stage, const data& pop,
                               const AnalysisSettings& settings) {
  const double walk = settings.walk_speed;
  const double positions = walk > 0 ? pop.MapLength() / walk + pop.TotalMkNum() : 0.0;
  std::ostringstream text;
  text << "Out of memory while " << stage << ": " << pop.TraitNum() << " trait(s), "
       << pop.TotalMkNum() << " markers on " << pop.ChrNum() << " chromosome(s), "
       << pop.IndLabelAll().size() << " trait records, " << pop.EnvNum()
       << " environment(s), about " << static_cast<long long>(positions)
       << " test positions at a walk speed of " << walk << " cM, " << settings.permutation_times
       << " permutations. Fewer test positions (a larger --walk-speed) or permutations need "
          "less memory.";
  return text.str();
}

std::string TimeUsedText(long long seconds) {
  std::ostringstream text;
  text << seconds / 3600 << ":" << (seconds % 3600) / 60 << ":" << seconds % 60;
  return text.str();
}

std::string NoModelMessage(const data& pop, const AnalysisSettings& settings) {
  std::ostringstream text;
  text << "No model for this population and these settings: " << PopulationName(pop.PopType())
       << " population of " << pop.ParentNum() << " parents, " << pop.EnvNum()
       << (pop.EnvNum() == 1 ? " environment" : " environments");
  if (pop.IsMultiTrait()) text << ", trait groups";
  if (pop.IsHeterosisQTL()) text << ", heterosis QTL";
  text << "; epistasis " << OnOff(settings.epistasis) << ", high-order epistasis "
       << OnOff(settings.high_order_epistasis) << ", 2D scan " << OnOff(settings.scan_2d);
  if (settings.triplet) text << ", triplets";
  const ModelChoice choice = choose_model(pop, settings);
  if (choice.model.empty()) {
    text << ". No model class covers this population.";
  } else {
    text << ". The model " << choice.model << " with the selector " << choice.selector
         << " is not part of this program yet.";
  }
  return text.str();
}

std::string NoSnpModelMessage(const data& pop, const AnalysisSettings& settings) {
  std::ostringstream text;
  text << "No SNP model for this population and these settings: " << PopulationName(pop.PopType())
       << " population, " << pop.EnvNum() << (pop.EnvNum() == 1 ? " environment" : " environments")
       << "; epistasis " << OnOff(settings.epistasis) << ", high-order epistasis "
       << OnOff(settings.high_order_epistasis);
  if (settings.triplet) text << ", triplets";
  const std::string model = choose_snp_model(population_facts(pop), settings);
  if (model.empty()) {
    text << ". No SNP model class covers this population.";
  } else {
    text << ". The SNP model " << model << " is not part of this program yet.";
  }
  return text.str();
}

namespace {

// Whether the values hold at least two different ones.
bool Varies(const std::vector<double>& values) {
  for (double value : values) {
    if (value != values.front()) return true;
  }
  return false;
}

// The note on a trait that has nothing to map; empty when it varies.
std::string NothingToMap(const data& pop, int t) {
  if (pop.TraitVaries(t)) return {};
  std::vector<double> values;
  pop.TraitVal(t, values);
  return "trait " + pop.TraitName(t) +
         (values.empty() ? " has only missing values; skipped" : " has no variation; skipped");
}

// The same for a trait group, which is mapped on the records where every trait of it has a
// value: a trait without variation on them leaves the joint model of the group singular.
std::string GroupNothingToMap(const data& pop, int grp) {
  matrix members;
  pop.TraitGrpVal(grp, members);
  const std::string skipped = "trait group " + pop.TraitName(grp) + " skipped: ";
  if (members.empty() || members.front().empty()) {
    return skipped + "no record has a value of each of its traits";
  }
  const std::vector<std::string> names = pop.TraitMemberNames(grp);
  for (std::size_t m = 0; m < members.size(); ++m) {
    if (Varies(members[m])) continue;
    return skipped + "its trait " + (m < names.size() ? names[m] : std::to_string(m + 1)) +
           " has no variation on the group's records";
  }
  return {};
}

}  // namespace

void SkipTraitsWithoutVariation(data& pop, std::ostream& report) {
  for (int t = 0; t < pop.TraitNum();) {
    const std::string note = pop.IsMultiTrait() ? GroupNothingToMap(pop, t) : NothingToMap(pop, t);
    if (note.empty()) {
      ++t;
      continue;
    }
    report << note << std::endl;
    pop.DropTrait(t);
  }
  if (pop.TraitNum() == 0) throw Error("No trait of the data file varies: nothing to map!");
}

namespace {

// The standard deviation of the values (n - 1 in the denominator), about their mean.
double StandardDeviation(const std::vector<double>& values) {
  if (values.size() < 2) return 0.0;
  double mean = 0.0;
  for (double value : values) mean += value;
  mean /= double(values.size());
  double squares = 0.0;
  for (double value : values) squares += (value - mean) * (value - mean);
  return std::sqrt(squares / double(values.size() - 1));
}

}  // namespace

void NoteTraitsBelowPrecision(const data& pop, int precision, std::ostream& report) {
  constexpr int kLargestPrecision = 15;
  for (int trait = 0; trait < pop.TraitNum(); ++trait) {
    matrix members;
    if (pop.IsMultiTrait()) pop.TraitGrpVal(trait, members);
    if (members.empty()) {
      members.emplace_back();
      pop.TraitVal(trait, members.back());
    }
    const std::vector<std::string> member_names = pop.TraitMemberNames(trait);
    for (std::size_t m = 0; m < members.size(); ++m) {
      const double spread = StandardDeviation(members[m]);
      if (!(spread > 0.0)) continue;
      // Decimals that give a value of the size of the spread two significant digits.
      const int needed = int(std::ceil(-std::log10(spread))) + 1;
      if (needed <= precision) continue;
      const std::string name =
          input_checks::Excerpt(m < member_names.size() ? member_names[m] : pop.TraitName(trait));
      std::ostringstream note;
      note << "Note: the values of trait \"" << name << "\" vary by about " << std::setprecision(2)
           << spread << " (standard deviation): with " << precision
           << " decimals the result tables show its effects as zeros or with few digits";
      if (needed <= kLargestPrecision) {
        note << "; an output precision of " << needed << " decimals (--precision " << needed
             << ") shows them.";
      } else {
        note << ", even at the largest output precision of " << kLargestPrecision
             << " decimals: multiply the trait by a power of ten.";
      }
      report << note.str() << std::endl;
    }
  }
}

namespace {

// Returns the blocks of the scans' working sets and the kept permutation orders when a run
// ends: a program that runs one analysis after another (the desktop) holds nothing of a
// finished run.
struct ScanMemoryRelease {
  ScanMemoryRelease() = default;
  ScanMemoryRelease(const ScanMemoryRelease&) = delete;
  ScanMemoryRelease& operator=(const ScanMemoryRelease&) = delete;
  ~ScanMemoryRelease() {
    LargeBuffer::ReleaseFreeBlocks();
    MatFunc::ForgetDrawnOrders();
  }
};

// The run of one model from the settings check to the committed result file; Build returns
// the model (null when no model fits) and NoModel the message for that case.
template <class Build, class NoModel>
long long RunModel(data& pop, const std::string& result_path, const AnalysisSettings& settings,
                   const Build& build_model, const NoModel& no_model) {
  const CompletionNotice completion;
  // Declared before the model, so it runs after the model and its scans have let go of their
  // blocks, on success and on failure.
  const ScanMemoryRelease release;
  const std::time_t start = std::time(nullptr);
  const AnalysisSettings run_settings = settings;
  const std::string problem = run_settings.Validate();
  if (!problem.empty()) throw Error(problem);

  pop.CheckMappable();

  ResultFile file(result_path);
  decltype(build_model(pop, run_settings)) model;
  InStage("setting up the model", pop, run_settings,
          [&] { model = build_model(pop, run_settings); });
  if (model == nullptr) throw Error(no_model(pop, run_settings));
  InStage("scanning the genome and selecting QTL", pop, run_settings,
          [&] { model->Run(run_settings.permutation_times); });
  InStage("writing the result", pop, run_settings,
          [&] { model->OutputResult(file.stream(), run_settings.precision, 15, true, true); });

  const long long elapsed = static_cast<long long>(std::time(nullptr) - start);
  file.stream() << std::endl << "Time used: " << TimeUsedText(elapsed) << std::endl;
  file.Commit();
  model.reset();
  return elapsed;
}

}  // namespace

long long RunMapping(data& pop, const std::string& result_path, const AnalysisSettings& settings,
                     const ModelBuilder& build_model) {
  return RunModel(pop, result_path, settings, build_model, NoModelMessage);
}

long long RunMapping(data& pop, const std::string& result_path, const AnalysisSettings& settings) {
  if (SnpRoute(settings)) {
    return RunModel(
        pop, result_path, settings,
        [](data& snp_pop, const AnalysisSettings& run_settings) {
          return create_snp_model(&snp_pop, run_settings);
        },
        NoSnpModelMessage);
  }
  return RunMapping(pop, result_path, settings, CreateRouteModel);
}

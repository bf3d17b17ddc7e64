// Construction, the run driver, the data import and the background designs of the SNP
// mapping root.
#include "snp/mk_slct.h"

#include <cassert>
#include <iostream>

#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/hend3.h"
#include "numerics/hend3_permu.h"
#include "numerics/mixed_model.h"
#include "population/data.h"
#include "scan/base_design.h"

const char* const mk_slct::kTooFewPermutations =
    "Too few permutations for the significance level of putative QTL! mk_slct::CalcuCriticalF";

mk_slct::mk_slct(const data* pop, const AnalysisSettings& settings)
    : _data(pop), _settings(settings) {}

mk_slct::mk_slct() = default;

mk_slct::~mk_slct() = default;

void mk_slct::StageText(const char* text) { std::cout << text << "\n\n" << std::flush; }

// The count passed in replaces the copied settings' own before Validate, so the permutation check
// runs against this run's count; a bad value throws before any data is read.
void mk_slct::Run(int permutations) {
  _settings.permutation_times = permutations;
  const std::string problem = _settings.Validate();
  if (!problem.empty()) throw Error(problem);
  ImportData(permutations);
  GenomeScan();
  StageText("Now perform genetic effect estimation ......");
  EstimateEffect(_settings.precision);
  // Both texts are emptied before the optional stages, so a stage switched off leaves its text
  // empty rather than keeping that of an earlier run.
  for (TraitRecord& record : _records) {
    record.texts.superior_text.clear();
    record.texts.ind_text.clear();
  }
  if (_settings.superior_prediction) {
    StageText("Predicting superior genotypes by QTL efffects!");
    PredictSuperior();
  }
  if (_settings.individual_genotype) {
    StageText("Estimating individual genotypes by QTL effects!");
    EstimateIndGeno();
  }
  StageText("Computation complete, have fun!");
}

// Counts, values and design blocks of every trait over its records with a value. The lists of
// an earlier run are cleared, so a second run starts from the same state as the first.
void mk_slct::ImportData(int permutations) {
  _trait_num = _data->TraitNum();
  _rep_num = _data->RepNum();
  _env_num = _data->EnvNum();
  _walk_mode = _data->HasLongIntvl();
  _permu_num = permutations;
  _intervals.clear();
  _interval_num = 0;
  // Every trait gets a fresh empty record, which drops the results of any earlier run.
  _records.assign(_trait_num, TraitRecord());

  // Fills each trait's values, design blocks and observation count; the replication block only
  // when RepBlocks() holds, the environment block only with several environments.
  AllTraitBaseDesigns(*_data, RepBlocks(), _env_num > 1, _y, _x_pop, _x_rep, _x_env, _obs_num);
  if (_env_num > 1) ImportEnvDesigns();
}

const TraitRecord& mk_slct::Record(int trait) const {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  return _records[trait];
}

bool mk_slct::RepBlocks() const { return _settings.rep_as_block && _rep_num > 1; }

std::unique_ptr<Hend3_ST> mk_slct::CreateHend3(int trait, int permutations) const {
  assert(trait >= 0 && trait < _trait_num);
  // Absent blocks are passed as null pointers, so the object gets only the population block and
  // the blocks in use.
  return NewBaseHend3(_y[trait], _x_pop[trait], RepBlocks() ? &_x_rep[trait] : nullptr,
                      _env_num > 1 ? &_x_env[trait] : nullptr, permutations);
}

namespace {

// A test object over a subset of the observations that owns the shortened values and blocks
// its design refers to.
template <class Base>
class OwningHend3 : public Base {
 public:
  // Arguments are passed through to the base, such as the permutation count of Hend3_Permu_ST.
  template <class... Args>
  explicit OwningHend3(Args... args) : Base(args...) {}
  dvector y;
  matrix x_pop, x_rep, x_env;
};

}  // namespace

std::unique_ptr<Hend3_ST> mk_slct::CreateHend3Without(int trait, const ivector& drop,
                                                      int permutations) const {
  assert(trait >= 0 && trait < _trait_num);
  // With nothing to drop, the full-data object is built without copying any list.
  if (drop.empty()) return CreateHend3(trait, permutations);
  dvector y;
  matrix x_pop, x_rep, x_env;
  // Each list loses the same rows, so values and blocks stay aligned record by record.
  DelElements(_y[trait], drop, y);
  DelElements(_x_pop[trait], drop, x_pop);
  if (RepBlocks()) DelElements(_x_rep[trait], drop, x_rep);
  if (_env_num > 1) DelElements(_x_env[trait], drop, x_env);
  // The shortened lists are moved into the object before its design refers to them.
  auto fill = [&](auto& test) -> std::unique_ptr<Hend3_ST> {
    test->y = std::move(y);
    test->x_pop = std::move(x_pop);
    test->x_rep = std::move(x_rep);
    test->x_env = std::move(x_env);
    // init and CalcuYtY read the object's own y, because the local y has been moved from.
    test->init(test->y);
    test->CalcuYtY();
    test->PushBackX(test->x_pop);
    if (RepBlocks()) test->PushBackX(test->x_rep);
    if (_env_num > 1) test->PushBackX(test->x_env);
    // The explicit move turns the derived pointer, held by reference, into the returned base
    // pointer and leaves the caller's pointer empty.
    return std::move(test);
  };
  // A positive count gives a permutation test object; zero or a negative count gives a plain one.
  if (permutations > 0) {
    auto test = std::make_unique<OwningHend3<Hend3_Permu_ST>>(permutations);
    return fill(test);
  }
  auto test = std::make_unique<OwningHend3<Hend3_ST>>();
  return fill(test);
}

void mk_slct::GenomeScan() { GenomeScan1D(); }

ivector mk_slct::CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const {
  out.resize(1);
  // Only the additive column is filled; the returned list names the records whose genotype at the
  // interval is missing.
  CalcuPosCoeffA(out[0], trait, interval, pos);
  return _data->MissGenoObs(trait, {interval});
}

// The root has no dominance, so the column is cleared and callers see it empty.
void mk_slct::CalcuPosCoeffD(dvector& out, int, int, double) const { out.clear(); }

void mk_slct::CalcuPosCoeffA(dvector& out, int trait, int interval, double pos) const {
  const int chr = _data->MkChr(interval);
  const int left = _data->MkIndexChr(interval);
  const double length = _data->IntvlDst(chr, left + 1);
  // Both distances become recombination fractions: for an interval of length 10 at pos 4, r(4)
  // from the left marker and r(6) to the right one.
  _data->PosCoeffA(out, trait, chr, left, GenetFunc::r(pos), GenetFunc::r(length - pos));
}

int mk_slct::EpiNum(int) const { return 0; }

int mk_slct::TriNum(int) const { return 0; }

// One pass with a cursor into drop, which must be ascending: for 5 elements and drop {1, 3} the
// result holds elements 0, 2 and 4.
void mk_slct::DelElements(const dvector& in, const ivector& drop, dvector& out) {
  out.clear();
  out.reserve(in.size());
  std::size_t cursor = 0;
  for (std::size_t j = 0; j < in.size(); ++j) {
    if (cursor < drop.size() && static_cast<std::size_t>(drop[cursor]) == j) {
      ++cursor;
      continue;
    }
    out.push_back(in[j]);
  }
}

void mk_slct::DelElements(const matrix& in, const ivector& drop, matrix& out) {
  // A matrix without columns is refused; otherwise each column is shortened on its own.
  if (in.empty()) throw Error("Invalid covariate matrix! mk_slct::DelElements");
  out.resize(in.size());
  for (std::size_t col = 0; col < in.size(); ++col) DelElements(in[col], drop, out[col]);
}

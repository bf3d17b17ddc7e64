// The model root: construction, the run driver, the import of the trait values and base
// designs, the Henderson III and mixed-model builders and the coefficient of a putative QTL.
#include "mcim/mcim.h"

#include <cassert>
#include <iostream>
#include <string>
#include <utility>

#include "numerics/error.h"
#include "numerics/genetic_map.h"
#include "numerics/hend3.h"
#include "numerics/mixed_model.h"
#include "population/data.h"
#include "scan/base_design.h"
#include "settings/analysis_settings.h"

// Stores the population pointer without owning it, takes the selector and copies the settings.
MCIM::MCIM(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings)
    : _data(pop), _slct(std::move(slct)), _settings(settings) {}

// Leaves the data pointer and selector empty; Run refuses such an object.
MCIM::MCIM() = default;

void MCIM::StageText(const char* text) { std::cout << text << "\n\n" << std::flush; }

MCIM::~MCIM() = default;

void MCIM::Run(int permutations) {
  // The count is stored before Validate, so it is checked together with the other settings.
  _settings.permutation_times = permutations;
  const std::string problem = _settings.Validate();
  // A settings problem or a missing population or selector throws before any stage runs.
  if (!problem.empty()) throw Error(problem);
  if (_data == nullptr || _slct == nullptr) {
    throw Error("The model has no population data or no selector! MCIM::Run");
  }
  // The stages depend on this order: the scan reads the observations ImportData fills, and
  // prediction and individual values use the effects that EstimateEffect fits.
  ImportData(permutations);
  GenomeScan();
  StageText("Now perform genetic effect estimation ......");
  EstimateEffect(_settings.precision);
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

void MCIM::ImportData(int permutations) {
  _trait_num = _data->TraitNum();
  _rep_num = _data->RepNum();
  _env_num = _data->EnvNum();
  _permu_num = permutations;
  // Every record is replaced by a fresh one, so nothing from an earlier run stays.
  _records.assign(_trait_num, TraitRecord());

  // The replication and environment flags decide whether _x_rep and _x_env are built, which is why
  // the builders below test the same conditions.
  AllTraitBaseDesigns(*_data, RepBlocks(), _env_num > 1, _y, _x_pop, _x_rep, _x_env, _obs_num);
}

bool MCIM::RepBlocks() const { return _settings.rep_as_block && _rep_num > 1; }

std::unique_ptr<Hend3_ST> MCIM::CreateHend3(int trait, int permutations) const {
  assert(trait >= 0 && trait < _trait_num);
  // Null pointers leave the replication or environment block out, under the same conditions that
  // CreateMixedModel uses for its random components.
  return NewBaseHend3(_y[trait], _x_pop[trait], RepBlocks() ? &_x_rep[trait] : nullptr,
                      _env_num > 1 ? &_x_env[trait] : nullptr, permutations);
}

std::unique_ptr<mixed_model> MCIM::CreateMixedModel(int trait) const {
  assert(trait >= 0 && trait < _trait_num);
  auto model = std::make_unique<mixed_model>();
  model->import(_y[trait]);
  model->push_back_X(_x_pop[trait]);
  // Replications are pushed before environments, which fixes the order of the random components.
  if (RepBlocks()) model->push_back_U(_x_rep[trait]);
  if (_env_num > 1) model->push_back_U(_x_env[trait]);
  model->set_method_option(1, 1, 1);
  return model;
}

void MCIM::CalcuPosCoeff(int trait, int interval, double position, matrix& out) const {
  QtlTestColumns(trait, interval, position, false, false, out);
}

// Leaves the column empty; the dominance classes replace this body.
void MCIM::CalcuPosCoeffD(dvector& out, int, int, double) const { out.clear(); }

void MCIM::QtlTestColumns(int trait, int interval, double position, bool dominance,
                          bool environment, matrix& out) const {
  if (!environment) {
    out.resize(dominance ? 2 : 1);
    CalcuPosCoeffA(out[0], trait, interval, position);
    if (dominance) CalcuPosCoeffD(out[1], trait, interval, position);
    return;
  }
  assert(trait >= 0 && trait < static_cast<int>(_x_env.size()));
  const matrix& env = _x_env[trait];
  const std::size_t env_num = env.size();
  assert(env_num >= 1);
  out.resize(dominance ? 2 * env_num : env_num);
  // The additive column goes to column 0 and the dominance column to column E; each is then
  // multiplied into its E columns from the last to the first, so nothing more is allocated once
  // the block has its size.
  CalcuPosCoeffA(out[0], trait, interval, position);
  if (dominance) {
    CalcuPosCoeffD(out[env_num], trait, interval, position);
    for (std::size_t k = env_num; k-- > 0;) {
      MatFunc::comp_product(out[env_num], env[k], out[env_num + k]);
    }
  }
  // Working from the last column to the first leaves out[0], the additive source, unchanged until
  // its own product. Example with E = 3: out[2] and out[1] are written from out[0], then out[0]
  // itself. Going forward would overwrite out[0] first and spoil every later column. The dominance
  // block works the same way from out[E].
  for (std::size_t k = env_num; k-- > 0;) MatFunc::comp_product(out[0], env[k], out[k]);
}

void MCIM::DominanceCoeff(dvector& out, int trait, int interval, double position) const {
  // The interval gives the chromosome and its left marker; the interval's length is looked up with
  // the right marker's index, left + 1.
  const int chr = _data->MkChr(interval);
  const int left = _data->MkIndexChr(interval);
  const double length = _data->IntvlDst(chr, left + 1);
  const double r_left = GenetFunc::r(position);
  // Position is measured from the left marker, so length - position is the distance to the right
  // marker; both are turned into recombination fractions.
  const double r_right = GenetFunc::r(length - position);
  _data->PosCoeffD(out, trait, chr, left, r_left, r_right);
}

// Uses the same flanking-marker steps as DominanceCoeff, with the additive coefficient in place of
// the dominance one.
void MCIM::CalcuPosCoeffA(dvector& out, int trait, int interval, double position) const {
  const int chr = _data->MkChr(interval);
  const int left = _data->MkIndexChr(interval);
  const double length = _data->IntvlDst(chr, left + 1);
  const double r_left = GenetFunc::r(position);
  const double r_right = GenetFunc::r(length - position);
  _data->PosCoeffA(out, trait, chr, left, r_left, r_right);
}

void MCIM::GenomeScan() { GenomeScan1D(); }

// The root model has no pairs or triplets; the epistasis and triplet classes replace these bodies.
int MCIM::EpiNum(int) const { return 0; }

int MCIM::TriNum(int) const { return 0; }

const TraitRecord& MCIM::Record(int trait) const {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  return _records[trait];
}

const std::vector<Locus>& MCIM::QtlLoci(int trait) const {
  // A trait past the records gets this static empty list, so the returned reference stays valid
  // and the call never throws.
  static const std::vector<Locus> kNone;
  assert(trait >= 0);
  return trait < static_cast<int>(_records.size()) ? _records[trait].loci.qtl : kNone;
}

void MCIM::SetQtlLoci(int trait, const std::vector<Locus>& loci) {
  // The records grow to cover the trait, and the new records start default.
  if (trait >= static_cast<int>(_records.size())) _records.resize(trait + 1);
  _records[trait].loci.qtl = loci;
}

const std::vector<Locus>& MCIM::AllPeakLoci(int trait) const {
  static const std::vector<Locus> kNone;
  assert(trait >= 0);
  return trait < static_cast<int>(_records.size()) ? _records[trait].loci.all_peak : kNone;
}

void MCIM::SetAllPeakLoci(int trait, const std::vector<Locus>& loci) {
  if (trait >= static_cast<int>(_records.size())) _records.resize(trait + 1);
  _records[trait].loci.all_peak = loci;
}

const std::vector<LocusPair>& MCIM::EpiPairs(int trait) const {
  static const std::vector<LocusPair> kNone;
  assert(trait >= 0);
  return trait < static_cast<int>(_records.size()) ? _records[trait].pairs.epi_pair : kNone;
}

void MCIM::SetEpiPairs(int trait, const std::vector<LocusPair>& pairs) {
  if (trait >= static_cast<int>(_records.size())) _records.resize(trait + 1);
  _records[trait].pairs.epi_pair = pairs;
}

void MCIM::ImportEnvDesigns(const char* who) {
  const std::vector<std::string> names = _data->EnvNames();
  const int env_num = static_cast<int>(names.size());
  // The count must match the one ImportData stored, so this runs after ImportData.
  if (env_num != _env_num) {
    throw Error(std::string("The environment names do not match the number of environments! ") +
                who);
  }
  for (int t = 0; t < _trait_num; ++t) {
    // Each trait's environment block is rebuilt in file order, so _x_env must already hold an
    // entry for every trait.
    FileOrderEnvDesign(names, _data->EnvLabel(t), "Trait " + _data->TraitName(t), who, _x_env[t]);
  }
}

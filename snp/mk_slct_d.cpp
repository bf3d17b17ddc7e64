// The dominance model of the SNP family: the D column of a putative QTL next to its A column,
// the D components of the effect model, and the D columns of the result tables.
#include "snp/mk_slct_d.h"

#include "numerics/genetic_map.h"
#include "population/data.h"

mk_slct_D::mk_slct_D(const data* pop, const AnalysisSettings& settings) : mk_slct(pop, settings) {}

mk_slct_D::mk_slct_D() = default;

mk_slct_D::~mk_slct_D() = default;

ivector mk_slct_D::CalcuPosCoeff(int trait, int interval, double pos, matrix& out) const {
  out.resize(2);
  CalcuPosCoeffA(out[0], trait, interval, pos);
  CalcuPosCoeffD(out[1], trait, interval, pos);
  return _data->MissGenoObs(trait, {interval});
}

void mk_slct_D::CalcuPosCoeffD(dvector& out, int trait, int interval, double pos) const {
  const int chr = _data->MkChr(interval);
  const int left = _data->MkIndexChr(interval);
  const double length = _data->IntvlDst(chr, left + 1);
  _data->PosCoeffD(out, trait, chr, left, GenetFunc::r(pos), GenetFunc::r(length - pos));
}

void mk_slct_D::EstimateEffect(int precision) { EstimateSingleLocus(precision, true, false); }

void mk_slct_D::OutputVarComp(int precision, int width) { WriteVarComp(precision, width, true); }

void mk_slct_D::OutputEffectTable(std::ostream& out, int trait, int precision, int) {
  WriteEffectTable(out, trait, precision, true);
}

void mk_slct_D::OutputEffectHead(std::ostream& out, int, int w, int v) {
  WriteEffectHead(out, w, v, true);
}

void mk_slct_D::OutputHeritability(std::ostream& out, int trait, int, int width) {
  WriteHeritability(out, trait, width, true);
}

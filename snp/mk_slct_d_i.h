// The SNP model of populations with three genotypes at a locus (F2, immortalised F2, RIX)
// with epistasis, in one environment: every QTL has A and D effects, every epistatic pair AA
// and, with high-order epistasis, AD, DA and DD. The search is that of the epistasis model
// with the dominance columns of the dominance model.
#pragma once

#include "snp/mk_slct_d.h"
#include "snp/mk_slct_i.h"

class mk_slct_D_I : public mk_slct_D, public mk_slct_I {
 public:
  // The model of a run with the run's settings; the population stays the caller's.
  mk_slct_D_I(const data* pop, const AnalysisSettings& settings);

 protected:
  // For the environment form, which builds the shared root itself.
  mk_slct_D_I();

 public:
  ~mk_slct_D_I() override;

  // AA, and with high-order epistasis also AD, DA and DD.
  ivector constr_epi_coeff(int trait, int interval_i, int interval_j, const dvector& a_i,
                           const dvector& d_i, const dvector& a_j, const dvector& d_j,
                           matrix& X) const override;
  // A of every QTL, D of every QTL, then the pair terms kind by kind.
  void EstimateEffect(int precision) override;
  void OutputVarComp(int precision, int width) override;
  void epi_effect_table(std::ostream& out, int trait, int precision, int width) override;
  void epi_effect_head(std::ostream& out, int trait, int w, int v) override;
  void epi_heritability(std::ostream& out, int trait, int precision, int width) override;
};

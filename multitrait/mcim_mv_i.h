// The additive epistasis model of trait groups: main-effect QTL with an additive effect (A) and
// epistatic QTL pairs with an additive-by-additive effect (AA), in one environment. The one- and
// two-dimensional searches test all traits of a group jointly, so a group gets one QTL list and
// one list of epistatic pairs; every trait of the group is then fitted with all of them in its
// own mixed model.
//
// Where the operations are defined:
//   multitrait/mcim_mv_i.cpp         construction, effect estimation with the AA columns, the
//                                    epistasis table header, heritabilities, variance components
//                                    and the prediction loci of the pairs
//   multitrait/mcim_mv_i_output.cpp  the result file and the plot sections of each trait
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "epistasis/mcim_i.h"
#include "multitrait/mcim_mv.h"

class MCIM_MV_I : public virtual MCIM_MV, public virtual MCIM_I {
 public:
  // The complete model of a run on a trait-group population (data_MV).
  MCIM_MV_I(const data* pop, std::unique_ptr<intv_slct> slct, const AnalysisSettings& settings);

 protected:
  // For the base part of a subclass, whose most-derived object builds MCIM.
  MCIM_MV_I();

 public:
  ~MCIM_MV_I() override;

  // ---- Root operations ----
  void OutputResult(std::ostream& os, int precision, int width, bool plot_interval,
                    bool plot_qtl) override;
  // Every trait of every group with the group's QTL (A columns) and pairs (AA columns).
  void EstimateEffect(int precision) override;
  // The QTL heritability texts, then the "_epistasis_heritability" texts.
  void OutputHeritability(int precision, int width) override;
  void OutputVarComp(int precision, int width) override;
  // Prediction loci of a group: its QTL, then every pair locus that is not one of them already.
  void PrepPredictQtl() override;

  // ---- The family's own interface ----
  void CalcuTraitHeritability(int group, int trait) override;
  // Puts the header row of the trait's "_epistasis_effect" table first in its rows.
  void OutputTraitEpiHead(int group, int trait, int name_width, int value_width);

  // ---- Result file (mcim_mv_i_output.cpp) ----
  // The trait's plot sections are those of OutputTraitPlotEpi.
  void OutputTraitPlot(int group, int trait, bool plot_interval, bool plot_qtl, std::ostream& os,
                       int precision) const override;
  // The plot sections of one trait: the group's profiles with the QTL and the pairs that other
  // traits of the group report and this one does not lowered to the critical value.
  void OutputTraitPlotEpi(int group, int trait, bool plot_interval, bool plot_qtl, std::ostream& os,
                          int precision) const;
  // The group's "_plot_epistasis" section with the above-threshold region of every listed
  // pair's peak lowered to the critical value.
  void OutputPlotEpistasis(int group, ivector pairs, std::ostream& os, int precision) const;
  // The pairs a trait's plots lower: not significant for this trait, significant for another
  // trait of the group (the rule of the QTL).
  ivector MaskedPairs(int group, int trait) const;

  // The result file of the epistasis models: the stream's number format set on entry, then the
  // trait blocks with their heterosis texts as OutputTraitBlocks writes them.
  void WriteEpiTraitBlocks(std::ostream& os, int precision, bool plot_interval, bool plot_qtl,
                           bool with_heterosis, bool with_epi_heterosis);

  // ---- Read access for the tests ----
};

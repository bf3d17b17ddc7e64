// Superior-genotype prediction and individual genotypic values of the triplet models: the loci
// of the triplets among the prediction loci, and the significance filter, which keeps exactly
// the effects that the effect tables list.
#include "numerics/tolerance.h"
#include "triplet/mcim_t.h"

void MCIM_T::PrepPredictQtl() {
  MCIM_I::PrepPredictQtl();
  for (int t = 0; t < _trait_num; ++t) {
    SuperiorGenotypes& superior = _records[t].superior;
    superior.pred_triplet.assign(3, ivector());
    ivector& loci = superior.pred_interval;
    dvector& positions = superior.pred_position;
    for (int k = 0; k < TriNum(t); ++k) {
      for (int l = 0; l < 3; ++l) {
        const Locus& locus = _records[t].triplets.triplets[k][l];
        int found = -1;
        for (std::size_t q = 0; q < loci.size() && found < 0; ++q) {
          if (loci[q] == locus.interval && IsEqual(positions[q], locus.position)) {
            found = static_cast<int>(q);
          }
        }
        if (found < 0) {
          found = static_cast<int>(loci.size());
          loci.push_back(locus.interval);
          positions.push_back(locus.position);
          superior.pred_code_p1.push_back(0);
          superior.pred_code_p2.push_back(1);
          superior.pred_code_f1.push_back(2);
        }
        superior.pred_triplet[l].push_back(found);
      }
    }
  }
}

void MCIM_T::FilterEffects() { FilterGeneralEffects(false); }

// The result file of the environment classes with dominance or pairs: the root's trait blocks,
// the genetic and the environment table of a trait's loci under one keyword.
#include <ostream>

#include "multiway/mcim_mt_ge.h"
#include "population/data.h"
#include "record/record_block.h"
#include "result_text/text_format.h"
#include "result_text/trait_block.h"
#include "settings/analysis_settings.h"

void MCIM_MT_GE::WriteSplitResult(std::ostream& os, int precision, bool plot_interval,
                                  bool plot_qtl,
                                  const std::function<void(int, TraitBlock&)>& split) {
  SetNumberFormat(os, precision);
  WriteResultHeader(os);
  for (int t = 0; t < _trait_num; ++t) {
    TraitBlock block = RecordBlock(t, plot_interval, plot_qtl, BlockParts{});
    split(t, block);
    WriteTraitBlock(os, block);
  }
  if (_settings.write_config) OutputConfig(os, 2);
}

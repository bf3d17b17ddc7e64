// The block of a trait filled from its record: which texts of the record stand in which section,
// and which the settings and the model's parts leave out. Every text is a tag, so that the
// written block shows where each one went.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "record/record_block.h"

namespace {

TraitRecord TaggedRecord() {
  TraitRecord record;
  record.texts.var_comp_text = "<variance>";
  record.heterosis.heterosis_text = "<heterosis>";
  record.texts.all_peaks_text = "<own peaks 1D>";
  record.texts.all_peaks_text_2d = "<own peaks 2D>";
  record.texts.all_peaks_text_3d = "<own peaks 3D>";
  record.effects.effect_rows = {"<QTL head>", "<QTL row>"};
  record.texts.herit_text = "<QTL heritability>";
  record.heterosis.qtl_heterosis_text = "<QTL heterosis>";
  record.pairs.epi_rows = {"<pair head>", "<pair row>"};
  record.texts.epi_herit_text = "<pair heritability>";
  record.heterosis.epi_heterosis_text = "<pair heterosis>";
  record.triplets.tri_rows = {"<triplet head>", "<triplet row>"};
  record.texts.tri_herit_text = "<triplet heritability>";
  record.texts.superior_text = "<superior>";
  record.texts.ind_text = "<individuals>";
  return record;
}

std::string Written(const TraitBlock& filled) {
  TraitBlock block = filled;
  block.number = 7;
  block.name = "height";
  std::ostringstream os;
  WriteTraitBlock(os, block);
  return os.str();
}

// Every part on: the group's record gives the all-peaks texts; the heterosis texts follow the
// variance components and the QTL and pair heritabilities.
TEST(RecordTraitBlock, EveryPartInItsPlace) {
  const TraitRecord record = TaggedRecord();
  TraitRecord group;
  group.texts.all_peaks_text = "<group peaks 1D>";
  group.texts.all_peaks_text_2d = "<group peaks 2D>";
  group.texts.all_peaks_text_3d = "<group peaks 3D>";
  AnalysisSettings settings;
  settings.show_all_peaks = true;
  settings.scan_2d = true;
  settings.scan_3d = true;
  settings.superior_prediction = true;
  settings.individual_genotype = true;
  const BlockParts parts{true, true, true, true};
  EXPECT_EQ(Written(RecordTraitBlock(record, group, settings, parts)),
            "_trait 7 height\n\n"
            "<variance>\n<heterosis>\n"
            "<group peaks 1D>"
            "_QTL_effect\n<QTL head>;\n<QTL row>;\n"
            "\n<QTL heritability>\n<QTL heterosis>\n"
            "<group peaks 2D>"
            "_epistasis_effect\n<pair head>;\n<pair row>;\n"
            "\n<pair heritability>\n<pair heterosis>\n"
            "<group peaks 3D>"
            "_triplet_interaction_effect\n<triplet head>;\n<triplet row>;\n"
            "\n<triplet heritability>\n"
            "<superior>\n<individuals>\n");
}

// The defaults of a run without the extra parts: no peaks, no heterosis, no pair or triplet
// section (the model has none, whatever rows the record holds), superior genotypes only.
TEST(RecordTraitBlock, PartsLeftOut) {
  const TraitRecord record = TaggedRecord();
  AnalysisSettings settings;
  settings.show_all_peaks = false;
  settings.superior_prediction = true;
  settings.individual_genotype = false;
  EXPECT_EQ(Written(RecordTraitBlock(record, record, settings, BlockParts{})),
            "_trait 7 height\n\n"
            "<variance>\n"
            "_QTL_effect\n<QTL head>;\n<QTL row>;\n"
            "\n<QTL heritability>\n"
            "<superior>\n");
}

// All peaks asked for without the 2D scan: the lists of the one- and three-dimensional scans,
// not the pairs' list.
TEST(RecordTraitBlock, PeaksOfTheScansThatRan) {
  const TraitRecord record = TaggedRecord();
  AnalysisSettings settings;
  settings.show_all_peaks = true;
  settings.scan_2d = false;
  settings.scan_3d = true;
  settings.superior_prediction = false;
  const BlockParts parts{true, true, false, false};
  EXPECT_EQ(Written(RecordTraitBlock(record, record, settings, parts)),
            "_trait 7 height\n\n"
            "<variance>\n"
            "<own peaks 1D>"
            "_QTL_effect\n<QTL head>;\n<QTL row>;\n"
            "\n<QTL heritability>\n"
            "_epistasis_effect\n<pair head>;\n<pair row>;\n"
            "\n<pair heritability>\n"
            "<own peaks 3D>"
            "_triplet_interaction_effect\n<triplet head>;\n<triplet row>;\n"
            "\n<triplet heritability>\n");
}

// The variance components stand when any table has rows: a trait with pairs and no QTL rows
// keeps them; a trait without rows of any kind has none, but keeps the line ends of its QTL
// section.
TEST(RecordTraitBlock, VarianceComponentsWithRowsOfAnyKind) {
  AnalysisSettings settings;
  settings.superior_prediction = false;
  TraitRecord pairs_only = TaggedRecord();
  pairs_only.effects.effect_rows.clear();
  pairs_only.triplets.tri_rows.clear();
  const BlockParts pairs{true, false, false, false};
  EXPECT_EQ(Written(RecordTraitBlock(pairs_only, pairs_only, settings, pairs)),
            "_trait 7 height\n\n"
            "<variance>\n"
            "\n<QTL heritability>\n"
            "_epistasis_effect\n<pair head>;\n<pair row>;\n"
            "\n<pair heritability>\n");

  TraitRecord triplets_only = TaggedRecord();
  triplets_only.effects.effect_rows.clear();
  triplets_only.pairs.epi_rows.clear();
  EXPECT_EQ(Written(RecordTraitBlock(triplets_only, triplets_only, settings, BlockParts{}))
                .find("<variance>"),
            std::string("_trait 7 height\n\n").size());

  TraitRecord none;
  EXPECT_EQ(Written(RecordTraitBlock(none, none, settings, BlockParts{})),
            "_trait 7 height\n\n"
            "\n\n");
}

// The SNP models: each text holds its tables and follows its all-peaks text directly; a kind of
// locus set is written when its table has rows, and its all-peaks text with it whenever all
// peaks are asked for (only the scans that ran composed one).
TEST(SnpTraitBlock, TextsOfTheKindsWithRows) {
  TraitRecord record = TaggedRecord();
  record.qtl_text = "<QTL tables>";
  record.epi_text = "<pair tables>";
  record.tri_text = "<triplet tables>";
  record.effect_row_num = 1;
  record.epi_row_num = 0;
  record.tri_row_num = 2;
  AnalysisSettings settings;
  settings.show_all_peaks = true;
  settings.scan_2d = false;
  settings.superior_prediction = false;
  settings.individual_genotype = true;
  EXPECT_EQ(Written(SnpTraitBlock(record, settings)),
            "_trait 7 height\n\n"
            "<variance>\n"
            "<own peaks 1D><QTL tables>\n"
            "<own peaks 3D><triplet tables>\n"
            "<individuals>\n");

  // Triplet rows alone keep the variance components; without rows of any kind the block is
  // its "_trait" line and the prediction texts.
  record.effect_row_num = 0;
  settings.show_all_peaks = false;
  EXPECT_EQ(Written(SnpTraitBlock(record, settings)),
            "_trait 7 height\n\n"
            "<variance>\n"
            "<triplet tables>\n"
            "<individuals>\n");
  record.tri_row_num = 0;
  EXPECT_EQ(Written(SnpTraitBlock(record, settings)), "_trait 7 height\n\n<individuals>\n");
}

}  // namespace

// Columns of the per-trait records: the same reads as the per-trait lists they stand for.
#include "record/trait_column.h"

#include <gtest/gtest.h>

#include <vector>

#include "record/trait_record.h"

namespace {

// The lists have different lengths, and only the first record has epi_aae, so reading the second
// record's epi_aae gives an empty list.
std::vector<TraitRecord> TwoTraits() {
  std::vector<TraitRecord> records(2);
  records[0].effects.qtl_a = {0.5, -1.25};
  records[1].effects.qtl_a = {2.0};
  records[0].pairs.epi_aae = {{0.1, 0.2}};
  return records;
}

TEST(TraitColumn, ReadsTheFieldOfEveryRecordInTraitOrder) {
  const std::vector<TraitRecord> records = TwoTraits();
  // The first member pointer picks the part of the record and the second picks the field within
  // it. The column has one entry per record, in record order.
  const TraitColumn<dvector> a = ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_a>(records);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0], (dvector{0.5, -1.25}));
  EXPECT_EQ(a[1], (dvector{2.0}));
  // The column reads the records, not a copy of them.
  EXPECT_EQ(&a[1], &records[1].effects.qtl_a);
  const auto aae = ColumnOf<&TraitRecord::pairs, &PairEffects::epi_aae>(records);
  EXPECT_EQ(aae[0], (std::vector<dvector>{{0.1, 0.2}}));
  EXPECT_TRUE(aae[1].empty());
}

TEST(TraitColumn, ReadsAListOfItsOwnAndNothingWithoutOne) {
  const std::vector<dvector> list = {{1.0}, {}, {3.0, 4.0}};
  // A column can also stand over a plain list of lists, and its entries are that list's own
  // elements.
  const TraitColumn<dvector> column(list);
  ASSERT_EQ(column.size(), 3u);
  EXPECT_EQ(&column[2], &list[2]);
  EXPECT_FALSE(column.empty());

  // A default column has no entries at all.
  const TraitColumn<dvector> none;
  EXPECT_EQ(none.size(), 0u);
  EXPECT_TRUE(none.empty());
}

TEST(TraitColumn, EntryBeyondTheColumnIsEmpty) {
  const std::vector<TraitRecord> records = TwoTraits();
  const auto a = ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_a>(records);
  // TraitEntry gives the entry for an index from 0 up to size minus 1, and an empty list
  // otherwise. This covers index 2 of two entries, -1, and any index of a default column.
  EXPECT_EQ(TraitEntry(a, 1), (dvector{2.0}));
  EXPECT_TRUE(TraitEntry(a, 2).empty());
  EXPECT_TRUE(TraitEntry(a, -1).empty());
  EXPECT_TRUE(TraitEntry(TraitColumn<dvector>(), 0).empty());
}

}  // namespace

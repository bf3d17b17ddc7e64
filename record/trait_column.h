// One field of every trait's record, read by trait number like a list with one entry per trait:
// the steps that work across traits (superior genotypes, individual values) take either such a
// column of the records or a list of their own (the effects of one environment).
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "record/trait_record.h"

// The field of a record that a column reads: FieldOf<&TraitRecord::effects, &QtlEffects::qtl_a>.
template <auto Group, auto Field>
const auto& FieldOf(const TraitRecord& record) {
  return (record.*Group).*Field;
}

template <typename T>
class TraitColumn {
 public:
  using Getter = const T& (*)(const TraitRecord&);
  // A list with one entry per trait.
  TraitColumn(const std::vector<T>& list) : _list(&list) {}  // NOLINT: a list reads as a column
  // The field of every record.
  TraitColumn(const std::vector<TraitRecord>& records, Getter field)
      : _records(&records), _field(field) {}

  // No list: a column of no trait.
  TraitColumn() = default;

  std::size_t size() const { return _list ? _list->size() : _records ? _records->size() : 0; }
  bool empty() const { return size() == 0; }
  const T& operator[](std::size_t trait) const {
    assert(trait < size());
    return _list ? (*_list)[trait] : _field((*_records)[trait]);
  }

 private:
  const std::vector<T>* _list = nullptr;
  const std::vector<TraitRecord>* _records = nullptr;
  Getter _field = nullptr;
};

// The trait's entry of a column; an empty entry when the column does not reach the trait.
template <typename T>
const T& TraitEntry(const TraitColumn<T>& column, int trait) {
  static const T kEmpty{};
  return trait >= 0 && trait < static_cast<int>(column.size()) ? column[trait] : kEmpty;
}

// The column of one field of the records: ColumnOf<&TraitRecord::effects, &QtlEffects::qtl_a>.
template <auto Group, auto Field>
auto ColumnOf(const std::vector<TraitRecord>& records) {
  using T = std::remove_cvref_t<decltype(FieldOf<Group, Field>(std::declval<TraitRecord>()))>;
  return TraitColumn<T>(records, &FieldOf<Group, Field>);
}

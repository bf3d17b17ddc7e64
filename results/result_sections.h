// A section of a result file as the checks of its tables collect it: the line of its key and
// the lines of its body (its header first), up to the empty line or the key line that ends it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

struct ResultSection {
  std::string_view key;
  std::size_t key_line = 0;
  std::vector<std::size_t> body;
};

// The first of the sections with the key; null when none has it.
inline const ResultSection* FindSection(const std::vector<ResultSection>& sections,
                                        std::string_view key) {
  for (const ResultSection& section : sections) {
    if (section.key == key) return &section;
  }
  return nullptr;
}

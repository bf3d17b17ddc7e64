// The text of a trait's superior genotypes in the result file, the same for every model
// family: "_genotype_value" with the values of the parents, the superior lines and (dominance
// classes) the F1 and the superior hybrids, in general and in every environment, then
// "_superior_genotype" with the genotype of every prediction locus in each line and hybrid.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "record/trait_record.h"

// The label of a genotype code: "QQ", "qq", "Qq", the ties "QQ/qq", "Qq/qq", "QQ/Qq", and "ALL"
// for every other code.
const char* GenoClassName(int code);

// What the text shows besides the general values, and how.
struct SuperiorLayout {
  int precision = 4;
  int width = 15;  // the cells of the values
  // Environment columns "G+GE1" ... and "SL(+)1" ...; 0 for the general columns only.
  int envs = 0;
  // The rows of the F1 and the superior hybrids and their genotype columns.
  bool with_hybrids = false;
  // Writes the label of a prediction locus's interval in a cell of the given width.
  std::function<void(std::ostream& os, int width, int interval)> interval_label;
  // The writer named in the message of a list that does not cover a locus or environment.
  std::string who;
};

// The text of one trait, whose record holds at least one prediction locus or none (the text
// then lists no locus). A value or genotype list that does not cover the environments or
// loci the text shows is refused with an Error naming layout.who.
std::string SuperiorText(const SuperiorGenotypes& superior, const SuperiorLayout& layout);

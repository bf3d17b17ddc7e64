// The readers of the QTL Cartographer map file and cross file, which fill a population, and
// the population names of the cross file ("-cross" values) with their own forms. The writers
// are operations of data (population/data.h).
#pragma once

#include <string>

class data;
class InputFile;

// The map file and the cross file, loaded or named by their paths.
void ReadMapCart(data& population, const std::string& path);
void ReadDataCart(data& population, const std::string& path);
void ReadDataCart(data& population, const InputFile& file);

// The refusal of a QTL Cartographer input file, the form its examples come in ("-filetype
// map.inp" or "-filetype cross.inp", any case), which QTL Cartographer's Rmap and Rcross convert
// into the map and cross files read here; kind "map" or "data". Empty for any other file.
std::string CartInputFileRefusal(const InputFile& file, const std::string& kind);

// Outcome of translating a "-cross" value into an own population name.
enum class CartCrossStatus {
  ok,             // the own name is set
  bad_backcross,  // three characters beginning with "B" that are not B1k or B2k
  no_backcross,   // "B" and one character other than 1 or 2 (such as "B3"): no backcross
  unknown,        // a value of no known kind
};

// Own population name of an upper-cased "-cross" value: "RI0" is "DH" (and so are R/qtl's "DH"
// and "HAPLOID", see CartRqtlHomozygoteCross), "RI1" and "RI2" are
// "RI", "SF2" and "RF2" are "F2", "SFk" is k letters "F", "B1" and "B2" stay, "B1k" and "B2k" are
// k copies of "B1" or "B2"; the numbered types of older files, 1, 2 and 3, are "B1", "B2" and
// "F2". Counts of generations are single digits 1 to 9.
CartCrossStatus CartCrossToPopName(const std::string& value, std::string& name);

// The sentence that lists the "-cross" values read, for the refusal of an unknown one.
std::string CartCrossTypesText();

// The refusal of a "-cross" value of the kind no_backcross (value as written): the message such
// a name has always met as an own population name (the generation steps B3 and B4 are none of
// the two-parent crosses), then what is wrong with it and the values read.
std::string CartNoBackcrossText(const std::string& value);

// True for the upper-cased "-cross" values that R/qtl's write.cross(format = "qtlcart") writes
// for its doubled-haploid and haploid crosses, "DH" and "HAPLOID", which QTL Cartographer has
// not: a population of two homozygotes (read as doubled haploids), which R/qtl writes as 0 for
// its AA and 1 for its BB, as it writes a backcross to P2 ("B2") with 0 for AA and 1 for AB.
bool CartRqtlHomozygoteCross(const std::string& value);

// True for the upper-cased "-cross" value "RI2": recombinant inbred lines made by sib mating.
bool CartSibMating(const std::string& value);

// The "-cross" value written for an own population name (compared in upper case); empty when
// the population has no QTL Cartographer form.
std::string PopNameToCartCross(const std::string& pop_name);

// The readers of the MapMaker/QTL map file and raw data file, which fill a population, and
// the population names of the raw data file ("data type" line) with their own forms.
#pragma once

#include <string>

class data;
class InputFile;

void ReadMapMM(data& population, const std::string& path);
void ReadDataMM(data& population, const std::string& path);
void ReadDataMM(data& population, const InputFile& file);

// Own population name of a MapMaker/QTL data type, given the upper-cased word after "data type"
// and the word after it (empty when there is none): an "f2 backcross" is a backcross to the
// first parent ("B1"), any other "f2" an F2 ("F2"); other types keep their word.
std::string MapMakerPopName(const std::string& type, const std::string& qualifier);

// True for the data type "ri sib": recombinant inbred lines made by sib mating.
bool MapMakerSibMating(const std::string& type, const std::string& qualifier);

// Whether the "data type" line's words are a phrase this reader knows: a population type alone,
// or one of the phrases "f2 intercross", "f2 backcross", "bc1 backcross" (also "b1" and "bc"),
// "bc2 backcross" (also "b2"), "ri self", "ri sib" (words upper-cased).
bool MapMakerKnownPhrase(const std::string& type, const std::string& qualifier);

// The refusal of a data type whose second word is none of its first word's phrases, listing
// the phrases; type and qualifier as written.
std::string MapMakerUnknownPhraseText(const std::string& type, const std::string& qualifier);

// Population names of the MapMaker/QTL raw data file ("data type" line) and their own forms.
// The readers themselves are operations of data (population/data.h).
#pragma once

#include <string>

// Own population name of a MapMaker/QTL data type, given the upper-cased word after "data type"
// and the word after it (empty when there is none): an "f2 backcross" is a backcross to the
// first parent ("B1"), any other "f2" an F2 ("F2"); other types keep their word.
std::string MapMakerPopName(const std::string& type, const std::string& qualifier);

// True for the data type "ri sib": recombinant inbred lines made by sib mating.
bool MapMakerSibMating(const std::string& type, const std::string& qualifier);

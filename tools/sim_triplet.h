// Planted triplets of the simulator: an additive-by-additive-by-additive (AAA) effect of three
// planted QTL, optionally with an AAA-by-environment effect per environment.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace sim {

struct PlantedTriplet {
  int trait = 0;
  int first = 0;               // 0-based indexes into the planted QTL
  int second = 0;
  int third = 0;
  double aaa = 0.0;            // effect on the product of the three additive coefficients
  std::vector<double> by_env;  // AAA-by-environment effect in each environment
};

// Reads "q1=1,q2=2,q3=3,aaa=0.5[,aaae=0.2/-0.2][,trait=1]" (QTL numbers from 1 in the order of
// --qtl); *trait is the 0-based trait given, or -1. Throws Error naming the option on bad input.
PlantedTriplet ParseTriplet(const std::string& spec, int* trait);

// Throws Error when a triplet names a QTL that does not exist, the same QTL twice, a trait out
// of range, or not one effect per environment.
void ValidateTriplets(const std::vector<PlantedTriplet>& triplets, int qtl_num, int traits,
                      int environments);

// The product of the additive coefficients of the triplet's three QTL for one individual.
double TripletCoefficient(const PlantedTriplet& triplet,
                          const std::vector<std::vector<std::int8_t>>& qtl_genotypes, int ind);

// The truth-file table of the planted triplets.
void WriteTripletTruth(const std::vector<PlantedTriplet>& triplets,
                       const std::vector<std::string>& trait_names,
                       const std::vector<std::string>& env_labels, std::ostream& out);

}  // namespace sim

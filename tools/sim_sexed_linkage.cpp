// Writer of the sexed linkage marker data file of a simulated F2.
#include "tools/sim_sexed_linkage.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/sim_linkage.h"
#include "tools/sim_random.h"

namespace sim {

namespace {

constexpr std::uint64_t kSexedStream = 13;
constexpr std::uint64_t kSexedErrorStream = 14;

}  // namespace

void WriteSexedLinkageData(const SimulatedCross& cross, std::ostream& out, bool sex_chromosome) {
  const SimConfig& config = cross.config;
  const GeneticMap& map = cross.map;
  const int chromosomes = static_cast<int>(map.marker_names.size());
  // Uses separate streams, so that drawing genotyping errors never shifts the genotype and
  // missing-data draws.
  SimRandom rng(StreamSeed(config.seed, kSexedStream));
  SimRandom error_rng(StreamSeed(config.seed, kSexedErrorStream));
  std::vector<std::string> trait_header;
  std::string trait_part;
  // The trait headers and records come from the own-data writer, so both files carry the same
  // phenotypes.
  TraitPartOfOwnData(cross, trait_header, trait_part);

  out << "#\tSexed linkage marker data for Coravel: "
      << (sex_chromosome ? "the last chromosome is sex-linked" : "no chromosome is sex-linked")
      << "\n\n";
  out << "_Population\tF2\n";
  out << "_Genotypes\t" << config.individuals << "\n";
  for (const std::string& header : trait_header) out << header << "\n";
  out << "_TotalMarker\t" << map.TotalMarkers() << "\n";
  out << LinkageMarkerCodeLine(cross) << "\n\n";
  const std::vector<char> kinds = DominantKinds(cross);
  out << "*MarkerBegin*\nind#\tSex";
  for (const auto& names : map.marker_names) {
    for (const std::string& name : names) out << "\t" << name;
  }
  out << ";\n";
  for (int ind = 0; ind < config.individuals; ++ind) {
    // Even indexes get sex code 1 and odd indexes get 2.
    const char sex = ind % 2 == 0 ? '1' : '2';
    out << cross.individual_names[ind] << "\t" << sex;
    int marker = 0;  // counted chromosome by chromosome
    for (int c = 0; c < chromosomes; ++c) {
      // 0 for a P1 allele, 1 for a P2 allele.
      const bool sex_linked = sex_chromosome && c == chromosomes - 1;
      // whole is the chromosome from the parent without crossing-over (0 is P1, 1 is P2). On the
      // sex chromosome it is fixed by sex; on an autosome it is random.
      const int whole = sex_linked ? (sex == '1' ? 0 : 1) : (rng.Bernoulli(0.5) ? 1 : 0);
      int gamete = rng.Bernoulli(0.5) ? 1 : 0;
      const std::vector<double>& positions = map.positions[c];
      for (std::size_t m = 0; m < positions.size(); ++m) {
        // Each interval flips the recombinant gamete's phase with its Haldane recombination
        // fraction.
        if (m > 0 && rng.Bernoulli(HaldaneR(positions[m] - positions[m - 1]))) gamete = 1 - gamete;
        // The count of P2 alleles gives the class: 0 is the P1 homozygote, 1 the heterozygote, 2
        // the P2 homozygote.
        const int p2_alleles = gamete + whole;
        std::int8_t genotype = p2_alleles == 0 ? kP1 : p2_alleles == 1 ? kHet : kP2;
        if (config.error_rate > 0.0 && error_rng.Bernoulli(config.error_rate)) {
          // A shift of 1 or 2 modulo 3, chosen with equal chance, picks one of the two other
          // classes.
          const int shift = error_rng.Bernoulli(0.5) ? 1 : 2;
          genotype = static_cast<std::int8_t>((genotype + shift) % 3);
        }
        // marker runs across all chromosomes because kinds holds one entry per marker over the
        // whole map.
        char code = LinkageGenotypeChar(genotype, kinds[marker++]);
        // The missing-data draw is taken for every marker, so the number of draws from rng does
        // not depend on the missing rate.
        if (rng.Bernoulli(config.missing_rate)) code = '.';
        out << "\t" << code;
      }
    }
    out << ";\n";
  }
  out << "*MarkerEnd*\n\n" << trait_part;
}

}  // namespace sim

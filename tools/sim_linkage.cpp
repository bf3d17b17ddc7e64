// Writer of the linkage marker data file of a simulated cross.
#include "tools/sim_linkage.h"

#include <sstream>

#include "tools/sim_format_own.h"
#include "tools/sim_random.h"

namespace sim {

namespace {

// Separate streams for the shuffle and for the distorted markers, so that the genotypes of
// the map's markers stay those of the other file dialects.
constexpr std::uint64_t kShuffleStream = 11;
constexpr std::uint64_t kDistortedStream = 12;
// Each purpose seeds its own generator through StreamSeed from the configured seed. So drawing
// dominance kinds or distorted markers does not shift the draws of any other purpose.
constexpr std::uint64_t kDominantStream = 14;

// Class shares of a distorted marker, P1 homozygote first: far from every population's
// expected ratio, so that the segregation filter removes it.
struct DistortedShares {
  // Share of the P1 homozygote class.
  double p1;
  // Share of the heterozygote class. The P2 homozygote takes the rest, 1 - p1 - het.
  double het;
};

// The resulting P1/het/P2 shares are 0.8/0.2/0 for BC1 and 0/0.8/0.2 for BC2. F2 gets 0.6/0.3/0.1.
// Every other cross, DH and RI among them, gets 0.8/0/0.2 with no heterozygotes.
DistortedShares SharesOf(CrossType cross) {
  switch (cross) {
    case CrossType::kBC1:
      return {0.8, 0.2};
    case CrossType::kBC2:
      return {0.0, 0.8};
    case CrossType::kF2:
      return {0.6, 0.3};
    default:
      return {0.8, 0.0};
  }
}

// One uniform draw is compared with the cumulative shares. With the F2 shares 0.6 and 0.3, u =
// 0.75 falls in [0.6, 0.9) and gives kHet.
std::int8_t DrawDistorted(const DistortedShares& shares, SimRandom& rng) {
  const double u = rng.Uniform();
  if (u < shares.p1) return kP1;
  if (u < shares.p1 + shares.het) return kHet;
  return kP2;
}

}  // namespace

std::vector<std::string> DistortedMarkerNames(int count) {
  std::vector<std::string> names;
  for (int k = 1; k <= count; ++k) names.push_back("D" + std::to_string(k));
  return names;
}

std::vector<char> DominantKinds(const SimulatedCross& cross) {
  // Kind 0 means codominant. When dominant_share is zero or less, all markers stay 0 and no
  // generator is created.
  std::vector<char> kinds(cross.map.TotalMarkers(), 0);
  if (cross.config.dominant_share <= 0.0) return kinds;
  SimRandom rng(StreamSeed(cross.config.seed, kDominantStream));
  for (char& kind : kinds) {
    // Both Bernoulli draws are taken for every marker, dominant or not, so each marker uses the
    // generator in the same way whatever it turns out to be.
    const bool dominant = rng.Bernoulli(cross.config.dominant_share);
    const bool for_p1 = rng.Bernoulli(0.5);
    if (dominant) kind = for_p1 ? 'C' : 'D';
  }
  return kinds;
}

char LinkageGenotypeChar(std::int8_t genotype, char kind) {
  // A C marker writes C for both the P1 homozygote and the heterozygote, and a D marker writes D
  // for the heterozygote and P2. All other cases, missing included, fall through to the codominant
  // letters.
  if (kind == 'C' && (genotype == kP1 || genotype == kHet)) return 'C';
  if (kind == 'D' && (genotype == kP2 || genotype == kHet)) return 'D';
  return OwnGenotypeChar(genotype);
}

std::string LinkageMarkerCodeLine(const SimulatedCross& cross) {
  // The F1P1=C and F1P2=D codes are declared only when dominant markers can occur.
  return cross.config.dominant_share > 0.0 ? "_MarkerCode\tP1=A\tP2=B\tF1=H\tF1P1=C\tF1P2=D"
                                           : "_MarkerCode\tP1=A\tP2=B\tF1=H";
}

std::vector<int> LinkageMarkerOrder(const SimulatedCross& cross) {
  std::vector<int> order;
  // Map markers take 0 to TotalMarkers - 1, and distorted marker k takes -1 - k. For example, two
  // distorted markers add -1 and -2.
  for (int m = 0; m < cross.map.TotalMarkers(); ++m) order.push_back(m);
  for (int k = 0; k < cross.config.distorted_markers; ++k) order.push_back(-1 - k);
  SimRandom rng(StreamSeed(cross.config.seed, kShuffleStream));
  // Fisher-Yates shuffle.
  for (std::size_t i = order.size(); i > 1; --i) {
    // The remainder puts j in 0 to i - 1, so position i - 1 swaps with any position up to and
    // including itself.
    const std::size_t j = static_cast<std::size_t>(rng.Next() % i);
    std::swap(order[i - 1], order[j]);
  }
  return order;
}

// The whole own data file is built in memory and only its trait header lines and trait section are
// kept. This way the linkage file's traits match the own data file exactly.
void TraitPartOfOwnData(const SimulatedCross& cross, std::vector<std::string>& header_lines,
                        std::string& trait_part) {
  std::ostringstream own;
  WriteOwnData(cross, own);
  const std::string own_text = own.str();
  std::istringstream own_lines(own_text);
  std::string line;
  header_lines.clear();
  while (std::getline(own_lines, line)) {
    for (const char* keyword :
         {"_Observations", "_Environments", "_Replications", "_TraitNumber"}) {
      // rfind from position 0 tests for the keyword as a line prefix. Matching lines are kept in
      // the order the own data file writes them.
      if (line.rfind(keyword, 0) == 0) header_lines.push_back(line);
    }
  }
  // Everything from "*TraitBegin*" to the end of the text is kept, including "*TraitEnd*" and its
  // newline. WriteOwnData always writes that keyword.
  trait_part = own_text.substr(own_text.find("*TraitBegin*"));
}

void WriteLinkageData(const SimulatedCross& cross, std::ostream& out) {
  const SimConfig& config = cross.config;
  // The map's markers in one list, chromosome by chromosome.
  std::vector<std::string> names;
  // where[m] maps the genome-wide marker index m back to its chromosome and marker, in the same
  // chromosome-by-chromosome numbering that LinkageMarkerOrder and DominantKinds use.
  std::vector<std::pair<int, int>> where;  // chromosome, marker
  for (std::size_t c = 0; c < cross.map.marker_names.size(); ++c) {
    for (std::size_t m = 0; m < cross.map.marker_names[c].size(); ++m) {
      names.push_back(cross.map.marker_names[c][m]);
      where.emplace_back(static_cast<int>(c), static_cast<int>(m));
    }
  }
  const std::vector<std::string> distorted_names = DistortedMarkerNames(config.distorted_markers);
  std::vector<std::vector<std::int8_t>> distorted(config.distorted_markers,
                                                  std::vector<std::int8_t>(config.individuals));
  // Distorted genotypes are drawn marker by marker and individual by individual. Each is then
  // overwritten with kMissing at the individual's rate from MissingRateOf.
  SimRandom rng(StreamSeed(config.seed, kDistortedStream));
  const DistortedShares shares = SharesOf(config.cross);
  for (auto& marker : distorted) {
    for (int ind = 0; ind < config.individuals; ++ind) {
      marker[ind] = DrawDistorted(shares, rng);
      if (rng.Bernoulli(MissingRateOf(config, ind))) marker[ind] = kMissing;
    }
  }
  const std::vector<int> order = LinkageMarkerOrder(cross);
  const std::vector<char> kinds = DominantKinds(cross);

  std::vector<std::string> trait_header;
  std::string trait_part;
  TraitPartOfOwnData(cross, trait_header, trait_part);

  out << "#\tLinkage marker data for Coravel: markers in no particular order\n\n";
  out << "_Population\t" << CrossName(config.cross) << "\n";
  out << "_Genotypes\t" << config.individuals << "\n";
  for (const std::string& header : trait_header) out << header << "\n";
  out << "_TotalMarker\t" << order.size() << "\n";
  out << LinkageMarkerCodeLine(cross) << "\n\n";
  out << "*MarkerBegin*\n";
  out << "ind#\tSex";
  // A negative entry names a distorted marker. For example, -2 gives distorted_names[1], which is
  // D2.
  for (const int m : order) out << "\t" << (m >= 0 ? names[m] : distorted_names[-1 - m]);
  out << ";\n";
  for (int ind = 0; ind < config.individuals; ++ind) {
    // The second column is the sex code, 0 for every individual.
    out << cross.individual_names[ind] << "\t0";
    for (const int m : order) {
      const std::int8_t genotype =
          m >= 0 ? cross.genotypes[where[m].first][ind][where[m].second] : distorted[-1 - m][ind];
      // Distorted markers are always written codominant, because kinds covers only the map's
      // markers.
      out << "\t" << (m >= 0 ? LinkageGenotypeChar(genotype, kinds[m]) : OwnGenotypeChar(genotype));
    }
    out << ";\n";
  }
  out << "*MarkerEnd*\n\n";
  // The trait section copied from the own data file closes the linkage file.
  out << trait_part;
}

void WriteLinkageTruth(const SimulatedCross& cross, std::ostream& out) {
  const DistortedShares shares = SharesOf(cross.config.cross);
  out << "\nLinkage marker data: the markers of the map in a shuffled order and "
      << cross.config.distorted_markers << " distorted marker(s)";
  for (const std::string& name : DistortedMarkerNames(cross.config.distorted_markers)) {
    out << " " << name;
  }
  // The P2 share is printed as the remainder of the two stored shares.
  out << " drawn independently of the map with the shares P1 " << shares.p1 << ", heterozygote "
      << shares.het << ", P2 " << 1.0 - shares.p1 - shares.het << "\n";
}

}  // namespace sim

// Segregation ratios of the marker genotypes of a two-parent population, chromosome by
// chromosome: which markers are typed codominantly and which dominantly, the share of each
// genotype class that a marker tells, and the test of the declared population's ratios against
// those of the other two-parent populations. Distorted segregation moves the ratios around a
// locus; a population of another type shows its own ratios on every chromosome.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace segregation {

// Genotype classes: 0 = QQ (P1 homozygote), 1 = Qq (heterozygote), 2 = qq (P2 homozygote).
inline constexpr int kClasses = 3;

// A two-parent population as its genotype ratios tell it.
struct PopulationRatios {
  const char* name;       // as a data file names it
  const char* described;  // as a message names it
  std::array<double, kClasses> share;
};

// F2 (1:2:1), backcross to P1 (1:1:0), backcross to P2 (0:1:1), doubled haploids or
// recombinant inbred lines (1:0:1).
extern const PopulationRatios kF2;
extern const PopulationRatios kB1;
extern const PopulationRatios kB2;
extern const PopulationRatios kLines;

// How a marker is typed. A dominant marker is typed in the codes of one phase: "not P2" with
// P2 (the P1 allele dominant) or "not P1" with P1. It stays dominant where a few of its calls
// are full ones (P1, F1, P2 read where the band could be scored) or genotyping errors: it is
// dominant when its dominant code outnumbers all its other calls but the homozygote it leaves,
// so that most of its calls are those of its phase. Any other marker is codominant; its
// dominant codes, if any, are partial genotypes that tell no class.
enum class MarkerKind { codominant, dominant_not_p2, dominant_not_p1 };

// The genotypes of one marker by code class (P1, P2, F1, F1P1, F1P2), missing left out.
struct MarkerCounts {
  std::array<long long, 5> of_code{};
  // Counts one genotype code (missing and codes of no class left out).
  void Add(char code, const std::vector<char>& mk_code);
  long long Typed() const;
};

// The codes of a chromosome's marker j; mk_code lists the code characters P1 ... F1P2.
MarkerCounts CountMarker(const std::vector<std::vector<char>>& chromosome, std::size_t j,
                         const std::vector<char>& mk_code);
MarkerKind KindOf(const MarkerCounts& counts);

// The genotypes of a marker that tell the share of a genotype class, and how many of them are
// of it: the P1, F1 and P2 codes of a codominant marker; of a dominant marker the recessive
// homozygote beside its dominant code ("not P2" markers tell qq, "not P1" markers QQ), its full
// calls counting with the class they name (a P1 or F1 call at a "not P2" marker is "not P2").
// False when the marker tells nothing of the class.
bool ClassShare(const MarkerCounts& counts, MarkerKind kind, int genotype_class, long long& seen,
                long long& told);

// A chromosome's markers, their kinds, and per genotype class the individuals that have a
// genotype telling it at one of the markers at least.
struct ChromosomeMarkers {
  std::vector<MarkerCounts> counts;
  std::vector<MarkerKind> kinds;
  std::array<long long, kClasses> individuals{};
};

// Every marker of every chromosome (genotypes per chromosome and individual).
std::vector<ChromosomeMarkers> ReadMarkers(
    const std::vector<std::vector<std::vector<char>>>& genotypes,
    const std::vector<std::vector<std::string>>& marker_names, const std::vector<char>& mk_code);

// The fewest individuals a chromosome needs to tell a share of `expected` from `other` (the
// declared population's and another's): the cut halfway between stays two binomial standard
// deviations (at the cut) away from the expected share, and at least kLeastTold individuals.
// Individuals, not genotypes: linked markers repeat each other's genotypes.
inline constexpr long long kLeastTold = 20;
long long LeastTold(double expected, double other);

// Chromosomes that must depart toward another population before a file is taken for it: with
// fewer, each departure may be distorted segregation around a locus (a lethal allele, a gamete
// killer), which ratios cannot tell from a wrong population type, and is only warned of.
inline constexpr int kChromosomesToRefuse = 4;
// The share of the telling chromosomes that must depart, as a fraction: one chromosome drifting
// across a cut by chance does not outvote nine that depart, nor one lethal region three.
inline constexpr int kDepartingParts = 3;
inline constexpr int kDepartingWhole = 4;
// Unlinked chromosomes are independent witnesses: the log-likelihood ratio of the other
// population against the declared one, summed over the chromosomes, each counted by its
// individuals, tells the two apart together once it reaches this LOD score (the odds of 1000
// to 1 that linkage analysis asks of a linkage), even where no chromosome has the individuals to
// tell them alone.
inline constexpr double kLodToTell = 3.0;
// The share that genotyping errors give a class the population lacks, in those likelihoods.
inline constexpr double kErrorShare = 0.01;

// The log-likelihood ratio (natural log) of a class share `other` against `expected`, given
// `seen` of `told` genotypes of the class and counted by `individuals`: individuals times the
// Bernoulli log-likelihood ratio at the observed share. Shares of 0 or 1 are taken at
// kErrorShare from them.
double LogRatio(long long seen, long long told, long long individuals, double expected,
                double other);

// What the chromosomes tell of the declared population against another.
struct ChromosomeTest {
  const PopulationRatios* other = nullptr;  // the population whose ratios the genotypes fit
  int genotype_class = 0;                   // the class the message names
  double cut = 0.0;                         // halfway between the two shares of that class
  long long seen = 0;                       // genotypes of the class over the file
  long long told = 0;                       // genotypes that tell the class over the file
  int chromosomes = 0;                      // chromosomes that tell the two populations apart
  int departing = 0;  // of them, those whose pooled shares stand on the other's side
  std::vector<std::size_t> departed;  // the departing chromosomes (indices), in map order
  // The chromosomes that tell the named class, those of them whose share stands on the other's
  // side of its cut, the share of these nearest the declared share, and the class's genotypes
  // on the departing chromosomes.
  int chromosomes_of_class = 0;
  int class_departing = 0;
  double nearest = 0.0;
  long long seen_departed = 0;
  long long told_departed = 0;
  // The telling chromosomes that hold the declared ratios, each with a class that keeps it on
  // the declared side of the cut and its share.
  std::vector<std::size_t> holding;
  std::vector<int> holding_classes;
  std::vector<double> holding_shares;
  // The chromosomes' evidence together: the LOD score of the other population against the
  // declared one, and, where it reaches kLodToTell, the telling chromosomes under the floor of
  // individuals alone (counted with the fewest and most individuals they have, and the floor).
  double lod = 0.0;
  int under_floor = 0;
  long long floor = 0;
  long long fewest = 0;
  long long most = 0;
  // At least kChromosomesToRefuse chromosomes depart, and they are at least kDepartingParts in
  // kDepartingWhole of those that tell.
  bool refuses = false;
};

// Tests the declared ratios against each of the others, chromosome by chromosome. A chromosome
// tells a class by which the two populations differ (by a quarter or more) alone when at least
// LeastTold individuals have a genotype telling it at its markers; its share is that of the
// genotypes of all those markers pooled, so that no single marker decides. Where two or more
// chromosomes have genotypes telling such a class, some of them under the floor, and together
// favour the other population by kLodToTell or more, every one of them tells (one chromosome is
// told by its floor alone). A chromosome departs toward the other population when its share
// of every class it tells by which the two differ most (the heterozygote of an F2 against inbred
// lines, 50 % against none, before their homozygotes, 25 % against 50 %) stands on the other's
// side of the cut halfway between them. The result holds every other population toward which a
// chromosome departs: those the file is refused as first, then by the number of departing
// chromosomes, then by the LOD score.
std::vector<ChromosomeTest> TestEachPopulation(const std::vector<ChromosomeMarkers>& markers,
                                               const PopulationRatios& declared,
                                               const std::vector<const PopulationRatios*>& others);

// The first of TestEachPopulation, or a test with other == nullptr when no chromosome departs.
ChromosomeTest TestChromosomes(const std::vector<ChromosomeMarkers>& markers,
                               const PopulationRatios& declared,
                               const std::vector<const PopulationRatios*>& others);

// The two-parent population among `candidates` whose shares of QQ, Qq and qq lie nearest
// `shares` (the smallest sum of absolute differences; the first of equals).
const PopulationRatios* NearestPopulation(const std::array<double, kClasses>& shares,
                                          const std::vector<const PopulationRatios*>& candidates);

// Percent text of a share, three significant digits.
std::string PercentText(double share);

}  // namespace segregation

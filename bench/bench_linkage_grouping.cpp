// How well linkage grouping recovers the chromosomes of simulated designs that a lab meets.
//
// Two tables of designs, markers shuffled and a few markers of distorted segregation added:
//  - lab designs: backcross and F2 of 150 to 250 individuals, 15 to 20 chromosomes of 60 to
//    120 cM with 5 to 15 markers each, 2 to 5 % of the genotypes missing, one backcross where
//    a block of half of the individuals is hardly typed; grouped at the defaults;
//  - hard designs: long chromosomes of many markers in small populations, genotyping errors,
//    and a selectively genotyped backcross whose block of half of the individuals misses 95 %
//    of its genotypes (half of all genotypes missing); each grouped by the linkage test at
//    every grouping level (0.05, 0.025, 0.01, 0.005);
//  - distorted designs: a backcross and an F2 whose segregation is distorted around the middle
//    of four chromosomes, all towards P1, grouped at every level;
//  - the lab and hard designs grouped by the distance criterion (below 50 cM and passing the
//    test at LOD 3.841);
//  - dominant designs: F2 whose markers are partly dominant (for P1 or for P2, half each),
//    grouped at every level: 30 % dominant markers on a map of 11 cM intervals (held to the
//    hard designs' goal), and half of the markers dominant on sparse maps of up to 30 cM
//    intervals with genotyping errors, where two dominant markers of opposite phase carry
//    little information (it must join nothing; its share is shown);
//  - sexed designs: F2 in which one parent sex has no crossing-over, of 100 and 200
//    individuals, the last chromosome sex-linked (or, in two designs of 100, none), with and
//    without genotyping errors, grouped at every filter level; the sex-linked groups must hold
//    only markers of the sex chromosome and the autosomal groups none of them
//    (misplaced == 0).
// The grouped map and marker data of every draw are written and loaded as a mapping run loads
// them (the trait section of the simulated file is carried over); a draw whose files do not
// load fails (unreadable).
//
// Scores of one grouping, over the kept map markers (those the segregation filter keeps):
//   own_group_share  share of the kept markers in their own chromosome's group, the written
//                    group that holds most of the chromosome's kept markers;
//   joined           written groups that hold markers of more than one chromosome;
//   split            chromosomes whose kept markers fall into two or more groups (written or
//                    not) of at least 2 of its markers;
//   strong_split     split chromosomes with two markers in different groups whose pair has a
//                    LOD score of 10 or more (linked far beyond chance, so never to be left
//                    apart); for the autosomes of sexed data the LOD score of an F2 with
//                    crossing-over in both sexes, as R/qtl's est.rf gives it;
//   order            rank correlation (absolute, Spearman) between the written order and the
//                    true order of each chromosome's markers in its own group.
// Acceptance, worst of 20 draws per design and level: joined == 0 and strong_split == 0;
// own_group_share >= 0.95 on the lab designs and >= 0.97 on the hard designs. The distorted
// designs must join nothing; their share is shown (the filter removes most of a distorted
// chromosome, and what is left of it can be fewer markers than a written group needs). With
// CORAVEL_BENCH_GROUPS set, the groups of every draw that splits or joins a chromosome, or
// leaves less than 97 % of the kept markers in their own groups, are listed on standard
// error, with the largest LOD between the groups of each split chromosome.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "formats/data_creator.h"
#include "linkage/linkage.h"
#include "linkage/linkage_data.h"
#include "linkage/linkage_f2.h"
#include "linkage/nocross_linkage.h"
#include "linkage/pair_classes.h"
#include "settings/analysis_settings.h"
#include "settings/linkage_settings.h"
#include "tools/sim_cross.h"
#include "tools/sim_linkage.h"
#include "tools/sim_random.h"
#include "tools/sim_sexed_linkage.h"

namespace {

struct Design {
  const char* name;
  sim::CrossType cross;
  int individuals;
  int chromosomes;
  int fewest_markers, most_markers;  // per chromosome, drawn between the two
  double shortest_cm, longest_cm;    // chromosome length, drawn between the two
  double missing_rate;
  double block_share;
  double block_rate;
  double error_rate;
  int distorted;
  std::uint64_t seed;
  // Regions of distorted segregation: the middle of each of the first chromosomes, all towards
  // the same parent, with these fitnesses of the P1 homozygote, heterozygote, P2 homozygote.
  int distorting_chromosomes = 0;
  double fitness[3] = {1.0, 1.0, 1.0};
  // Share of dominant markers; sexed data (the last chromosome sex-linked).
  double dominant_share = 0.0;
  bool sexed = false;
  bool sex_chromosome = true;  // sexed data: the last chromosome is sex-linked
  // Markers at positions drawn uniformly along each chromosome (its first at 0 and its last at
  // its length), as R/qtl's sim.map places them, in place of even spacing: gaps of 20 cM and
  // more between neighbours.
  bool uneven = false;
};

const Design kLabDesigns[] = {
    {"backcross 200", sim::CrossType::kBC1, 200, 18, 5, 15, 60, 120, 0.03, 0.0, 0.0, 0, 3, 5101},
    {"F2 250", sim::CrossType::kF2, 250, 20, 5, 15, 60, 120, 0.02, 0.0, 0.0, 0, 4, 5102},
    {"F2 150", sim::CrossType::kF2, 150, 15, 5, 15, 60, 120, 0.05, 0.0, 0.0, 0, 3, 5103},
    {"backcross 220, selective", sim::CrossType::kBC1, 220, 16, 5, 15, 60, 120, 0.03, 0.5, 0.95, 0,
     3, 5104},
    {"backcross 150", sim::CrossType::kBC1, 150, 20, 5, 15, 60, 120, 0.05, 0.0, 0.0, 0, 5, 5105},
};

const Design kHardDesigns[] = {
    {"BC1 150, 10 x 20, 120 cM, 5 % missing", sim::CrossType::kBC1, 150, 10, 20, 20, 120, 120, 0.05,
     0.0, 0.0, 0.0, 3, 6401},
    {"BC1 250, 19 x 9, 80-100 cM, selective", sim::CrossType::kBC1, 250, 19, 9, 9, 80, 100, 0.05,
     0.5, 0.95, 0.0, 3, 6402},
    {"F2 100, 12 x 20, 50-200 cM, 2 % missing, 1 % errors", sim::CrossType::kF2, 100, 12, 20, 20,
     50, 200, 0.02, 0.0, 0.0, 0.01, 3, 6403},
    {"F2 300, 19 x 21, 100 cM", sim::CrossType::kF2, 300, 19, 21, 21, 100, 100, 0.0, 0.0, 0.0, 0.0,
     3, 6404},
    {"F2 200, 20 x 10, 100 cM, 5 % missing, 1 % errors", sim::CrossType::kF2, 200, 20, 10, 10, 100,
     100, 0.05, 0.0, 0.0, 0.01, 3, 6405},
};

// The design with selection at the middle of its first chromosomes: the fitnesses of the
// heterozygote and the P2 homozygote (the P1 homozygote's being 1).
Design WithDistortion(Design design, int chromosomes, double heterozygote, double p2) {
  design.distorting_chromosomes = chromosomes;
  design.fitness[1] = heterozygote;
  design.fitness[2] = p2;
  return design;
}

// Designs whose segregation is distorted around a locus of four chromosomes, all towards P1
// (as selection during the making of a population does): the markers around each locus fail
// the segregation filter, and the distorted markers of different chromosomes look linked
// (two markers that both carry P1 in most individuals agree in most of them).
const Design kDistortedDesigns[] = {
    WithDistortion({"BC1 200, 12 x 15, 100 cM, 3 % missing, 4 regions at 87 % P1",
                    sim::CrossType::kBC1, 200, 12, 15, 15, 100, 100, 0.03, 0.0, 0.0, 0.0, 3, 6411},
                   4, 0.15, 1.0),
    WithDistortion({"F2 200, 12 x 15, 100 cM, 3 % missing, 1 % errors, 4 regions",
                    sim::CrossType::kF2, 200, 12, 15, 15, 100, 100, 0.03, 0.0, 0.0, 0.01, 3, 6412},
                   4, 0.5, 0.1),
};

Design WithDominant(Design design, double share) {
  design.dominant_share = share;
  return design;
}

Design Sexed(Design design) {
  design.sexed = true;
  design.distorted = 0;
  return design;
}

Design WithoutSexChromosome(Design design) {
  design.sex_chromosome = false;
  return design;
}

Design Uneven(Design design) {
  design.uneven = true;
  return design;
}

// F2 with dominant markers: a C marker (P2 excluded) and a D marker (P1 excluded) of two
// chromosomes must not look linked. The first is held to the goal of the hard designs, the
// second (sparse, half dominant) must join nothing.
const Design kDominantDesigns[] = {
    WithDominant({"F2 200, 20 x 10, 100 cM, 2 % missing, 30 % dominant", sim::CrossType::kF2, 200,
                  20, 10, 10, 100, 100, 0.02, 0.0, 0.0, 0.0, 3, 6421},
                 0.3),
    WithDominant({"F2 150, 15 x 5-15, 60-120 cM, 3 % missing, 1 % errors, 50 % dominant",
                  sim::CrossType::kF2, 150, 15, 5, 15, 60, 120, 0.03, 0.0, 0.0, 0.01, 3, 6422},
                 0.5),
};

// Sexed F2: autosomal markers must not be taken for sex-linked ones.
const Design kSexedDesigns[] = {
    Sexed({"sexed F2 100, 10 x 10, 100 cM, 2 % missing", sim::CrossType::kF2, 100, 10, 10, 10, 100,
           100, 0.02, 0.0, 0.0, 0.0, 0, 6431}),
    Sexed({"sexed F2 200, 12 x 12, 100 cM, 2 % missing", sim::CrossType::kF2, 200, 12, 12, 12, 100,
           100, 0.02, 0.0, 0.0, 0.0, 0, 6432}),
    Sexed(
        WithDominant({"sexed F2 200, 10 x 12, 100 cM, 2 % missing, 30 % dominant",
                      sim::CrossType::kF2, 200, 10, 12, 12, 100, 100, 0.02, 0.0, 0.0, 0.0, 0, 6433},
                     0.3)),
    // Chromosomes of 15 markers about 6.5 cM apart in 100 individuals: two markers of one
    // autosome share the chromosome of the parent without crossing-over however far apart
    // they lie, and that must keep each autosome whole.
    Uneven(Sexed({"sexed F2 100, 8 x 15 + sex chromosome, 90-100 cM uneven, 2 % missing",
                  sim::CrossType::kF2, 100, 9, 15, 15, 90, 100, 0.02, 0.0, 0.0, 0.0, 0, 6434})),
    Uneven(
        Sexed({"sexed F2 100, 8 x 15 + sex chromosome, 90-100 cM uneven, 2 % missing, 1 % errors",
               sim::CrossType::kF2, 100, 9, 15, 15, 90, 100, 0.02, 0.0, 0.0, 0.01, 0, 6435})),
    Uneven(WithoutSexChromosome(
        Sexed({"sexed F2 100, 9 x 15 autosomes, 90-100 cM uneven, 2 % missing", sim::CrossType::kF2,
               100, 9, 15, 15, 90, 100, 0.02, 0.0, 0.0, 0.0, 0, 6436}))),
    Uneven(WithoutSexChromosome(
        Sexed({"sexed F2 100, 9 x 15 autosomes, 90-100 cM uneven, 2 % missing, 1 % errors",
               sim::CrossType::kF2, 100, 9, 15, 15, 90, 100, 0.02, 0.0, 0.0, 0.01, 0, 6437}))),
};

const double kLevels[] = {0.05, 0.025, 0.01, 0.005};

// A pair linked far beyond chance.
constexpr double kStrongLod = 10.0;

sim::SimConfig ConfigOf(const Design& design) {
  sim::SimConfig config;
  config.cross = design.cross;
  config.individuals = design.individuals;
  config.chromosomes = design.chromosomes;
  config.missing_rate = design.missing_rate;
  config.missing_block_share = design.block_share;
  config.missing_block_rate = design.block_rate;
  config.error_rate = design.error_rate;
  config.distorted_markers = design.distorted;
  config.dominant_share = design.dominant_share;
  config.seed = design.seed;
  config.markers.clear();
  sim::SimRandom rng(sim::StreamSeed(design.seed, 99));
  const int marker_range = design.most_markers - design.fewest_markers + 1;
  for (int c = 0; c < design.chromosomes; ++c) {
    config.markers.push_back(design.fewest_markers +
                             static_cast<int>(rng.Uniform() * marker_range));
    config.lengths.push_back(design.shortest_cm +
                             (design.longest_cm - design.shortest_cm) * rng.Uniform());
  }
  for (int c = 0; c < design.distorting_chromosomes; ++c) {
    sim::DistortingLocus locus;
    locus.chromosome = c;
    locus.position = 0.5 * config.lengths[c];
    std::copy(std::begin(design.fitness), std::end(design.fitness), locus.fitness);
    config.distorting.push_back(locus);
  }
  return config;
}

// Chromosome of a map marker C<chromosome>M<number>; 0 for the distorted markers D<k>.
int ChromosomeOf(const std::string& name) {
  if (name.empty() || name[0] != 'C') return 0;
  return std::stoi(name.substr(1, name.find('M') - 1));
}

// Position of a map marker on its chromosome (its number).
int NumberOf(const std::string& name) { return std::stoi(name.substr(name.find('M') + 1)); }

// Spearman's rank correlation of two lists of distinct values.
double RankCorrelation(const std::vector<int>& x, const std::vector<int>& y) {
  const auto ranks = [](const std::vector<int>& v) {
    std::vector<int> order(v.size());
    for (std::size_t k = 0; k < v.size(); ++k) order[k] = static_cast<int>(k);
    std::sort(order.begin(), order.end(), [&](int p, int q) { return v[p] < v[q]; });
    std::vector<double> rank(v.size());
    for (std::size_t k = 0; k < order.size(); ++k) rank[order[k]] = static_cast<double>(k);
    return rank;
  };
  const std::vector<double> rx = ranks(x), ry = ranks(y);
  const double n = static_cast<double>(x.size());
  double d2 = 0.0;
  for (std::size_t k = 0; k < x.size(); ++k) d2 += (rx[k] - ry[k]) * (rx[k] - ry[k]);
  return 1.0 - 6.0 * d2 / (n * (n * n - 1.0));
}

struct Score {
  int kept = 0;
  int misplaced = 0;   // sexed data: markers in a group of the other kind (sex-linked or not)
  std::string misplaced_names;
  int unreadable = 0;  // grouped files a mapping run does not load
  int right = 0;
  int split = 0;
  int strong_split = 0;
  int joined = 0;
  int groups = 0;
  int distorted_kept = 0;
  std::vector<double> orders;            // rank correlation of each chromosome in its own group
  std::vector<std::string> composition;  // per written group: its markers by chromosome
  std::string split_lods;  // the largest LOD between the pieces of each split chromosome
  double OwnShare() const { return static_cast<double>(right) / kept; }
  double MeanOrder() const {
    double sum = 0.0;
    for (const double o : orders) sum += o;
    return orders.empty() ? 1.0 : sum / static_cast<double>(orders.size());
  }
  double LowestOrder() const {
    return orders.empty() ? 1.0 : *std::min_element(orders.begin(), orders.end());
  }
};

// The LOD score of two autosomal markers of sexed data as R/qtl's est.rf gives it for an F2:
// one recombination fraction in both parents' meioses, against free recombination in both
// (the two markers on different chromosomes).
double IntercrossLod(const linkage& analysis, int a, int b) {
  linkage_F2 intercross;
  intercross.generations = {{1, 1}};
  const CaseOfPair pair = PairCase(analysis.marker_types[a], analysis.marker_types[b]);
  const PairCounts counts = analysis.pair_counts(a, b);
  const double r = intercross.search_r(0.0, 0.5, pair.pair_case, counts);
  return intercross.lod_score(counts, pair.pair_case, r);
}

// Whether a mapping run loads the grouped map and marker data.
bool MappingLoads(const std::string& map, const std::string& data) {
  try {
    AnalysisSettings settings;
    return data_creator::create(FileDialect::own, map, data, settings) != nullptr;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "grouped files not loaded: %s\n", error.what());
    return false;
  }
}

// A level of 0 groups by the distance criterion at the default critical distance.
Score GroupAndScore(const Design& design, double grouping_level,
                    double filter_level = LinkageSettings{}.filter_level) {
  sim::SimulatedCross cross = sim::SimulateCross(ConfigOf(design));
  if (design.uneven) {
    // The sexed writer draws the genotypes along these positions.
    sim::SimRandom rng(sim::StreamSeed(design.seed, 98));
    for (std::vector<double>& positions : cross.map.positions) {
      const double length = positions.back();
      for (std::size_t m = 1; m + 1 < positions.size(); ++m) positions[m] = length * rng.Uniform();
      std::sort(positions.begin(), positions.end());
    }
  }
  const std::string folder = std::filesystem::temp_directory_path() /
                             ("coravel_bench_grouping_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string data = folder + "/markers.txt";
  {
    std::ofstream out(data);
    if (design.sexed) {
      sim::WriteSexedLinkageData(cross, out, design.sex_chromosome);
    } else {
      sim::WriteLinkageData(cross, out);
    }
  }
  const linkage_data reader(data);
  const std::unique_ptr<linkage> analysis = create_linkage(reader);
  LinkageSettings settings;
  settings.grouping_criterion = grouping_level > 0.0 ? 0 : 1;
  if (grouping_level > 0.0) settings.grouping_level = grouping_level;
  settings.filter_level = filter_level;
  analysis->init(reader, folder + "/g.map", folder + "/g.txt", settings);
  analysis->run();
  Score score;
  try {
    analysis->output();
    score.unreadable = MappingLoads(folder + "/g.map", folder + "/g.txt") ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "grouped files not written: %s\n", error.what());
    score.unreadable = 1;
  }
  std::filesystem::remove_all(folder);

  std::vector<std::string> names = analysis->marker_names;
  // Sexed data: the sex chromosome (the last) must be in the sex-linked groups alone.
  const auto* sexed = dynamic_cast<const Nocrosslinkage*>(analysis.get());
  if (sexed != nullptr) {
    const int sex_chromosome = design.sex_chromosome ? design.chromosomes : -1;
    for (const std::string& name : names) {
      if (ChromosomeOf(name) != sex_chromosome) continue;
      ++score.misplaced;
      score.misplaced_names += " " + name + " (autosomal)";
    }
    for (const std::string& name : sexed->sex_linked_names) {
      if (ChromosomeOf(name) == sex_chromosome) continue;
      ++score.misplaced;
      score.misplaced_names += " " + name + " (sex-linked)";
    }
    names.insert(names.end(), sexed->sex_linked_names.begin(), sexed->sex_linked_names.end());
  }
  for (const std::string& name : names)
    ++(ChromosomeOf(name) > 0 ? score.kept : score.distorted_kept);

  // Written groups: joins, and each chromosome's own group with its markers in written order.
  std::map<int, std::pair<int, int>> own;                   // chromosome: (group, markers in it)
  std::vector<std::map<int, std::vector<int>>> numbers_in;  // per written group and chromosome
  for (const linkage::WrittenGroup& group : analysis->written_groups()) {
    ++score.groups;
    std::map<int, std::vector<int>>& in = numbers_in.emplace_back();
    for (const linkage::WrittenMarker& marker : group.markers) {
      const int c = ChromosomeOf(*marker.name);
      in[c].push_back(c > 0 ? NumberOf(*marker.name) : 0);
    }
    int chromosomes = 0;
    score.composition.emplace_back();
    for (const auto& [c, numbers] : in) {
      chromosomes += c > 0 ? 1 : 0;
      score.composition.back() +=
          (c > 0 ? "C" + std::to_string(c) : "D") + "x" + std::to_string(numbers.size()) + " ";
      const int count = static_cast<int>(numbers.size());
      if (c > 0 && (own.count(c) == 0 || count > own[c].second)) {
        own[c] = {score.groups - 1, count};
      }
    }
    if (chromosomes > 1) ++score.joined;
  }
  for (const auto& [c, place] : own) {
    score.right += place.second;
    const std::vector<int>& numbers = numbers_in[place.first][c];
    if (numbers.size() < 3) continue;
    std::vector<int> written(numbers.size());
    for (std::size_t k = 0; k < written.size(); ++k) written[k] = static_cast<int>(k);
    score.orders.push_back(std::fabs(RankCorrelation(written, numbers)));
  }

  // Splits over all groups, written or not (sexed data: the sex-linked groups after the
  // others, their markers after the autosomal ones).
  std::vector<int> group_of(names.size());
  for (std::size_t g = 0; g < analysis->groups.size(); ++g) {
    for (const int m : analysis->groups[g]) group_of[m] = static_cast<int>(g);
  }
  const std::size_t autosomal = analysis->marker_names.size();
  if (sexed != nullptr) {
    for (std::size_t g = 0; g < sexed->sex_linked_groups.size(); ++g) {
      for (const int m : sexed->sex_linked_groups[g]) {
        group_of[autosomal + m] = static_cast<int>(analysis->groups.size() + g);
      }
    }
  }
  for (int c = 1; c <= design.chromosomes; ++c) {
    std::map<int, int> markers_in;
    std::vector<int> rows;
    for (std::size_t m = 0; m < names.size(); ++m) {
      if (ChromosomeOf(names[m]) != c) continue;
      ++markers_in[group_of[m]];
      rows.push_back(static_cast<int>(m));
    }
    int pieces = 0;
    for (const auto& [g, count] : markers_in) pieces += count >= 2 ? 1 : 0;
    if (pieces < 2) continue;
    ++score.split;
    double best = 0.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (std::size_t j = i + 1; j < rows.size(); ++j) {
        if (group_of[rows[i]] == group_of[rows[j]]) continue;
        const std::size_t a = rows[i], b = rows[j];
        if (a >= autosomal && b >= autosomal) {
          best = std::max(best, sexed->sex_linked_lods[a - autosomal][b - autosomal]);
        } else if (a < autosomal && b < autosomal) {
          best = std::max(best, sexed != nullptr ? IntercrossLod(*analysis, rows[i], rows[j])
                                                 : analysis->pair_lod(rows[i], rows[j]));
        }
      }
    }
    score.strong_split += best >= kStrongLod ? 1 : 0;
    score.split_lods += " C" + std::to_string(c) + " LOD " + std::to_string(best).substr(0, 5);
  }

  // The groups of a design that is not recovered whole, on standard error when asked for.
  if ((score.split > 0 || score.joined > 0 || score.misplaced > 0 || score.unreadable > 0 ||
       score.OwnShare() < 0.97) &&
      std::getenv("CORAVEL_BENCH_GROUPS") != nullptr) {
    std::fprintf(stderr, "%s, seed %llu, level %g (0: distance):", design.name,
                 static_cast<unsigned long long>(design.seed), grouping_level);
    for (const std::string& group : score.composition) std::fprintf(stderr, " [%s]", group.c_str());
    std::fprintf(stderr, "; split:%s; misplaced %d%s, unreadable %d\n", score.split_lods.c_str(),
                 score.misplaced, score.misplaced_names.c_str(), score.unreadable);
  }
  return score;
}

void GroupingOfADesign(benchmark::State& state) {
  const Design& design = kLabDesigns[state.range(0)];
  state.SetLabel(design.name);
  Score score;
  for (auto _ : state) score = GroupAndScore(design, LinkageSettings{}.grouping_level);
  state.counters["own_group_share"] = score.OwnShare();
  state.counters["split"] = score.split;
  state.counters["strong_split"] = score.strong_split;
  state.counters["joined"] = score.joined;
  state.counters["groups"] = score.groups;
  state.counters["chromosomes"] = design.chromosomes;
  state.counters["kept"] = score.kept;
  state.counters["distorted_kept"] = score.distorted_kept;
  state.counters["unreadable"] = score.unreadable;
  state.counters["order_mean"] = score.MeanOrder();
}

BENCHMARK(GroupingOfADesign)
    ->DenseRange(0, static_cast<int>(std::size(kLabDesigns)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A design drawn with 20 seeds at one grouping level: the lowest share, the splits, strong
// splits and joins summed over the draws, the draws failing the acceptance, and the order.
void OverDraws(benchmark::State& state, const Design& base, double level, double least_share,
               double filter_level = LinkageSettings{}.filter_level) {
  state.SetLabel(std::string(base.name) +
                 (level > 0.0 ? ", level " + std::to_string(level).substr(0, 5) : ", distance") +
                 (base.sexed ? ", filter " + std::to_string(filter_level).substr(0, 5) : ""));
  double lowest = 1.0, order_sum = 0.0, order_lowest = 1.0;
  int split = 0, strong_split = 0, joined = 0, failed = 0, kept = 0, misplaced = 0, unreadable = 0;
  for (auto _ : state) {
    for (int draw = 1; draw <= 20; ++draw) {
      Design design = base;
      design.seed = base.seed + 1000 * static_cast<std::uint64_t>(draw);
      const Score score = GroupAndScore(design, level, filter_level);
      misplaced += score.misplaced;
      unreadable += score.unreadable;
      lowest = std::min(lowest, score.OwnShare());
      split += score.split;
      strong_split += score.strong_split;
      joined += score.joined;
      kept += score.kept;
      order_sum += score.MeanOrder();
      order_lowest = std::min(order_lowest, score.LowestOrder());
      failed += score.joined > 0 || score.strong_split > 0 || score.misplaced > 0 ||
                score.unreadable > 0 || score.OwnShare() < least_share;
    }
  }
  state.counters["misplaced"] = misplaced;
  state.counters["unreadable"] = unreadable;
  state.counters["lowest_share"] = lowest;
  state.counters["split"] = split;
  state.counters["strong_split"] = strong_split;
  state.counters["joined"] = joined;
  state.counters["draws_failing"] = failed;
  state.counters["kept_mean"] = kept / 20.0;
  state.counters["order_mean"] = order_sum / 20.0;
  state.counters["order_lowest"] = order_lowest;
}

void LabDesignOverSeeds(benchmark::State& state) {
  OverDraws(state, kLabDesigns[state.range(0)], LinkageSettings{}.grouping_level, 0.95);
}

BENCHMARK(LabDesignOverSeeds)
    ->DenseRange(0, static_cast<int>(std::size(kLabDesigns)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Arguments: the hard design and the grouping level, by index.
void HardDesignAtLevel(benchmark::State& state) {
  OverDraws(state, kHardDesigns[state.range(0)], kLevels[state.range(1)], 0.97);
}

BENCHMARK(HardDesignAtLevel)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kHardDesigns)) - 1, 1),
                   benchmark::CreateDenseRange(0, static_cast<int>(std::size(kLevels)) - 1, 1)})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The lab and hard designs grouped by the distance criterion (50 cM).
void DesignByDistance(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const int labs = static_cast<int>(std::size(kLabDesigns));
  OverDraws(state, k < labs ? kLabDesigns[k] : kHardDesigns[k - labs], 0.0, k < labs ? 0.95 : 0.97);
}

BENCHMARK(DesignByDistance)
    ->DenseRange(0, static_cast<int>(std::size(kLabDesigns) + std::size(kHardDesigns)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Arguments: the distorted design and the grouping level, by index.
void DistortedDesignAtLevel(benchmark::State& state) {
  OverDraws(state, kDistortedDesigns[state.range(0)], kLevels[state.range(1)], 0.0);
}

BENCHMARK(DistortedDesignAtLevel)
    ->ArgsProduct(
        {benchmark::CreateDenseRange(0, static_cast<int>(std::size(kDistortedDesigns)) - 1, 1),
         benchmark::CreateDenseRange(0, static_cast<int>(std::size(kLevels)) - 1, 1)})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Arguments: the dominant design and the grouping level, by index.
void DominantDesignAtLevel(benchmark::State& state) {
  OverDraws(state, kDominantDesigns[state.range(0)], kLevels[state.range(1)],
            state.range(0) == 0 ? 0.97 : 0.0);
}

BENCHMARK(DominantDesignAtLevel)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kDominantDesigns)) - 1,
                                               1),
                   benchmark::CreateDenseRange(0, static_cast<int>(std::size(kLevels)) - 1, 1)})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Arguments: the sexed design and the filter level, by index; grouped at the default level.
void SexedDesignAtFilterLevel(benchmark::State& state) {
  OverDraws(state, kSexedDesigns[state.range(0)], LinkageSettings{}.grouping_level, 0.97,
            kLevels[state.range(1)]);
}

BENCHMARK(SexedDesignAtFilterLevel)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kSexedDesigns)) - 1,
                                               1),
                   benchmark::CreateDenseRange(0, static_cast<int>(std::size(kLevels)) - 1, 1)})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

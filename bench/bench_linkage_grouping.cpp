// How well linkage grouping with every option at its default recovers the chromosomes of
// simulated designs that a lab meets: backcross and F2 of 150 to 250 individuals, 15 to 20
// chromosomes of 60 to 120 cM with 5 to 15 markers each, markers shuffled, 2 to 5 % of the
// genotypes missing, a few markers of distorted segregation, and one backcross where a block
// of half of the individuals is hardly typed (selective genotyping), so that about half of
// all genotypes are missing.
//
// Each design is grouped once; the counters are the scores:
//   own_group_share  share of the kept map markers (those the segregation filter keeps) that
//                    lie in a written group whose majority is their own chromosome;
//   split            written groups beyond the first whose majority is the same chromosome,
//                    plus chromosomes that are the majority of no group;
//   joined           written groups that hold markers of more than one chromosome;
//   groups, kept, chromosomes, distorted_kept.
// Acceptance: own_group_share >= 0.95 and joined == 0 on every design. With
// CORAVEL_BENCH_GROUPS set, the groups of every draw that splits or joins a chromosome are
// listed on standard error.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "linkage/linkage.h"
#include "linkage/linkage_data.h"
#include "settings/linkage_settings.h"
#include "tools/sim_cross.h"
#include "tools/sim_linkage.h"
#include "tools/sim_random.h"

namespace {

struct Design {
  const char* name;
  sim::CrossType cross;
  int individuals;
  int chromosomes;
  double missing_rate;
  double block_share;
  double block_rate;
  int distorted;
  std::uint64_t seed;
};

const Design kDesigns[] = {
    {"backcross 200", sim::CrossType::kBC1, 200, 18, 0.03, 0.0, 0.0, 3, 5101},
    {"F2 250", sim::CrossType::kF2, 250, 20, 0.02, 0.0, 0.0, 4, 5102},
    {"F2 150", sim::CrossType::kF2, 150, 15, 0.05, 0.0, 0.0, 3, 5103},
    {"backcross 220, selective", sim::CrossType::kBC1, 220, 16, 0.03, 0.5, 0.95, 3, 5104},
    {"backcross 150", sim::CrossType::kBC1, 150, 20, 0.05, 0.0, 0.0, 5, 5105},
};

// Lengths of 60 to 120 cM and 5 to 15 markers per chromosome, drawn from the design's seed.
sim::SimConfig ConfigOf(const Design& design) {
  sim::SimConfig config;
  config.cross = design.cross;
  config.individuals = design.individuals;
  config.chromosomes = design.chromosomes;
  config.missing_rate = design.missing_rate;
  config.missing_block_share = design.block_share;
  config.missing_block_rate = design.block_rate;
  config.distorted_markers = design.distorted;
  config.seed = design.seed;
  config.markers.clear();
  sim::SimRandom rng(sim::StreamSeed(design.seed, 99));
  for (int c = 0; c < design.chromosomes; ++c) {
    config.markers.push_back(5 + static_cast<int>(rng.Uniform() * 11.0));
    config.lengths.push_back(60.0 + 60.0 * rng.Uniform());
  }
  return config;
}

// Chromosome of a map marker C<chromosome>M<number>; 0 for the distorted markers D<k>.
int ChromosomeOf(const std::string& name) {
  if (name.empty() || name[0] != 'C') return 0;
  return std::stoi(name.substr(1, name.find('M') - 1));
}

struct Score {
  int kept = 0;
  int right = 0;
  int split = 0;
  int joined = 0;
  int groups = 0;
  int distorted_kept = 0;
  std::vector<std::string> composition;  // per written group: its markers by chromosome
};

Score GroupAndScore(const Design& design) {
  const sim::SimulatedCross cross = sim::SimulateCross(ConfigOf(design));
  const std::string folder = std::filesystem::temp_directory_path() /
                             ("coravel_bench_grouping_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string data = folder + "/markers.txt";
  {
    std::ofstream out(data);
    sim::WriteLinkageData(cross, out);
  }
  const linkage_data reader(data);
  const std::unique_ptr<linkage> analysis = create_linkage(reader);
  analysis->init(reader, folder + "/g.map", folder + "/g.txt", LinkageSettings{});
  analysis->run();
  std::filesystem::remove_all(folder);

  Score score;
  for (const std::string& name : analysis->marker_names) {
    ++(ChromosomeOf(name) > 0 ? score.kept : score.distorted_kept);
  }
  std::map<int, int> groups_led;  // chromosome: groups whose majority it is
  for (const linkage::WrittenGroup& group : analysis->written_groups()) {
    ++score.groups;
    std::map<int, int> count;
    for (const linkage::WrittenMarker& marker : group.markers) ++count[ChromosomeOf(*marker.name)];
    int majority = 0, most = -1;
    for (const auto& [chromosome, n] : count) {
      if (chromosome > 0 && n > most) majority = chromosome, most = n;
    }
    int chromosomes = 0;
    for (const auto& [chromosome, n] : count) chromosomes += chromosome > 0 ? 1 : 0;
    if (chromosomes > 1) ++score.joined;
    score.composition.emplace_back();
    for (const auto& [chromosome, n] : count) {
      score.composition.back() +=
          (chromosome > 0 ? "C" + std::to_string(chromosome) : "D") + "x" + std::to_string(n) + " ";
    }
    if (majority > 0) {
      ++groups_led[majority];
      score.right += count[majority];
    }
  }
  for (int c = 1; c <= design.chromosomes; ++c) {
    const int led = groups_led.count(c) ? groups_led[c] : 0;
    score.split += led == 0 ? 1 : led - 1;
  }
  // The groups of a design that is not recovered whole, on standard error when asked for.
  if ((score.split > 0 || score.joined > 0) && std::getenv("CORAVEL_BENCH_GROUPS") != nullptr) {
    std::fprintf(stderr, "%s, seed %llu:", design.name,
                 static_cast<unsigned long long>(design.seed));
    for (const std::string& group : score.composition) std::fprintf(stderr, " [%s]", group.c_str());
    std::fprintf(stderr, "\n");
  }
  return score;
}

void GroupingOfADesign(benchmark::State& state) {
  const Design& design = kDesigns[state.range(0)];
  state.SetLabel(design.name);
  Score score;
  for (auto _ : state) score = GroupAndScore(design);
  state.counters["own_group_share"] = static_cast<double>(score.right) / score.kept;
  state.counters["split"] = score.split;
  state.counters["joined"] = score.joined;
  state.counters["groups"] = score.groups;
  state.counters["chromosomes"] = design.chromosomes;
  state.counters["kept"] = score.kept;
  state.counters["distorted_kept"] = score.distorted_kept;
}

BENCHMARK(GroupingOfADesign)
    ->DenseRange(0, static_cast<int>(std::size(kDesigns)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same design drawn with 20 other seeds: the lowest share, and the splits and joins
// summed over the draws.
void GroupingOfADesignOverSeeds(benchmark::State& state) {
  Design design = kDesigns[state.range(0)];
  state.SetLabel(design.name);
  double lowest = 1.0;
  int split = 0, joined = 0, failed = 0;
  for (auto _ : state) {
    for (int draw = 1; draw <= 20; ++draw) {
      design.seed = kDesigns[state.range(0)].seed + 1000 * static_cast<std::uint64_t>(draw);
      const Score score = GroupAndScore(design);
      lowest = std::min(lowest, static_cast<double>(score.right) / score.kept);
      split += score.split;
      joined += score.joined;
      failed += score.joined > 0 || score.right < 0.95 * score.kept ? 1 : 0;
    }
  }
  state.counters["lowest_share"] = lowest;
  state.counters["split"] = split;
  state.counters["joined"] = joined;
  state.counters["draws_failing"] = failed;
}

BENCHMARK(GroupingOfADesignOverSeeds)
    ->DenseRange(0, static_cast<int>(std::size(kDesigns)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

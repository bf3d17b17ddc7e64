// The simulator's own pseudo-random generator (SplitMix64) with the uniform, normal and
// exponential deviates a simulated cross needs. Every generator owns its state, so a run
// of the simulator never touches the program-wide generator and always repeats exactly.
#pragma once

#include <cstdint>

namespace sim {

// Seed of the independent stream number `stream` derived from a user seed, so that
// genotypes, missing-data masks and phenotypes are drawn from separate streams.
std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t stream);

class SimRandom {
 public:
  explicit SimRandom(std::uint64_t seed) : state_(seed) {}

  // Next 64 random bits.
  std::uint64_t Next();
  // Uniform deviate in the open interval (0, 1).
  double Uniform();
  // True with probability p.
  bool Bernoulli(double p) { return Uniform() < p; }
  // Standard normal deviate (Marsaglia's polar method).
  double Normal();
  // Exponential deviate with the given rate (mean 1 / rate).
  double Exponential(double rate);

 private:
  std::uint64_t state_;
  bool has_spare_ = false;
  double spare_ = 0.0;
};

}  // namespace sim

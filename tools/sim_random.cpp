// SplitMix64 generator and the deviates built on it.
#include "tools/sim_random.h"

#include <cmath>

namespace sim {

namespace {

std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t stream) {
  return Mix(seed + 0x9E3779B97F4A7C15ULL * (stream + 1));
}

std::uint64_t SimRandom::Next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  return Mix(state_);
}

double SimRandom::Uniform() {
  // 53 random bits, shifted by half a step so that neither 0 nor 1 can occur.
  return (static_cast<double>(Next() >> 11) + 0.5) * 0x1.0p-53;
}

double SimRandom::Normal() {
  if (has_spare_) {
    has_spare_ = false;
    return spare_;
  }
  double u = 0.0;
  double v = 0.0;
  double s = 0.0;
  do {
    u = 2.0 * Uniform() - 1.0;
    v = 2.0 * Uniform() - 1.0;
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  const double factor = std::sqrt(-2.0 * std::log(s) / s);
  spare_ = v * factor;
  has_spare_ = true;
  return u * factor;
}

double SimRandom::Exponential(double rate) { return -std::log(Uniform()) / rate; }

}  // namespace sim

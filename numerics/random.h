// The uniform generator (multiplicative congruential, modulus 2^31 - 1, with a 32-entry
// shuffle table of each thread's own) and the deviates built on it. Each user owns its seed and starts
// it at FIXED_SEED, so every run repeats exactly.
#pragma once

inline constexpr int FIXED_SEED = -5251949;

namespace StatFunc {
double UniformRan(int* seed);
double UniformDev(double a, double b, int* seed);
double NormalDev(int* seed);
double chidev(int* seed, double df);
// Gamma deviate of shape a > 1 (scale 1).
double GammaDev(int* seed, double a);
}  // namespace StatFunc

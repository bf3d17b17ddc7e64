// Map functions that turn a map distance in cM into a recombination fraction: Haldane's,
// Haldane's accumulated over the selfing generations of recombinant inbred lines, and
// Kosambi's, with the program-wide choice among them; and the inverses of Haldane's and
// Kosambi's, which turn a recombination fraction into a distance.
#include "numerics/genetic_map.h"

#include <cmath>

#include "numerics/error.h"
#include "numerics/tolerance.h"

int g_map_function = 0;

namespace GenetFunc {

// r = (1 - exp(-2d)) / 2 with d in Morgans.
double haldance(double d) {
  if (d < 0) throw Error("Illegal distance value! GenetFunc::haldance");
  return (1.0 - std::exp(-0.02 * d)) * 0.5;
}

// Haldane's r of one meiosis, then R = 2r / (1 + 2r) for recombinant inbred lines by selfing.
double haldance_wadington(double d) {
  if (d < 0) throw Error("Illegal distance value! GenetFunc::haldance_wadington");
  const double x = haldance(d);
  return 2.0 * x / (2.0 * x + 1.0);
}

// r = tanh(2d) / 2 with d in Morgans. Beyond 350 Morgans exp(2d) would overflow; r is 0.5
// there to the last bit.
double kosambi(double d) {
  const double twice_morgans = 0.02 * d;
  if (Abs(twice_morgans) > 700.0) return Sign(0.5, d);
  const double e = std::exp(twice_morgans);
  return 0.5 * (e - 1.0 / e) / (e + 1.0 / e);
}

// d = -ln(1 - 2r) / 2 in Morgans.
double haldane_distance(double r) { return -50.0 * std::log(1.0 - 2.0 * r); }

// d = ln((1 + 2r) / (1 - 2r)) / 4 in Morgans.
double kosambi_distance(double r) { return 25.0 * std::log((1.0 + 2.0 * r) / (1.0 - 2.0 * r)); }

double r(double d) {
  switch (g_map_function) {
    case 0:
      return haldance(d);
    case 1:
      return haldance_wadington(d);
    case 2:
      return kosambi(d);
    default:
      throw Error("Illegal map GenetFunc! GenetFunc::r");
  }
}

}  // namespace GenetFunc

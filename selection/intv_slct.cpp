// The marker-interval selector: construction, the one-dimensional selection driver and the
// operations that do nothing in the root of the selector family.
//
// Still to be written in this file (they raise "not available yet" until then): GetCofactors,
// OutputResult, Prepare, Scan1D, NewHend3, IntervalCoeff, CalcuCriticalF, SearchPeak,
// IntervalModelSlct.
#include "selection/intv_slct.h"

#include <string>

#include "numerics/error.h"
#include "numerics/hend3.h"

namespace {

[[noreturn]] void NotYet(const char* what) {
  throw Error(std::string(what) + " is not available yet");
}

}  // namespace

intv_slct::intv_slct(data* pop) : _data(pop) {}

intv_slct::intv_slct() = default;

intv_slct::~intv_slct() = default;

void intv_slct::IntervalSlct(int permutations) {
  Prepare(permutations);
  Scan1D();
  CalcuCriticalF();
  SearchPeak();
  IntervalModelSlct();
}

void intv_slct::IntervalSlct2D() {}

void intv_slct::IntervalSlct3D() {}

void intv_slct::GetIntervals(ivector& out) const { out = _intervals; }

void intv_slct::GetCandidatePairs(std::vector<std::vector<ivector>>&) const {}

void intv_slct::GetCandidateTriplets(std::vector<std::vector<ivector>>&) const {}

bool intv_slct::GetCofactorsTriplet(int, int, int, int, matrix&) const { return false; }

bool intv_slct::GetCofactorsPair(int, int, int, matrix&) const { return false; }

bool intv_slct::GetCofactors(int, int, matrix&) const { NotYet("intv_slct::GetCofactors"); }

void intv_slct::OutputResultMV2D(int, std::vector<ivector>, std::ostream&, int) const {}

void intv_slct::OutputResultMV(int, ivector, std::ostream&, int) const {}

void intv_slct::OutputResult(int, std::ostream&, int) const { NotYet("intv_slct::OutputResult"); }

void intv_slct::Prepare(int) { NotYet("intv_slct::Prepare"); }

void intv_slct::Scan1D() { NotYet("intv_slct::Scan1D"); }

std::unique_ptr<Hend3_ST> intv_slct::NewHend3(int, int) const { NotYet("intv_slct::NewHend3"); }

void intv_slct::IntervalCoeff(int, int, matrix&) const { NotYet("intv_slct::IntervalCoeff"); }

void intv_slct::CalcuCriticalF() { NotYet("intv_slct::CalcuCriticalF"); }

void intv_slct::SearchPeak() { NotYet("intv_slct::SearchPeak"); }

void intv_slct::IntervalModelSlct() { NotYet("intv_slct::IntervalModelSlct"); }

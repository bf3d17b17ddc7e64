// Founder transition of crosses between four-way recombinant inbred lines: an unordered pair of
// founder alleles moves allele by allele with P1(a->a) = (1-r)/(1+2r), P1(a->b) = r/(1+2r).
#include "population/data_if2ri4.h"

data_IF2RI4::data_IF2RI4(FileDialect format, PopCode pop_type, const std::vector<int>& cross_info)
    : data(format, pop_type, cross_info) {
  SetParents(4);
}

data_IF2RI4::~data_IF2RI4() = default;

void data_IF2RI4::GenoTransMat(matrix& M, double r, int chr, int from_mk) const {
  const int n = 4;
  const int K = ClassNum();
  const double keep = (1.0 - r) / (1.0 + 2.0 * r);
  const double move = r / (1.0 + 2.0 * r);
  auto step = [&](int a, int c) { return a == c ? keep : move; };
  M.assign(K, std::vector<double>(K, 0.0));
  for (int a = 0; a < n; ++a) {
    for (int b = a; b < n; ++b) {
      const int x = ClassOf(a, b);
      for (int c = 0; c < n; ++c) {
        for (int d = c; d < n; ++d) {
          const int y = ClassOf(c, d);
          M[x][y] =
              c == d ? step(a, c) * step(b, c) : step(a, c) * step(b, d) + step(a, d) * step(b, c);
        }
      }
    }
  }
  if (from_mk != -1) MergeGroupRows(M, chr, from_mk);
}

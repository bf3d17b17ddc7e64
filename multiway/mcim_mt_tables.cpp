// Parent-allele effect tables: the header of the QTL table and the cells of one row, one
// estimate (with the serial number of its effect group), standard error and P value per parent,
// in one block or one block per environment.
#include <cassert>
#include <sstream>
#include <string>

#include "multiway/mcim_mt.h"
#include "numerics/error.h"
#include "result_text/effect_head.h"
#include "result_text/effect_row.h"

namespace {

// The values of one set of effect groups spread to their members: each member gets the values
// of its group.
struct MemberValues {
  dvector eff, se, p;
};

// The cells of every member, in serial-number order.
void WriteMembers(std::ostream& os, const ivector& sn, const MemberValues& values, int precision,
                  int cw) {
  for (std::size_t m = 0; m < sn.size(); ++m) {
    WriteGroupMemberCells(os, sn[m], values.eff[m], values.se[m], values.p[m], precision, cw);
  }
}

}  // namespace

std::vector<std::string> MCIM_MT::ParentLabels() const {
  std::vector<std::string> labels;
  for (int i = 1; i <= _parent_num; ++i) labels.push_back("A" + std::to_string(i));
  return labels;
}

std::vector<std::string> MCIM_MT::PairLabels() const {
  std::vector<std::string> labels;
  for (int i = 1; i < _parent_num; ++i) {
    for (int j = i + 1; j <= _parent_num; ++j) {
      labels.push_back("D" + std::to_string(i) + std::to_string(j));
    }
  }
  return labels;
}

void MCIM_MT::OutputEffectHead(int trait, int name_width, int value_width) {
  assert(trait >= 0 && trait < static_cast<int>(_records.size()));
  std::ostringstream head;
  head.setf(std::ios::left, std::ios::adjustfield);
  WriteLocusHeadCells(head, name_width);
  for (const std::string& label : ParentLabels()) {
    WriteEffectHeadCells(head, label, value_width, value_width);
  }
  std::vector<std::string>& rows = _records[trait].effects.effect_rows;
  rows.insert(rows.begin(), head.str());
}

namespace {

// Member of every serial-number entry: the values of the group that the serial number names
// (so that members sharing an effect show the same cells), else those of the member's own group.
MemberValues Spread(const std::vector<ivector>& groups, const dvector& eff, const dvector& se,
                    const dvector& p, const ivector& sn, int offset, int first_value) {
  const int members = static_cast<int>(sn.size());
  MemberValues out{dvector(members, 0.0), dvector(members, 0.0), dvector(members, 1.0)};
  auto take = [&](int member, int group) {
    const int v = first_value + group;
    if (member < 0 || member >= members || v < 0 || v >= static_cast<int>(eff.size()) ||
        v >= static_cast<int>(se.size()) || v >= static_cast<int>(p.size()))
      return;
    out.eff[member] = eff[v];
    out.se[member] = se[v];
    out.p[member] = p[v];
  };
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (int m : groups[g]) {
      if (m == -1) break;
      take(m - offset, static_cast<int>(g));
    }
  }
  for (int m = 0; m < members; ++m) {
    if (sn[m] >= 1 && sn[m] <= static_cast<int>(groups.size())) take(m, sn[m] - 1);
  }
  return out;
}

bool AnyBelow(const dvector& p, double level) {
  for (double v : p) {
    if (v < level) return true;
  }
  return false;
}

}  // namespace

bool MCIM_MT::OutputParentEffects(dvector eff, dvector se, dvector p, ivector sn, std::ostream& os,
                                  int index, int precision, int cw, int kind) const {
  const std::vector<ParentGroups>* lists[3] = {&_A_grp, &_D_grp, &_AA_grp};
  if (kind < 0 || kind > 2) throw Error("");
  const std::vector<ParentGroups>& groups = *lists[kind];
  assert(index >= 0 && index < static_cast<int>(groups.size()));
  // Allele-pair groups name genotype classes, which start after the n homozygotes.
  const int offset = kind == 1 ? _parent_num : 0;
  WriteMembers(os, sn, Spread(groups[index], eff, se, p, sn, offset, 0), precision, cw);
  return AnyBelow(p, _settings.sl_putative);
}

bool MCIM_MT::OutputParentEffectsGE(dvector eff, dvector se, dvector p, ivector sn,
                                    std::ostream& os, int index, int precision, int cw,
                                    int kind) const {
  const std::vector<ParentGroups>* lists[3] = {&_A_grp, &_D_grp, &_AA_grp};
  if (kind < 0 || kind > 2) throw Error("");
  const std::vector<ParentGroups>& all_groups = *lists[kind];
  assert(index >= 0 && index < static_cast<int>(all_groups.size()));
  const std::vector<ivector>& groups = all_groups[index];
  const int offset = kind == 1 ? _parent_num : 0;
  const int group_num = static_cast<int>(groups.size());
  for (int k = 0; k < _env_num; ++k) {
    WriteMembers(os, sn, Spread(groups, eff, se, p, sn, offset, k * group_num), precision, cw);
  }
  return AnyBelow(p, _settings.sl_putative);
}

// The effect items of a trait's graphs: one per QTL and effect kind ("A" additive, "D"
// dominance) with its support range and significance class, and the epistatic pairs of two
// such items.
#pragma once

#include <string>

class CEffectItem {
 public:
  CEffectItem() = default;
  virtual ~CEffectItem() = default;
  CEffectItem(const CEffectItem&) = default;
  CEffectItem& operator=(const CEffectItem&) = default;

  // The same locus and effect kind: equal labels, chromosome, interval and exactly equal
  // position; the display members do not count.
  bool operator==(CEffectItem other) const {
    return m_strLabel == other.m_strLabel && m_nChr == other.m_nChr &&
           m_nInterval == other.m_nInterval && m_dPosition == other.m_dPosition;
  }

  std::string m_strLabel;
  double m_dX = 0.0, m_dY = 0.0, m_dZ = 0.0;
  double m_dPosition = 0.0;
  double m_dRangeLeft = 0.0, m_dRangeRight = 0.0;
  double m_dAnchorZ = 0.0, m_dAnchorCM = 0.0;
  // 0 only in an epistatic pair, 1 main effect significant, 2 only an environment
  // interaction significant, 3 both.
  int m_nSignif = 0;
  int m_nChr = 0;       // from 1
  int m_nInterval = 0;  // from 1 within the chromosome
  int m_nRangeRightIntv = 0;
  int m_nRangeLeftIntv = 0;
  int m_nFirstMarker = 0, m_nLastMarker = 0;
};

class CEffectPair {
 public:
  CEffectPair() = default;
  virtual ~CEffectPair() = default;
  CEffectPair(const CEffectPair&) = default;
  CEffectPair& operator=(const CEffectPair&) = default;

  CEffectItem m_first;
  CEffectItem m_second;
  int m_nSignif = 0;  // class of the combination, 1 to 3
};

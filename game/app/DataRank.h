// One row of the ranking.
#pragma once

#include <string>

// The rank is stored as given and not computed from rankPlayerHornor_, so changing one leaves the
// other as it was.
class DataRank {
 public:
  DataRank() = default;
  DataRank(const DataRank&) = default;
  DataRank& operator=(const DataRank&) = default;
  DataRank(DataRank&&) = default;
  DataRank& operator=(DataRank&&) = default;
  virtual ~DataRank();

  // Position, 1-based.
  virtual int getRank() const { return rank_; }
  virtual void setRank(int v) { rank_ = v; }
  virtual std::string getRankPlayerName() const { return rankPlayerName_; }
  virtual void setRankPlayerName(const std::string& v) { rankPlayerName_ = v; }
  virtual int getRankPlayerHornor() const { return rankPlayerHornor_; }
  virtual void setRankPlayerHornor(int v) { rankPlayerHornor_ = v; }

 private:
  // 0 lies outside the 1-based positions, so it shows that no rank was set.
  int rank_ = 0;
  std::string rankPlayerName_;
  int rankPlayerHornor_ = 0;
};

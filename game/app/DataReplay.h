// One entry of the battle records: "left" is the local player, "right" the opponent.
#pragma once

#include <string>
#include <vector>

#include "app/DataSlate.h"

// Copying an entry copies both decks slate by slate, while moving it hands over their storage.
class DataReplay {
 public:
  DataReplay() = default;
  DataReplay(const DataReplay&) = default;
  DataReplay& operator=(const DataReplay&) = default;
  DataReplay(DataReplay&&) = default;
  DataReplay& operator=(DataReplay&&) = default;
  virtual ~DataReplay();

  // The two sides are kept in separate fields throughout; swapping them means swapping each left
  // and right pair and both decks.
  virtual int getLeftUID() const { return leftUID_; }
  virtual void setLeftUID(int v) { leftUID_ = v; }
  // Returned by value, so changing the returned text does not change the entry.
  virtual std::string getLeftName() const { return leftName_; }
  virtual void setLeftName(const std::string& v) { leftName_ = v; }
  virtual int getLeftLevel() const { return leftLevel_; }
  virtual void setLeftLevel(int v) { leftLevel_ = v; }
  virtual int getLeftCup() const { return leftCup_; }
  virtual void setLeftCup(int v) { leftCup_ = v; }
  virtual int getRightUID() const { return rightUID_; }
  virtual void setRightUID(int v) { rightUID_ = v; }
  virtual std::string getRightName() const { return rightName_; }
  virtual void setRightName(const std::string& v) { rightName_ = v; }
  virtual int getRightLevel() const { return rightLevel_; }
  virtual void setRightLevel(int v) { rightLevel_ = v; }
  virtual int getRightCup() const { return rightCup_; }
  virtual void setRightCup(int v) { rightCup_ = v; }
  // Id of the battle record; fetches the opponent's deck.
  virtual int getReplayID() const { return replayID_; }
  // Storing the id starts no request; filling rightSlates is a separate step for the caller.
  virtual void setReplayID(int v) { replayID_ = v; }
  virtual int getGroudCount() const { return groudCount_; }
  virtual void setGroudCount(int v) { groudCount_ = v; }
  virtual int getResult() const { return result_; }
  virtual void setResult(int v) { result_ = v; }
  virtual bool getAddFriendOrNot() const { return addFriendOrNot_; }
  virtual void setAddFriendOrNot(bool v) { addFriendOrNot_ = v; }
  // "%Y-%m-%d %H:%M:%S".
  virtual std::string getTimeDate() const { return timeDate_; }
  // Kept as text and not parsed, so the caller must supply the format named above.
  virtual void setTimeDate(const std::string& v) { timeDate_ = v; }
  virtual std::string getTimeSecond() const { return timeSecond_; }
  // Independent of timeDate_: setting one does not update the other.
  virtual void setTimeSecond(const std::string& v) { timeSecond_ = v; }

  // Both decks are public and edited in place; setting an id, a name or the result does not touch
  // them.
  std::vector<DataSlate> leftSlates;
  // The opponent's deck in that battle, each slate at its place on the 4 x 9 deck grid.
  std::vector<DataSlate> rightSlates;

 private:
  int leftUID_ = 0;
  std::string leftName_;
  int leftLevel_ = 0;
  int leftCup_ = 0;
  int rightUID_ = 0;
  std::string rightName_;
  int rightLevel_ = 0;
  int rightCup_ = 0;
  // Zero until set, as with the two player ids.
  int replayID_ = 0;
  int groudCount_ = 0;
  int result_ = 0;
  bool addFriendOrNot_ = false;
  std::string timeDate_;
  std::string timeSecond_;
};

// A player: the local player, the opponent, friends, search results and guild members.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/DataSlate.h"

class DataUser {
 public:
  DataUser() = default;
  DataUser(const DataUser&) = default;
  DataUser& operator=(const DataUser&) = default;
  DataUser(DataUser&&) = default;
  DataUser& operator=(DataUser&&) = default;
  virtual ~DataUser();

  // 0 or less: not logged in.
  virtual int getUserID() const { return userID_; }
  virtual void setUserID(int v) { userID_ = v; }
  virtual std::string getUserName() const { return userName_; }
  virtual void setUserName(const std::string& v) { userName_ = v; }
  virtual int getGold() const { return gold_; }
  virtual void setGold(int v) { gold_ = v; }
  virtual int getDiamond() const { return diamond_; }
  virtual void setDiamond(int v) { diamond_ = v; }
  virtual int getMofen() const { return mofen_; }
  virtual void setMofen(int v) { mofen_ = v; }
  // Cups (ranking points).
  virtual int getHornor() const { return hornor_; }
  virtual void setHornor(int v) { hornor_ = v; }
  virtual int getLevel() const { return level_; }
  virtual void setLevel(int v) { level_ = v; }
  // Experience inside the current level.
  virtual int getCurrentExp() const { return currentExp_; }
  virtual void setCurrentExp(int v) { currentExp_ = v; }
  // In a match: 1 when the local player moves first.
  virtual int getFirst() const { return first_; }
  virtual void setFirst(int v) { first_ = v; }
  virtual int getRanCount() const { return ranCount_; }
  virtual void setRanCount(int v) { ranCount_ = v; }
  virtual int getYinCount() const { return yinCount_; }
  virtual void setYinCount(int v) { yinCount_ = v; }
  virtual int getJinCount() const { return jinCount_; }
  virtual void setJinCount(int v) { jinCount_ = v; }
  virtual int getMatchTime() const { return matchTime_; }
  virtual void setMatchTime(int v) { matchTime_ = v; }
  // The deck group in use, 1 to 3.
  virtual int getCurIdx() const { return curIdx_; }
  virtual void setCurIdx(int v) { curIdx_ = v; }
  virtual int getRoomNum() const { return roomNum_; }
  virtual void setRoomNum(int v) { roomNum_ = v; }
  virtual int getReceive() const { return receive_; }
  virtual void setReceive(int v) { receive_ = v; }
  virtual int getSend() const { return send_; }
  virtual void setSend(int v) { send_ = v; }
  // 0: no guild.
  virtual int getSocietyID() const { return societyID_; }
  virtual void setSocietyID(int v) { societyID_ = v; }
  virtual int getSocietyJob() const { return societyJob_; }
  virtual void setSocietyJob(int v) { societyJob_ = v; }

  // The three deck groups (element 0 is group 1), each a layout on the 4 x 9 deck grid.
  std::array<std::vector<DataSlate>, 3> groups;
  // Every slate the player owns.
  std::vector<DataSlate> ownedSlates;

 private:
  int userID_ = 0;
  std::string userName_;
  int gold_ = 0;
  int diamond_ = 0;
  int mofen_ = 0;
  int hornor_ = 0;
  int level_ = 0;
  int currentExp_ = 0;
  int first_ = -1;
  int ranCount_ = 0;
  int yinCount_ = 0;
  int jinCount_ = 0;
  int matchTime_ = 0;
  int curIdx_ = 1;
  int roomNum_ = 0;
  int receive_ = 0;
  int send_ = 0;
  int societyID_ = 0;
  int societyJob_ = 0;
};

// One achievement (HonorType 1) or daily task (HonorType 2).
#pragma once

#include <string>
#include <utility>
#include <vector>

class DataHonor {
 public:
  DataHonor() = default;
  DataHonor(const DataHonor&) = default;
  DataHonor& operator=(const DataHonor&) = default;
  DataHonor(DataHonor&&) = default;
  DataHonor& operator=(DataHonor&&) = default;
  virtual ~DataHonor();

  virtual int getHonorID() const { return honorID_; }
  virtual void setHonorID(int v) { honorID_ = v; }
  virtual int getHonorType() const { return honorType_; }
  virtual void setHonorType(int v) { honorType_ = v; }
  virtual std::string getHonorDes() const { return honorDes_; }
  virtual void setHonorDes(const std::string& v) { honorDes_ = v; }
  // Progress reported by the server.
  virtual int getCurrentCount() const { return currentCount_; }
  virtual void setCurrentCount(int v) { currentCount_ = v; }
  // Index into stageTargets.
  virtual int getCurrentStage() const { return currentStage_; }
  virtual void setCurrentStage(int v) { currentStage_ = v; }
  // The reward of the current stage (for an achievement: of its last stage) was claimed.
  virtual bool getHonorFinish() const { return honorFinish_; }
  virtual void setHonorFinish(bool v) { honorFinish_ = v; }
  // Gold reward of a daily task.
  virtual int getReDay() const { return reDay_; }
  virtual void setReDay(int v) { reDay_ = v; }

  // The count needed for each stage.
  std::vector<int> stageTargets;
  // The reward of each stage, in stage order: (name, amount).
  std::vector<std::pair<std::string, int>> stageRewards;

 private:
  int honorID_ = 0;
  int honorType_ = 0;
  std::string honorDes_;
  int currentCount_ = 0;
  int currentStage_ = 0;
  bool honorFinish_ = false;
  int reDay_ = 0;
};

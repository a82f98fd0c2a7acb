// The result of one battle, shown by the result screen.
#pragma once

#include <string>

class DataOver {
 public:
  // The copy and move operations are named because declaring the destructor would otherwise leave
  // the class without implicit moves.
  DataOver() = default;
  DataOver(const DataOver&) = default;
  DataOver& operator=(const DataOver&) = default;
  DataOver(DataOver&&) = default;
  DataOver& operator=(DataOver&&) = default;
  // Virtual, so a derived result can be deleted through a DataOver pointer.
  virtual ~DataOver();

  virtual std::string getResult() const { return result_; }
  // The setters store what they are given; nothing here checks or limits it.
  virtual void setResult(const std::string& v) { result_ = v; }
  virtual int getCups() const { return cups_; }
  virtual void setCups(int v) { cups_ = v; }
  virtual int getGolds() const { return golds_; }
  virtual void setGolds(int v) { golds_ = v; }
  virtual int getExp() const { return exp_; }
  virtual void setExp(int v) { exp_ = v; }
  // How the battle ended.
  virtual int getEndType() const { return endType_; }
  virtual void setEndType(int v) { endType_ = v; }

 private:
  std::string result_;
  int cups_ = 0;
  int golds_ = 0;
  int exp_ = 0;
  int endType_ = 0;
};

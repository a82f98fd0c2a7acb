// One placement made in battle: who laid which slate where.
#pragma once

class DataBattle {
 public:
  DataBattle() = default;
  DataBattle(const DataBattle&) = default;
  DataBattle& operator=(const DataBattle&) = default;
  DataBattle(DataBattle&&) = default;
  DataBattle& operator=(DataBattle&&) = default;
  virtual ~DataBattle();

  virtual int getUserID() const { return userID_; }
  virtual void setUserID(int v) { userID_ = v; }
  virtual int getSlateID() const { return slateID_; }
  virtual void setSlateID(int v) { slateID_ = v; }
  // Board block of the slate's bottom-left corner.
  virtual int getSlateRow() const { return slateRow_; }
  virtual void setSlateRow(int v) { slateRow_ = v; }
  virtual int getSlateColumn() const { return slateColumn_; }
  virtual void setSlateColumn(int v) { slateColumn_ = v; }

 private:
  int userID_ = 0;
  int slateID_ = 0;
  int slateRow_ = 0;
  int slateColumn_ = 0;
};

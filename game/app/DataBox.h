// One treasure-chest slot.
#pragma once

class DataBox {
 public:
  DataBox() = default;
  DataBox(const DataBox&) = default;
  DataBox& operator=(const DataBox&) = default;
  DataBox(DataBox&&) = default;
  DataBox& operator=(DataBox&&) = default;
  virtual ~DataBox();

  // Slot 1 to 3; 0 for an empty slot.
  virtual int getIndex() const { return index_; }
  virtual void setIndex(int v) { index_ = v; }
  // 0 empty, 1 copper, 2 silver, 3 gold.
  virtual int getType() const { return type_; }
  virtual void setType(int v) { type_ = v; }
  // Seconds left until the unlock ends; negative once it has ended.
  virtual float getTime() const { return time_; }
  virtual void setTime(float v) { time_ = v; }
  // 1 once an unlock has been started and the chest is not yet opened.
  virtual int getActive() const { return active_; }
  virtual void setActive(int v) { active_ = v; }

 private:
  int index_ = 0;
  int type_ = 0;
  float time_ = 0;
  int active_ = 0;
};

// One slate (card): a row of the card table, plus where a copy of it lies on a grid.
#pragma once

#include <string>

#include "app/GameEnums.h"

// Table values and placement sit side by side, so each copy of a slate carries its own position
// and flags. A setter changes just its own field; related values, such as an id and its enum, must
// be set together by the caller.
class DataSlate {
 public:
  DataSlate() = default;
  DataSlate(const DataSlate&) = default;
  DataSlate& operator=(const DataSlate&) = default;
  DataSlate(DataSlate&&) = default;
  DataSlate& operator=(DataSlate&&) = default;
  virtual ~DataSlate();

  // The mofen a slate of `level` is worth: 2, 8, 30, 100, 200 for levels 1 to 5, else 0.
  static int mofenForLevel(int level);

  // Ids in the card table start at 1, so the default 0 refers to no row.
  virtual int getSlateID() const { return slateID_; }
  virtual void setSlateID(int v) { slateID_ = v; }
  virtual std::string getName() const { return name_; }
  virtual void setName(const std::string& v) { name_ = v; }
  virtual int getAttributeID() const { return attributeID_; }
  virtual void setAttributeID(int v) { attributeID_ = v; }
  virtual int getTypeID() const { return typeID_; }
  virtual void setTypeID(int v) { typeID_ = v; }
  virtual int getHoldPercent() const { return holdPercent_; }
  virtual void setHoldPercent(int v) { holdPercent_ = v; }
  virtual int getPower() const { return power_; }
  virtual void setPower(int v) { power_ = v; }
  virtual int getMoveID() const { return moveID_; }
  virtual void setMoveID(int v) { moveID_ = v; }
  // Height of the footprint in blocks.
  virtual int getRow() const { return row_; }
  virtual void setRow(int v) { row_ = v; }
  // Width of the footprint in blocks.
  virtual int getColumn() const { return column_; }
  virtual void setColumn(int v) { column_ = v; }
  virtual std::string getFileName() const { return fileName_; }
  virtual void setFileName(const std::string& v) { fileName_ = v; }
  // The claim pattern rolled when the slate is laid.
  virtual int getHoldType() const { return holdType_; }
  virtual void setHoldType(int v) { holdType_ = v; }
  virtual std::string getBookName() const { return bookName_; }
  virtual void setBookName(const std::string& v) { bookName_ = v; }
  virtual int getSlateLevel() const { return slateLevel_; }
  virtual void setSlateLevel(int v) { slateLevel_ = v; }
  virtual bool getIsNew() const { return isNew_; }
  virtual void setIsNew(bool v) { isNew_ = v; }
  // Bottom-left block of the footprint (row 0 is the bottom row).
  virtual int getPosRow() const { return posRow_; }
  // With posRow 1 and a height of 2 the slate covers rows 1 and 2. Keeping it inside the grid is
  // up to the caller.
  virtual void setPosRow(int v) { posRow_ = v; }
  virtual int getPosColumn() const { return posColumn_; }
  virtual void setPosColumn(int v) { posColumn_ = v; }
  virtual int getStartRow() const { return startRow_; }
  // The start and end blocks are stored apart from the position and the footprint, and are not
  // recomputed when those change.
  virtual void setStartRow(int v) { startRow_ = v; }
  virtual int getStartColumn() const { return startColumn_; }
  virtual void setStartColumn(int v) { startColumn_ = v; }
  virtual int getEndRow() const { return endRow_; }
  virtual void setEndRow(int v) { endRow_ = v; }
  virtual int getEndColumn() const { return endColumn_; }
  virtual void setEndColumn(int v) { endColumn_ = v; }
  virtual int getMofen() const { return mofen_; }
  // Stored as given and not derived from the level: mofenForLevel(3) is 30, but calling
  // setSlateLevel(3) leaves this field unchanged.
  virtual void setMofen(int v) { mofen_ = v; }
  virtual BlockAttribute getSlateAttribute() const { return slateAttribute_; }
  // Held separately from attributeID_, so changing the id does not change this value.
  virtual void setSlateAttribute(BlockAttribute v) { slateAttribute_ = v; }
  virtual SlateType getSlateType() const { return slateType_; }
  // The same goes for typeID_ and this enum, and for moveID_ and moveType_ below.
  virtual void setSlateType(SlateType v) { slateType_ = v; }
  virtual MoveType getMoveType() const { return moveType_; }
  virtual void setMoveType(MoveType v) { moveType_ = v; }
  // Newly gained and not yet looked at in the deck book.
  virtual bool getIsRedBoundingBox() const { return isRedBoundingBox_; }
  // A flag of its own: clearing it does not clear isNew_.
  virtual void setIsRedBoundingBox(bool v) { isRedBoundingBox_ = v; }

 private:
  int slateID_ = 0;
  std::string name_;
  int attributeID_ = 0;
  int typeID_ = 0;
  int holdPercent_ = 0;
  int power_ = 0;
  int moveID_ = 0;
  // Zero is no usable footprint; a slate read from the card table spans at least one block each
  // way.
  int row_ = 0;
  int column_ = 0;
  std::string fileName_;
  int holdType_ = 0;
  std::string bookName_;
  int slateLevel_ = 0;
  // Starts true, unlike isRedBoundingBox_, so a slate counts as new until it is told otherwise.
  bool isNew_ = true;
  // Zero is also a real block, so the position alone cannot tell an unplaced slate from one in the
  // bottom-left corner.
  int posRow_ = 0;
  int posColumn_ = 0;
  int startRow_ = 0;
  int startColumn_ = 0;
  int endRow_ = 0;
  int endColumn_ = 0;
  int mofen_ = 0;
  // The three enums start at their NONE values and stay there until set, even when the matching
  // ids are filled in.
  BlockAttribute slateAttribute_ = ATTR_NONE;
  SlateType slateType_ = SLATE_TYPE_NONE;
  MoveType moveType_ = MOVE_NONE;
  bool isRedBoundingBox_ = false;
};

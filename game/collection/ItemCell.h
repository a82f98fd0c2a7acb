// One cell of the deck book's list: the slate's picture on a background the size of its
// category's cell, with the marks of a slate already in the group (hook), one the player does
// not own (lock) and one newly gained (red dot). A draggable cell gives a slate sprite to the
// finger that drags it out; the book decides where that slate may land.
#pragma once

#include <functional>
#include <string>

#include "app/DataSlate.h"
#include "eng/Event.h"
#include "eng/Sprite.h"

class ItemSlate;

class ItemCell : public eng::Sprite {
 public:
  // The name of the new-slate dot.
  static constexpr const char* kRedDotName = "RedDotBelowSlate";

  // Null when the background or the slate's picture is not loaded.
  static ItemCell* createItemCell(DataSlate data);
  bool initCell(DataSlate data);

  // The description picture (BookName) beside the cell, its top-left at the cell's top right.
  void showDesc();
  // The new-slate dot on the cell's bottom-left corner, at most once.
  void showNewDot();
  // The lock and the hook over the cell; each made at most once.
  void showLock();
  void hideLock();
  void showHook();
  void hideHook();

  bool onTouchBegan(eng::Touch* touch, eng::Event* event);
  void onTouchMoved(eng::Touch* touch, eng::Event* event);
  void onTouchEnded(eng::Touch* touch, eng::Event* event);

  void onExit() override;
  std::string getTypeName() const override { return "ItemCell"; }

  // The cell's frames are those of this footprint: the slate's own, except that a slate four
  // columns wide has the cell of its category (4 × 3).
  static int cellColumns(const DataSlate& data);
  static int cellRows(const DataSlate& data);

  DataSlate slate;
  bool draggable = true;
  bool touchActive = false;
  // The slate sprite being dragged out of the cell (a child of the book), or null.
  ItemSlate* draggedSlate = nullptr;
  eng::Sprite* lockSprite = nullptr;  // a child, or null
  eng::Sprite* hookSprite = nullptr;  // a child, or null

  // The book's part in a drag, set by the book whose list holds the cell (and so outlives it):
  // the node a lifted slate is carried on, at carryZ, and what becomes of the slate the finger
  // lets go there (laid in the group, or dropped). Without them the cell lifts nothing.
  eng::Node* carrier = nullptr;
  int carryZ = 0;
  std::function<void(ItemSlate* slate)> onDrop;

 private:
  // A frame of this cell's footprint ("11lock.png" ...), centred on the cell.
  eng::Sprite* addCentred(const char* suffix, int z);
  // The mark of that frame suffix over the cell, at most once; off again.
  void showMark(eng::Sprite*& mark, const char* suffix);
  static void hideMark(eng::Sprite*& mark);
  // Lifts a new slate sprite out of the cell at a design point.
  void liftSlate(const eng::Vec2& world);
  // Drops the dragged sprite where the finger left it, or forgets it when the drop is refused.
  void dropSlate();
  void forgetDragged();
};

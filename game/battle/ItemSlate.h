// A slate (card) on a battle grid, for either side. The local player's slates lie in the hand
// on the control grid; one is lifted with a touch (showing where its claims may land), dragged
// and dropped on the board. The battle model (BattleSession, through GameGlobal) decides
// whether it may lie there and what it does; this sprite draws what the model answered: the
// blocks that changed, the opponent's slates taken off, the slate laid or put back. The
// opponent's slates are darkened and never move.
#pragma once

#include <string>
#include <vector>

#include "app/DataSlate.h"
#include "app/GameEnums.h"
#include "eng/Event.h"
#include "eng/Sprite.h"
#include "model/BattleSession.h"
#include "rules/ClaimRoll.h"

class ItemSlate : public eng::Sprite {
 public:
  // Null when the slate's picture (FileName) is not loaded or its footprint is empty.
  static ItemSlate* createSlate(DataSlate data, SlateCamp camp);
  bool initSlate(DataSlate data, SlateCamp camp);
  // The deck book's slate, of no side: the picture, anchor and shade above with the book's
  // touch handlers instead of the battle's (game/collection/ItemSlateBook.cpp).
  static ItemSlate* createSlate(DataSlate& data);
  bool initSlate(DataSlate& data);

  // The battle touch handlers (registered by initSlate; the opponent's slates take no touch).
  bool onTouchBegan(eng::Touch* touch, eng::Event* event);
  void onTouchMoved(eng::Touch* touch, eng::Event* event);
  void onTouchEnded(eng::Touch* touch, eng::Event* event);
  // The book's: a slate laid on the deck grid is moved, or dragged up out of the group.
  bool onBookBegan(eng::Touch* touch, eng::Event* event);
  void onBookMove(eng::Touch* touch, eng::Event* event);
  void onBookEnded(eng::Touch* touch, eng::Event* event);

  // Takes the sprite drawing placed (its slate id and anchor) off the board and out of list.
  static void removeFromBoard(std::vector<ItemSlate*>& list, const rules::PlacedSlate& placed);

  // Rolls the claim pattern at (PosRow, PosColumn) on the running battle's board into
  // GameGlobal::claimPositions and claimPreview.
  void getRandPos();
  // One roll aimed at the neighbour of (row, column), appended to the same two lists.
  void topPercent(int chance, int row, int column);
  void bottomPercent(int chance, int row, int column);
  void leftPercent(int chance, int row, int column);
  void rightPercent(int chance, int row, int column);
  void toprightPercent(int chance, int row, int column);
  void bottomleftPercent(int chance, int row, int column);
  void topleftPercent(int chance, int row, int column);
  void bottomrightPercent(int chance, int row, int column);

  // The hidden drop shade under the lifted slate.
  void initialShade();
  // Puts the shade under the slate where it stands (the deck book's drag).
  void setShadeFollow();
  // The dust of a slate landing, played once over it.
  void playPlacementEffect();

  eng::Sprite* getShade() const { return shade_; }
  const std::vector<eng::Sprite*>& getMarkSprites() const { return markSprites_; }
  eng::EventListenerTouchOneByOne* getTouchListener() const { return listener_; }
  std::string getTypeName() const override { return "ItemSlate"; }

  DataSlate slate;
  SlateCamp camp = CAMP_SELF;
  // (row, column, 1 for a certain roll else 0) for every roll of the last claim roll.
  std::vector<eng::Vec3> claimPreview;
  eng::Vec2 touchOffset;
  eng::Vec2 startPosition;
  int savedZOrder = 0;
  bool movable = true;
  bool dragging = false;
  int placedRow = 0;
  int placedColumn = 0;

 private:
  // A point of the parent's space in the slate's own space.
  eng::Vec2 toOwnSpace(const eng::Vec2& parentPoint) const;
  eng::Vec2 toParentSpace(const eng::Vec2& world) const;
  eng::Vec2 footprintCentre() const;
  bool touchInside(const eng::Vec2& parentPoint) const;
  // The roll's marks into claimPreview; showRoll adds its positions to claimPositions too.
  void showPreview(const rules::ClaimRoll& roll, bool append);
  void showRoll(const rules::ClaimRoll& roll, bool append);
  template <typename Roll>
  void rollOne(Roll roll, int chance, int row, int column);
  void addMarks();
  void removeMarks();
  // Puts a lifted slate down where it was lifted, as if it had never been touched.
  void cancelLift();
  // The one-second text of a refused drop (an entry of the text table).
  void showDropMessage(int textIndex);
  // Draws the slate laid as the model's answer says: everything after a legal drop.
  void place(const BattleSession::Change& change);

  eng::Sprite* shade_ = nullptr;  // a child
  std::vector<eng::Sprite*> markSprites_;
  eng::EventListenerTouchOneByOne* listener_ = nullptr;
};

/*
 * Draws one slate and carries it from the hand to the battle board. A press rolls the claims,
 * shows them as marks and lifts the slate; a release removes the marks and hands the drop point to
 * GameGlobal::dropSlate, whose answer sends the slate back or leads to place. The rules decide the
 * outcome, and place only redraws what the model has already changed and moves the sprite between
 * GameGlobal's lists. The sprite's position is the centre of its bottom-left block in the parent's
 * space, while shade, marks and effect are children placed in its own space, hence the conversions
 * throughout.
 */
#include "battle/ItemSlate.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "app/RulesBridge.h"
#include "battle/ItemBlock.h"
#include "eng/Actions.h"
#include "eng/Armature.h"
#include "eng/ArmatureDataManager.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/SpriteFrame.h"
#include "rules/Placement.h"

namespace {

// Half a block over the picture's size gives the anchor point: a 200 x 300 picture gets (0.25,
// 0.167), which is 50 in from the left and 50 up from the bottom.
constexpr float kBlock = 100;
constexpr int kLiftedZ = 100;
constexpr int kShadeZ = 100;
constexpr int kEffectZ = 100;
constexpr int kMessageZ = 100;
constexpr float kLiftedScale = 1.1f;
constexpr float kEffectSpeed = 1.3f;
constexpr float kMessageSeconds = 1;
constexpr float kSpellFadeSeconds = 1;
constexpr int kMessageFontSize = 50;
// Where the shade of a lifted slate falls from the footprint's centre.
const eng::Vec2 kLiftedShadeOffset{10, -18};

// The creature silhouettes of the special marks 6 ... 13.
const char* creatureShade(int attribute) {
  switch (attribute) {
    case ATTR_SPECIAL_6:
    case ATTR_SPECIAL_7:
      return "yyji.png";
    case ATTR_SPECIAL_8:
      return "yymaotouying.png";
    case ATTR_SPECIAL_9:
      return "yyhuli.png";
    case ATTR_SPECIAL_10:
    case ATTR_SPECIAL_11:
      return "yymao.png";
    case ATTR_SPECIAL_12:
      return "yyhudie.png";
    case ATTR_SPECIAL_13:
      return "yymilu.png";
    default:
      return nullptr;
  }
}

// How far the shade of a resting slate lies right of and below its footprint's centre.
std::optional<eng::Vec2> restingShadeOffset(int columns, int rows) {
  // Rows become a table index: 2 columns by 3 rows reads entry 2 and gives (14, 10). The tables
  // for 1 and 2 columns end at three rows, so four rows yield nothing there, while 4 columns share
  // one offset for every height from 1 to 4.
  if (rows < 1 || rows > 4) return std::nullopt;
  const int r = rows - 1;
  switch (columns) {
    case 1: {
      constexpr float dx[] = {10, 12, 11}, dy[] = {18, 16, 10};
      if (r > 2) return std::nullopt;
      return eng::Vec2(dx[r], dy[r]);
    }
    case 2: {
      constexpr float dx[] = {13, 15, 14}, dy[] = {18, 16, 10};
      if (r > 2) return std::nullopt;
      return eng::Vec2(dx[r], dy[r]);
    }
    case 3: {
      constexpr float dx[] = {18, 19, 20, 20}, dy[] = {18, 16, 10, 6};
      return eng::Vec2(dx[r], dy[r]);
    }
    case 4:
      return eng::Vec2(25, 10);
    default:
      return std::nullopt;
  }
}

void playEffect(const char* path) { MySound::getInstance()->playEffect(path); }

}  // namespace

ItemSlate* ItemSlate::createSlate(DataSlate data, SlateCamp camp) {
  auto* item = new ItemSlate();
  if (!item->initSlate(std::move(data), camp)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool ItemSlate::initSlate(DataSlate data, SlateCamp slateCamp) {
  // The name is read before data is moved into slate further down.
  const std::string frameName = data.getFileName();
  eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!frame) {
    eng::log("ItemSlate: slate %d has no picture \"%s\"", data.getSlateID(), frameName.c_str());
    return false;
  }
  // Later geometry divides the picture's size by the row and column counts, so neither may be
  // zero.
  if (data.getRow() < 1 || data.getColumn() < 1) {
    eng::log("ItemSlate: slate %d has an empty footprint", data.getSlateID());
    return false;
  }
  if (!initWithSpriteFrame(frame)) return false;
  battle::routeRulesLog();
  camp = slateCamp;
  slate = std::move(data);

  const eng::Size size = getContentSize();
  // The anchor below divides by both sides.
  if (size.width <= 0 || size.height <= 0) return false;
  // Anchored on the centre of the bottom-left block.
  setAnchorPoint(eng::Vec2(kBlock / 2 / size.width, kBlock / 2 / size.height));

  // An opponent's slate is darkened across its whole picture and cannot be moved; onTouchBegan
  // refuses its touches too.
  if (camp == CAMP_OPPO) {
    movable = false;
    eng::Scale9Sprite* dark = eng::Scale9Sprite::createWithSpriteFrameName("shadow.png");
    if (dark) {
      dark->setContentSize(size);
      dark->setPosition(size.width / 2, size.height / 2);
      addChild(dark);
    }
  }

  listener_ = eng::EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
  listener_->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
  // Only the local player's slate gets a move handler; place takes it away again once the slate is
  // laid.
  if (camp == CAMP_SELF) {
    listener_->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
  }
  // A touch taken away (a call, a system gesture) drops nothing: the slate goes back.
  listener_->onTouchCancelled = [this](eng::Touch*, eng::Event*) { cancelLift(); };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener_, this);

  initialShade();
  return true;
}

// --- Geometry ------------------------------------------------------------------------------

eng::Vec2 ItemSlate::toOwnSpace(const eng::Vec2& parentPoint) const {
  // Goes through world space because the parent's and the slate's own coordinates differ by
  // position, anchor and scale. Without a parent the point is taken as a world point already.
  const eng::Node* parent = getParent();
  return convertToNodeSpace(parent ? parent->convertToWorldSpace(parentPoint) : parentPoint);
}

eng::Vec2 ItemSlate::toParentSpace(const eng::Vec2& world) const {
  const eng::Node* parent = getParent();
  return parent ? parent->convertToNodeSpace(world) : world;
}

// The position is already the middle of the bottom-left block, so the centre lies half of the
// remaining blocks further on. A 300 x 200 picture of 3 columns and 2 rows gives 100 to the right
// and 50 up.
eng::Vec2 ItemSlate::footprintCentre() const {
  const eng::Size size = getContentSize();
  const float columns = static_cast<float>(slate.getColumn());
  const float rows = static_cast<float>(slate.getRow());
  return getPosition() +
         eng::Vec2((columns - 1) * size.width / columns / 2, (rows - 1) * size.height / rows / 2);
}

bool ItemSlate::touchInside(const eng::Vec2& parentPoint) const {
  return getBoundingBox().containsPoint(parentPoint);
}

// --- Shade and marks -----------------------------------------------------------------------

void ItemSlate::initialShade() {
  std::string frame;
  const int attribute = slate.getAttributeID();
  // Above ATTR_ALL the shade is a creature's silhouette, and a value without one leaves shade_
  // null, which the other methods check for. Up to ATTR_ALL the name holds columns, then rows: 2
  // columns by 3 rows is "yy23.png".
  if (attribute > ATTR_ALL) {
    const char* creature = creatureShade(attribute);
    if (!creature) return;
    frame = creature;
  } else {
    frame = "yy" + std::to_string(slate.getColumn()) + std::to_string(slate.getRow()) + ".png";
  }
  shade_ = eng::Sprite::createWithSpriteFrameName(frame);
  if (!shade_) return;
  shade_->setVisible(false);
  addChild(shade_, kShadeZ);
}

// Moves the shade to its resting place without changing its visibility. The table's second number
// is a distance downwards, hence the minus sign. A footprint with no entry leaves the shade where
// it was.
void ItemSlate::setShadeFollow() {
  if (!shade_) return;
  const std::optional<eng::Vec2> offset = restingShadeOffset(slate.getColumn(), slate.getRow());
  if (!offset) return;
  shade_->setPosition(toOwnSpace(footprintCentre() + eng::Vec2(offset->x, -offset->y)));
}

void ItemSlate::addMarks() {
  const eng::Size size = getContentSize();
  const float blockWidth = size.width / static_cast<float>(slate.getColumn());
  const float blockHeight = size.height / static_cast<float>(slate.getRow());
  // In claimPreview x is the row, y the column and z whether the claim is certain, so y drives the
  // horizontal distance. With the slate at column 2 and blocks 100 wide, a mark at column 4 lands
  // 200 right of the slate's position.
  for (const eng::Vec3& mark : claimPreview) {
    eng::Sprite* sprite =
        eng::Sprite::createWithSpriteFrameName(mark.z != 0 ? "quan.png" : "quanwenhao.png");
    if (!sprite) continue;
    const eng::Vec2 at(
        (mark.y - static_cast<float>(slate.getPosColumn())) * blockWidth + getPositionX(),
        (mark.x - static_cast<float>(slate.getPosRow())) * blockHeight + getPositionY());
    sprite->setPosition(toOwnSpace(at));
    addChild(sprite);
    markSprites_.push_back(sprite);
  }
}

void ItemSlate::removeMarks() {
  for (eng::Sprite* mark : markSprites_) mark->removeFromParent();
  // The removed sprites must not stay listed, or the next removeMarks would call into them again.
  markSprites_.clear();
}

// --- Claims --------------------------------------------------------------------------------

void ItemSlate::showPreview(const rules::ClaimRoll& roll, bool append) {
  // Without append the preview of an earlier roll is replaced; with it the new marks join those
  // already there.
  if (!append) claimPreview.clear();
  for (const rules::ClaimMark& mark : roll.preview) {
    claimPreview.emplace_back(static_cast<float>(mark.cell.row),
                              static_cast<float>(mark.cell.column), mark.certain ? 1.0f : 0.0f);
  }
}

// Feeds one roll to both of its readers: the marks drawn on this slate and the claimPositions
// shared through GameGlobal. The same append flag goes to both so that they keep describing the
// same rolls.
void ItemSlate::showRoll(const rules::ClaimRoll& roll, bool append) {
  showPreview(roll, append);
  std::vector<eng::Vec2>& positions = GameGlobal::getInstance()->claimPositions;
  if (!append) positions.clear();
  for (const rules::Cell& cell : roll.positions) positions.push_back(battle::toPosition(cell));
}

// Rolls the slate's whole claim pattern from its stored row and column, replacing the last roll.
// With no battle running, the previous preview and positions stay as they were.
void ItemSlate::getRandPos() {
  const BattleSession* battle = GameGlobal::getInstance()->battle();
  if (!battle) {
    eng::log("ItemSlate: no battle to roll the claims of slate %d on", slate.getSlateID());
    return;
  }
  showRoll(battle->rollClaims(slate.getHoldType(), {slate.getPosRow(), slate.getPosColumn()}),
           false);
}

// Runs a single direction's roll into an empty ClaimRoll and appends the result, so successive
// calls add up to one pattern and earlier marks are not added twice. The eight methods below
// differ only in the rules function they pass.
template <typename Roll>
void ItemSlate::rollOne(Roll roll, int chance, int row, int column) {
  rules::ClaimRoll one;
  roll(one, chance, row, column);
  showRoll(one, true);
}

void ItemSlate::topPercent(int chance, int row, int column) {
  rollOne(rules::topPercent, chance, row, column);
}
void ItemSlate::bottomPercent(int chance, int row, int column) {
  rollOne(rules::bottomPercent, chance, row, column);
}
void ItemSlate::leftPercent(int chance, int row, int column) {
  rollOne(rules::leftPercent, chance, row, column);
}
void ItemSlate::rightPercent(int chance, int row, int column) {
  rollOne(rules::rightPercent, chance, row, column);
}
void ItemSlate::toprightPercent(int chance, int row, int column) {
  rollOne(rules::toprightPercent, chance, row, column);
}
void ItemSlate::bottomleftPercent(int chance, int row, int column) {
  rollOne(rules::bottomleftPercent, chance, row, column);
}
void ItemSlate::topleftPercent(int chance, int row, int column) {
  rollOne(rules::topleftPercent, chance, row, column);
}
void ItemSlate::bottomrightPercent(int chance, int row, int column) {
  rollOne(rules::bottomrightPercent, chance, row, column);
}

// --- Touches -------------------------------------------------------------------------------

bool ItemSlate::onTouchBegan(eng::Touch* touch, eng::Event* /*event*/) {
  // The slate's position is in its parent's space, so the touch is brought there before the two
  // are compared or subtracted.
  const eng::Vec2 point = toParentSpace(touch->getLocation());
  const BattleSession* battle = GameGlobal::getInstance()->battle();
  // Only a slate of the local player, touched during that player's turn, is picked up. Slates
  // already laid pass this test as well, which is how a press shows their marks.
  if (!battle || battle->acting() != rules::Side::kSelf || camp == CAMP_OPPO ||
      !touchInside(point)) {
    return false;
  }
  if (shade_) shade_->setPosition(toOwnSpace(footprintCentre() + kLiftedShadeOffset));
  // The roll has to come before addMarks, which draws claimPreview. Both run at normal scale, so
  // the marks then grow together with the slate.
  getRandPos();
  addMarks();
  setScale(kLiftedScale);
  if (shade_) shade_->setVisible(true);
  playEffect("audio/slate_up.mp3");

  // Keeps the grabbed spot under the finger: a touch at (340, 210) on a slate at (300, 200) stores
  // (40, 10), and a finger moved to (500, 400) puts the slate at (460, 390).
  touchOffset = point - getPosition();
  startPosition = getPosition();
  dragging = true;
  // Read before the slate is raised, since place and cancelLift restore this value.
  savedZOrder = getLocalZOrder();
  setLocalZOrder(kLiftedZ);
  return true;
}

void ItemSlate::onTouchMoved(eng::Touch* touch, eng::Event* /*event*/) {
  setPosition(toParentSpace(touch->getLocation()) - touchOffset);
}

void ItemSlate::onTouchEnded(eng::Touch* touch, eng::Event* /*event*/) {
  if (shade_) shade_->setVisible(false);
  // Back to normal size before the touchInside test below, so the bounding box is that of the
  // unlifted slate.
  setScale(1);
  removeMarks();

  if (!dragging) return;
  dragging = false;
  if (!movable) {
    // A slate on the board only shows its marks while pressed, wherever the finger went.
    setLocalZOrder(savedZOrder);
    return;
  }
  const eng::Vec2 point = toParentSpace(touch->getLocation());
  if (!touchInside(point)) {
    // The finger ended off the slate it carried: nothing lands.
    setPosition(startPosition);
    setLocalZOrder(0);
    return;
  }

  // The point where the slate's bottom-left block has its centre, not the finger's own position.
  const eng::Vec2 drop = point - touchOffset;
  const BattleSession::Drop answer = GameGlobal::getInstance()->dropSlate(slate.getSlateID(), drop);
  // These two answers return the slate silently. The ones that get past here play the landing
  // sound, even if the rules then refuse the placement and a message explains why.
  if (answer.result == rules::DropResult::kBackToHand ||
      answer.result == rules::DropResult::kBadSlate) {
    setPosition(startPosition);
    setLocalZOrder(0);
    return;
  }

  playEffect("audio/slate_down.mp3");
  // The anchor is stored for a refused drop too, so the next press rolls the claims from there
  // although the sprite has gone back.
  slate.setPosRow(answer.anchor.row);
  slate.setPosColumn(answer.anchor.column);
  if (!answer.placed()) {
    showDropMessage(answer.textIndex());
    setPosition(startPosition);
    setLocalZOrder(savedZOrder);
    return;
  }
  place(answer.change);
}

// Undoes onTouchBegan without asking the model for a drop. A slate already on the board was never
// moved, so only its scale, marks and order are restored.
void ItemSlate::cancelLift() {
  if (shade_) shade_->setVisible(false);
  setScale(1);
  removeMarks();
  if (!dragging) return;
  dragging = false;
  if (movable) setPosition(startPosition);
  setLocalZOrder(savedZOrder);
}

void ItemSlate::showDropMessage(int textIndex) {
  const std::vector<std::string>& texts = GameGlobal::getInstance()->texts;
  eng::Node* parent = getParent();
  if (textIndex < 0 || static_cast<size_t>(textIndex) >= texts.size() || !parent) {
    eng::log("ItemSlate: cannot show text %d", textIndex);
    return;
  }
  eng::Label* label = eng::Label::createWithTTF(texts[textIndex], game::kFontTTF,
                                                static_cast<float>(kMessageFontSize));
  if (!label) return;
  label->setPosition(game::kCentreX, game::kCentreY);
  // The label hangs on the slate's parent, so it stays at the centre of the screen while the slate
  // jumps back, and it removes itself after a second.
  parent->addChild(label, kMessageZ);
  label->runAction(eng::Sequence::create(eng::DelayTime::create(kMessageSeconds),
                                         eng::RemoveSelf::create(), nullptr));
}

// --- Laying the slate ------------------------------------------------------------------------

void ItemSlate::playPlacementEffect() {
  // The footprint picks the effect: 2 columns by 3 rows is "huichen23", whose picture is
  // "effect/huichen23/huichen230.png". Its files are registered only when the manager does not
  // know the name yet.
  const std::string name =
      "huichen" + std::to_string(slate.getColumn()) + std::to_string(slate.getRow());
  const std::string folder = "effect/" + name + "/" + name;
  eng::ArmatureDataManager* armatures = eng::ArmatureDataManager::getInstance();
  if (!armatures->getArmatureData(name)) {
    armatures->addArmatureFileInfo(folder + "0.png", folder + "0.plist", folder + ".ExportJson");
  }
  eng::Armature* dust = eng::Armature::create(name);
  if (!dust) return;
  const eng::Size size = getContentSize();
  dust->setPosition(size.width / 2, size.height / 2);
  addChild(dust, kEffectZ);
  eng::ArmatureAnimation* animation = dust->getAnimation();
  animation->setSpeedScale(kEffectSpeed);
  // Once played, the dust settles: the effect leaves the slate.
  animation->setMovementEventCallFunc(
      [](eng::Armature* armature, eng::MovementEventType type, const std::string&) {
        if (type == eng::MovementEventType::COMPLETE) armature->removeFromParent();
      });
  animation->playWithIndex(0, -1, 0);
}

// Takes the sprite of one placed slate out of list and off the screen. Id and anchor must both
// match, so two copies of the same slate are told apart. A slate without a sprite is logged and
// the list stays unchanged.
void ItemSlate::removeFromBoard(std::vector<ItemSlate*>& list, const rules::PlacedSlate& placed) {
  auto it = std::find_if(list.begin(), list.end(), [&placed](const ItemSlate* s) {
    return s && s->slate.getSlateID() == placed.card.slateId &&
           s->slate.getPosRow() == placed.anchor.row &&
           s->slate.getPosColumn() == placed.anchor.column;
  });
  if (it == list.end()) {
    eng::log("ItemSlate: no sprite draws slate %d at (%d, %d)", placed.card.slateId,
             placed.anchor.row, placed.anchor.column);
    return;
  }
  // Copied out first, because erase invalidates the iterator; the list forgets the sprite before
  // its parent lets go of it.
  ItemSlate* sprite = *it;
  list.erase(it);
  sprite->removeFromParent();
}

// Brings the screen in line with a placement the model has already accepted; it makes no rule
// decision itself. The order matters for the sprite lists: covered slates leave first, then this
// one leaves the hand and joins the board's list only if the model kept it.
void ItemSlate::place(const BattleSession::Change& change) {
  GameGlobal* g = GameGlobal::getInstance();
  const rules::BattleView& view = g->battle()->view();
  const rules::Cell anchor = change.move.anchor;
  const SlateType kind = slate.getSlateType();
  placedRow = anchor.row;
  placedColumn = anchor.column;
  if (kind == SLATE_SPELL || kind == SLATE_TERRAIN_SPELL) {
    // The end is one past the last covered row or column: anchor row 3 with 2 rows covers 3 and 4
    // and ends at 5.
    slate.setEndRow(anchor.row + slate.getRow());
    slate.setEndColumn(anchor.column + slate.getColumn());
  }

  // The footprint and the claims as the model laid them; the opponent's slates the footprint
  // covered leave the board.
  ItemBlock::showBoard(view.board, change.cells);
  for (const rules::PlacedSlate& covered : change.removed) {
    removeFromBoard(g->oppoPlacedSlates, covered);
  }

  playPlacementEffect();
  // Snaps the slate from where the finger dropped it onto the grid.
  setPosition(g->getPositionByIndexInBattle(anchor.row, anchor.column));
  if (kind == SLATE_SPELL) playEffect("audio/slate_magic.mp3");
  // The marks shown from now on are those of the roll that was laid, replacing the preview from
  // the press.
  showPreview(change.roll, false);

  // A spell does its work and fades; every other slate stays on the board for good.
  const bool stays =
      std::any_of(view.selfPlaced.begin(), view.selfPlaced.end(), [&](const rules::PlacedSlate& p) {
        return p.card.slateId == slate.getSlateID() && p.anchor == anchor;
      });
  // Leaves the hand in either case. A fading spell is then in neither list, so no list keeps a
  // pointer to it once it has removed itself.
  std::erase(g->handSlates, this);
  if (stays) g->selfPlacedSlates.push_back(this);

  // No more dragging, and a fading slate takes no touch.
  movable = false;
  touchOffset = eng::Vec2::ZERO;
  // A laid slate keeps its press and release handlers, so its marks can still be looked at, but it
  // no longer follows the finger.
  listener_->onTouchMoved = nullptr;
  if (stays) {
    setLocalZOrder(savedZOrder);
  } else {
    listener_->setEnabled(false);
    runAction(eng::Sequence::create(eng::FadeOut::create(kSpellFadeSeconds),
                                    eng::RemoveSelf::create(), nullptr));
  }
}

/*
 * Builds the viewer once and afterwards only swaps slates. initWithGroups stores the groups first,
 * because the group buttons are made one per stored group and loadSlate reads its slates from the
 * same vector. The backing and panel go in before the board, buttons and close control, and group
 * 1 is loaded last. From then on a radio button's SELECTED event passes its tag to loadSlate,
 * which replaces the slates on the fixed board. A missing picture for the backdrop, board or
 * controls makes the whole creation fail.
 */
#include "social/GroupFriend.h"

#include "battle/ItemBlock.h"
#include "eng/Director.h"
#include "eng/Menu.h"
#include "eng/MenuItemImage.h"
#include "eng/Sprite.h"
#include "eng/ui/RadioButton.h"
#include "menus/MenuKit.h"

namespace {

constexpr uint8_t kBackingAlpha = 125;
// Centre of block (0, 0), from which blockPosition measures both blocks and slates.
const eng::Vec2 kBoardOrigin(200, 782);
constexpr float kBlockSize = 100;
// The blocks have the default z-order, so slates lie above them and the controls above both.
constexpr int kSlateZ = 2;
constexpr int kControlsZ = 3;
// The group buttons, group 1 at the top.
constexpr float kGroupButtonX = 68;
// Indexed by group, so it needs at least kMaxGroups entries.
constexpr float kGroupButtonY[] = {1060, 925, 795};
const eng::Vec2 kCloseAt(1033, 1182);

}  // namespace

GroupFriend* GroupFriend::createGroupFriend(const DataUser* user) {
  if (!user) return nullptr;
  return createWithGroups({user->groups.begin(), user->groups.end()});
}

GroupFriend* GroupFriend::createWithGroups(std::vector<std::vector<DataSlate>> groups) {
  auto* viewer = new GroupFriend();
  if (viewer->initWithGroups(std::move(groups))) {
    viewer->autorelease();
    return viewer;
  }
  delete viewer;
  return nullptr;
}

// Row 2, column 3 gives (200 + 300, 782 + 200) = (500, 982).
eng::Vec2 GroupFriend::blockPosition(int row, int column) {
  return kBoardOrigin +
         eng::Vec2(kBlockSize * static_cast<float>(column), kBlockSize * static_cast<float>(row));
}

bool GroupFriend::initWithGroups(std::vector<std::vector<DataSlate>> groups) {
  // An empty list is refused because there would be no group 1 to show.
  if (!Layer::init() || groups.empty()) return false;
  // Extra groups are cut off here, before the buttons are made, so the index into kGroupButtonY
  // stays within its three entries.
  if (groups.size() > kMaxGroups) groups.resize(kMaxGroups);
  groups_ = std::move(groups);
  const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
  eng::LayerColor* backing =
      eng::LayerColor::create(eng::Color4B{0, 0, 0, kBackingAlpha}, visible.width, visible.height);
  eng::Sprite* panel = eng::Sprite::createWithSpriteFrameName("groupfriend.png");
  if (!backing || !panel) return false;
  addChild(backing);
  panel->setPosition(0.5f * visible.width, 0.5f * visible.height);
  addChild(panel);
  if (!initBoard() || !initGroupButtons() || !initClose()) return false;
  MenuKit::swallowTouches(this);
  // Called directly because the first button is selected without raising its event.
  loadSlate(1);
  return true;
}

bool GroupFriend::initBoard() {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      // Equal parity gives map_1: (0, 0) and (1, 1) match, while (0, 1) gets map_2.
      const char* frame = (r % 2 == c % 2) ? "map_1.png" : "map_2.png";
      ItemBlock* block = ItemBlock::createBlockWithSpriteFrame(frame, r, c);
      if (!block) return false;
      // A battle draws its checkerboard in the background; this board is the blocks.
      block->setOpacity(255);
      block->setPosition(blockPosition(r, c));
      addChild(block);
    }
  }
  return true;
}

bool GroupFriend::initGroupButtons() {
  groupButtons_ = eng::ui::RadioButtonGroup::create();
  if (!groupButtons_) return false;
  addChild(groupButtons_);
  for (size_t g = 0; g < groups_.size(); ++g) {
    const std::string n = std::to_string(g + 1);
    eng::ui::RadioButton* button =
        eng::ui::RadioButton::create("book_group" + n + "_off.png", "book_group" + n + "_on.png",
                                     eng::ui::Widget::TextureResType::PLIST);
    if (!button) return false;
    // Tags count from 1 so that the listener can hand them to loadSlate unchanged.
    button->setTag(static_cast<int>(g) + 1);
    button->setPosition(eng::Vec2(kGroupButtonX, kGroupButtonY[g]));
    button->addEventListener([this](eng::ui::RadioButton* b, eng::ui::RadioButton::EventType t) {
      if (t == eng::ui::RadioButton::EventType::SELECTED) loadSlate(b->getTag());
    });
    addChild(button, kControlsZ);
    groupButtons_->addRadioButton(button);
  }
  groupButtons_->setSelectedButtonWithoutEvent(0);
  return true;
}

bool GroupFriend::initClose() {
  eng::MenuItemImage* close = eng::MenuItemImage::createWithSpriteFrameNames(
      "fclose1.png", "fclose2.png", "", [this](eng::Ref*) { removeFromParent(); });
  eng::Menu* menu = close ? eng::Menu::create(close, nullptr) : nullptr;
  if (!menu) return false;
  close->setPosition(kCloseAt);
  close->setName("viewerClose");
  menu->setPosition(eng::Vec2::ZERO);
  addChild(menu, kControlsZ);
  return true;
}

// The board is emptied before the range check, so a number outside the groups leaves it blank
// while shownGroup_ keeps its last value.
void GroupFriend::loadSlate(int group) {
  for (ItemSlate* slate : slates_) slate->removeFromParent();
  // The removed slates may be gone by now, so their pointers must not stay in the list.
  slates_.clear();
  if (group < 1 || group > static_cast<int>(groups_.size())) return;
  shownGroup_ = group;
  for (const DataSlate& data : groups_[static_cast<size_t>(group - 1)]) {
    ItemSlate* slate = ItemSlate::createSlate(data, CAMP_SELF);
    // A slate that cannot be made is skipped, so slates_ can be shorter than the group's data.
    if (!slate) continue;
    // Anchored on its bottom-left block.
    slate->setPosition(blockPosition(data.getPosRow(), data.getPosColumn()));
    addChild(slate, kSlateZ);
    slates_.push_back(slate);
  }
}

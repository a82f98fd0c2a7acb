// The deck book's screen: its widgets, the group toggles and the saves. The list is built in
// LayerBookList.cpp, the grid's slates are laid and moved in LayerBookGrid.cpp.
#include "collection/LayerBook.h"

#include <string>
#include <utility>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "battle/ItemBlock.h"
#include "battle/ItemSlate.h"
#include "collection/ItemCell.h"
#include "collection/LayerElement.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "eng/MenuItemImage.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"

namespace {

// The paper hangs from this height by its top edge, so a taller picture grows downwards only.
constexpr float kPaperTop = 1519;
// The list's lower left corner until the handle is first used; from then on handleCallBack works
// out the height from the paper.
const eng::Vec2 kListCorner{46.5f, 747};
constexpr float kTopBandShare = 0.21f;
constexpr float kBottomBandHeight = 746;
constexpr float kTopFadeShare = 0.784f;
constexpr float kBottomFadeY = 761;
constexpr int kPaperZ = 1;
constexpr int kListZ = 2;
// Pulled down, the paper and the list lie over the grid and its slates.
constexpr int kExpandedPaperZ = 5;
constexpr int kExpandedListZ = 6;
// Above the list at rest (2), so cells scrolled below its edge get no touches, but below the
// pulled-down list (6), which must receive them there.
constexpr int kBottomBandZ = 3;
constexpr int kGroupMenuZ = 5;
// Above the list in both states, yet below the category buttons (10), which lie within the same
// strip and must stay usable.
constexpr int kTopBandZ = 7;
constexpr int kFadeZ = 7;
constexpr int kHandleZ = 8;
constexpr int kListMenuZ = 10;
constexpr int kFilterPanelZ = 10;
constexpr int kBlockZ = 3;
// Over the menu bars too: while a save is on its way nothing can be tapped.
constexpr int kWaitingZ = 30;
const eng::Vec2 kFilterPanelAt{840, 1040};

// The category buttons: row one from the left, then row two under it.
constexpr const char* kStems[LayerBook::kCategoryTags] = {"11", "21", "12", "31", "13", "22",
                                                          "33", "32", "23", "43", "34", "ss"};
constexpr int kPerButtonRow = 6;
constexpr float kFirstButtonX = 118;
constexpr float kButtonRowY[2] = {1660, 1567};
const eng::Vec2 kGroupToggleAt[3] = {{75, 641}, {75, 507}, {75, 377}};

void play(const char* path) { MySound::getInstance()->playEffect(path); }

// A toggle of two faces from the atlases: `off` is index 0.
eng::MenuItemToggle* twoFaces(const std::string& off, const std::string& on,
                              const eng::MenuItem::Callback& callback) {
  eng::MenuItemImage* first = eng::MenuItemImage::createWithSpriteFrameNames(off, "");
  eng::MenuItemImage* second = eng::MenuItemImage::createWithSpriteFrameNames(on, "");
  if (!first || !second) return nullptr;
  return eng::MenuItemToggle::createWithCallback(callback, first, second, nullptr);
}

// A transparent band that keeps the touches inside it from what lies below.
eng::Node* swallowingBand(float y, float height) {
  eng::LayerColor* band =
      eng::LayerColor::create(eng::Color4B{0, 0, 0, 0}, game::kDesignWidth, height);
  if (!band) return nullptr;
  band->setPosition(0, y);
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Claims only touches inside the band, which then go no further; others pass on. The bounding
  // box is in the parent's coordinates, so the touch is converted to that space first.
  listener->onTouchBegan = [band](eng::Touch* touch, eng::Event*) {
    return band->getBoundingBox().containsPoint(
        band->getParent()->convertToNodeSpace(touch->getLocation()));
  };
  // Scene graph priority makes the listener follow the band's place in the drawing order and go
  // away together with it.
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, band);
  return band;
}

}  // namespace

LayerBook* LayerBook::createLayerBook() { return eng::createAutoreleased<LayerBook>(); }

bool LayerBook::init() { return Layer::init() && initLayerBook(); }

bool LayerBook::initLayerBook() {
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  eng::Sprite* ground = eng::Sprite::createWithSpriteFrameName("groundbook.png");
  if (!ground) return false;
  ground->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
  addChild(ground);
  // The order of the following steps matters: initScrollView takes its size from paper_, and
  // initBands places the handle by listView_.
  if (!initButtons()) return false;

  paper_ = eng::Sprite::createWithSpriteFrameName("zhi.png");
  if (!paper_) return false;
  paper_->setAnchorPoint(eng::Vec2(0.5f, 1));
  paper_->setPosition(visibleSize_.width / 2, kPaperTop);
  addChild(paper_, kPaperZ);

  if (!initBlocks()) return false;
  reloadSlates();
  if (!initScrollView()) return false;
  ReCalculateScrollInnerSize();
  return initBands();
}

bool LayerBook::initButtons() {
  categoryButtons_ = eng::ui::RadioButtonGroup::create();
  if (!categoryButtons_) return false;
  addChild(categoryButtons_);
  float x[kPerButtonRow] = {};
  for (int i = 0; i < kCategoryTags; ++i) {
    const std::string stem = kStems[i];
    eng::ui::RadioButton* button = eng::ui::RadioButton::create(
        stem + "_off.png", stem + "_on.png", eng::ui::Widget::TextureResType::PLIST);
    if (!button) return false;
    const int column = i % kPerButtonRow;
    const int row = i / kPerButtonRow;
    // Row one is laid first and records its x positions, which row two reuses. If the first button
    // is 100 wide, the second stands at 218; button 6 is column 0 of row two and returns to 118.
    if (row == 0) {
      x[column] = column == 0
                      ? kFirstButtonX
                      : x[column - 1] +
                            categoryButtons_->getRadioButtonByIndex(i - 1)->getContentSize().width;
    }
    // Tags run from 1 to kCategoryTags, in the order of kStems; radioButtonsCallBack takes the tag
    // as the category.
    button->setTag(i + 1);
    button->setPosition(x[column], kButtonRowY[row]);
    // A change of choice also concerns the button that loses it; reacting to SELECTED alone
    // rebuilds the list once.
    button->addEventListener([this](eng::ui::RadioButton* b, eng::ui::RadioButton::EventType t) {
      if (t == eng::ui::RadioButton::EventType::SELECTED) radioButtonsCallBack(b);
    });
    // Over the top band, which keeps touches from the list's cells scrolled under the buttons.
    addChild(button, kListMenuZ);
    // The group keeps one button chosen at a time, and the next pass asks it for this button's
    // width, so this cannot wait until after the loop.
    categoryButtons_->addRadioButton(button);
  }
  // Chosen without an event because the callback empties listView_, which does not exist yet at
  // this point.
  categoryButtons_->setSelectedButtonWithoutEvent(0);

  // The show-all and filter-panel toggles right of the last category button of row one.
  const float toggleX =
      x[kPerButtonRow - 1] +
      categoryButtons_->getRadioButtonByIndex(kPerButtonRow - 1)->getContentSize().width;
  // Both toggles share one callback, which tells them apart by tag.
  auto listToggle = [this](eng::Ref* sender) { listToggleCallBack(sender); };
  eng::MenuItemToggle* all = twoFaces("tujian_off.png", "tujian_on.png", listToggle);
  eng::MenuItemToggle* filter = twoFaces("zhankai_off.png", "zhankai_on.png", listToggle);
  if (!all || !filter) return false;
  all->setTag(kShowAllTag);
  all->setPosition(toggleX, kButtonRowY[0]);
  filter->setTag(kFilterTag);
  filter->setPosition(toggleX, kButtonRowY[1]);
  eng::Menu* listMenu = eng::Menu::create(all, filter, nullptr);
  if (!listMenu) return false;
  // With the menu at the origin, the positions of its items are positions in this layer.
  listMenu->setPosition(eng::Vec2::ZERO);
  addChild(listMenu, kListMenuZ);

  std::vector<eng::MenuItem*> groups;
  for (int g = 1; g <= 3; ++g) {
    const std::string stem = "book_group" + std::to_string(g);
    eng::MenuItemToggle* toggle = twoFaces(stem + "_off.png", stem + "_on.png",
                                           [this](eng::Ref* s) { toggleButtonCallBack(s); });
    if (!toggle) return false;
    // Groups count from 1, while the tags start at kFirstGroupTag and the array at 0.
    // toggleButtonCallBack reverses the tag sum.
    toggle->setTag(kFirstGroupTag + g - 1);
    toggle->setPosition(kGroupToggleAt[g - 1]);
    groupToggles_[static_cast<size_t>(g - 1)] = toggle;
    groups.push_back(toggle);
  }
  eng::Menu* groupMenu = eng::Menu::createWithArray(groups);
  if (!groupMenu) return false;
  groupMenu->setPosition(eng::Vec2::ZERO);
  addChild(groupMenu, kGroupMenuZ);
  // Possible only now that all three toggles are stored, since showGroupToggles uses them without
  // a null test.
  showGroupToggles(currentGroup);
  return true;
}

bool LayerBook::initBlocks() {
  for (int r = 0; r < DeckGrid::kRows; ++r) {
    for (int c = 0; c < DeckGrid::kColumns; ++c) {
      // The running cell number picks the picture: odd is map_1, even is map_2. It alternates
      // along a row in any case, but from one row to the next only when kColumns is odd.
      ItemBlock* block = ItemBlock::createBlockWithSpriteFrame(
          (DeckGrid::kColumns * r + c) % 2 == 1 ? "map_1.png" : "map_2.png", r, c);
      if (!block) return false;
      // The book has no checkerboard of its own under the grid: the blocks draw it.
      block->setOpacity(255);
      block->setPosition(getPosByIndex(r, c));
      addChild(block, kBlockZ);
      blocks_[static_cast<size_t>(r)][static_cast<size_t>(c)] = block;
    }
  }
  return true;
}

bool LayerBook::initScrollView() {
  listView_ = eng::ui::ScrollView::create();
  if (!listView_) return false;
  listView_->setContentSize(paper_->getContentSize());
  listView_->setPosition(kListCorner);
  listView_->setScrollBarEnabled(false);
  // A touch on the list stops there and does not reach what lies under it.
  listView_->setSwallowTouches(true);
  addChild(listView_, kListZ);
  return true;
}

bool LayerBook::initBands() {
  const float topHeight = kTopBandShare * visibleSize_.height;
  // At a visible height of 1920 the band is 403.2 high and starts at 1516.8, just under the
  // paper's top edge.
  eng::Node* top = swallowingBand(visibleSize_.height - topHeight, topHeight);
  eng::Node* bottom = swallowingBand(0, kBottomBandHeight);
  eng::Sprite* topFade = eng::Sprite::createWithSpriteFrameName("jianbianshang.png");
  bottomFade_ = eng::Sprite::createWithSpriteFrameName("jianbianxia.png");
  handle_ = eng::ui::Button::create("huoyin.png", "", "", eng::ui::Widget::TextureResType::PLIST);
  // Nothing is added until all five parts exist.
  if (!top || !bottom || !topFade || !bottomFade_ || !handle_) return false;
  addChild(top, kTopBandZ);
  addChild(bottom, kBottomBandZ);
  topFade->setPosition(visibleSize_.width / 2, kTopFadeShare * visibleSize_.height);
  addChild(topFade, kFadeZ);
  bottomFade_->setPosition(visibleSize_.width / 2, kBottomFadeY);
  addChild(bottomFade_, kFadeZ);
  handle_->setName("listHandle");
  // The handle sits on the list's lower edge, and handleCallBack keeps it there.
  handle_->setPosition(eng::Vec2(visibleSize_.width / 2, listView_->getPositionY()));
  handle_->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    handleCallBack(sender, type);
  });
  addChild(handle_, kHandleZ);
  return true;
}

eng::MenuItemToggle* LayerBook::getGroupToggle(int group) const {
  // Group numbers outside 1 to 3 give null rather than an index outside the array.
  if (group < 1 || group > 3) return nullptr;
  return groupToggles_[static_cast<size_t>(group - 1)];
}

ItemBlock* LayerBook::getBlock(int row, int column) const {
  if (row < 0 || row >= DeckGrid::kRows || column < 0 || column >= DeckGrid::kColumns) {
    return nullptr;
  }
  return blocks_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// --- Buttons and toggles ---------------------------------------------------------------------

void LayerBook::radioButtonsCallBack(eng::ui::RadioButton* button) {
  play("audio/8.mp3");
  // The old category's cells are removed, and the new category set, before the list is worked out
  // again.
  listView_->removeAllChildren();
  currentCategory = button->getTag();
  ReCalculateScrollInnerSize();
}

void LayerBook::listToggleCallBack(eng::Ref* sender) {
  play("audio/8.mp3");
  auto* toggle = static_cast<eng::MenuItemToggle*>(sender);
  if (toggle->getTag() == kShowAllTag) {
    // The flag is flipped here and not read from the toggle, so it has to start in agreement with
    // the face shown first.
    showAll = !showAll;
    refreshList();
    return;
  }
  // The toggle has already turned when its callback runs, so index 1, the "on" face, means the
  // panel is to be shown.
  showFilterPanel(toggle->getSelectedIndex() == 1);
}

void LayerBook::showFilterPanel(bool shown) {
  // Hiding before the first showing does nothing. The panel is made on first use and then kept, so
  // later calls only show or hide it.
  if (!shown) {
    if (filterPanel) filterPanel->hideElements();
    return;
  }
  if (filterPanel) {
    filterPanel->showElements();
    return;
  }
  filterPanel = LayerElement::createElement();
  if (!filterPanel) return;
  filterPanel->setPosition(kFilterPanelAt);
  filterPanel->onFilterChange = [this] { refreshList(); };
  addChild(filterPanel, kFilterPanelZ);
}

void LayerBook::handleCallBack(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
  if (type == eng::ui::Widget::TouchEventType::BEGAN) {
    play("audio/5.mp3");
    return;
  }
  if (type != eng::ui::Widget::TouchEventType::ENDED) return;
  listExpanded = !listExpanded;
  // The picture is changed first because the sizes below are taken from it.
  paper_->setSpriteFrame(listExpanded ? "zhi2.png" : "zhi.png");
  paper_->setLocalZOrder(listExpanded ? kExpandedPaperZ : kPaperZ);
  listView_->setLocalZOrder(listExpanded ? kExpandedListZ : kListZ);
  const eng::Size paper = paper_->getContentSize();
  // The list covers the paper, the bottom fade its lower edge.
  listView_->setContentSize(paper);
  // The top edge stays fixed: a paper 1000 high puts the list's bottom, and the handle, at 519.
  listView_->setPositionY(kPaperTop - paper.height);
  // The fade is placed by its centre, so half its height lifts it onto the paper's lower edge; a
  // fade 100 high over a bottom of 519 goes to 569.
  bottomFade_->setPositionY(listExpanded ? kPaperTop - paper.height +
                                               bottomFade_->getContentSize().height / 2
                                         : kBottomFadeY);
  handle_->setPositionY(listView_->getPositionY());
  refreshList();
}

// --- Groups and saves ----------------------------------------------------------------------

std::vector<DataSlate>& LayerBook::storedGroup(int group) {
  // Returns the player record's own vector, so an assignment to the result changes the record. The
  // group must be a valid number from 1 up; it is not checked here.
  return GameGlobal::getInstance()->selfUser->groups[static_cast<size_t>(group - 1)];
}

bool LayerBook::groupChanged(const std::vector<DataSlate>& stored,
                             const std::vector<DataSlate>& working) {
  if (stored.size() != working.size()) return true;
  // Compared place by place, so the same slates in another order count as a change and cause a
  // save. Only the ID, row and column matter.
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i].getSlateID() != working[i].getSlateID() ||
        stored[i].getPosRow() != working[i].getPosRow() ||
        stored[i].getPosColumn() != working[i].getPosColumn()) {
      return true;
    }
  }
  return false;
}

bool LayerBook::checkCommit() const {
  return groupChanged(storedGroup(currentGroup), workingGroup);
}

std::optional<LayerBook::GroupSave> LayerBook::saveGroup() {
  // Rebuilt from the sprites on the grid, so the comparison and the save use what the player sees.
  workingGroup.clear();
  for (const ItemSlate* placed : placedSlates) workingGroup.push_back(placed->slate);
  if (!checkCommit()) return std::nullopt;
  SocketClient::getInstance()->sendGroupSlate(currentGroup, workingGroup);
  // The copy carries its group number, because currentGroup may differ by the time the answer
  // comes. An empty result means that nothing was sent.
  return GroupSave{currentGroup, workingGroup};
}

void LayerBook::takeSaveAnswer(const GroupSave& save) {
  // The stored group changes only after a success, so the next checkCommit still finds a refused
  // edit different. The method uses no book, which lets onExit call it after the layer has gone.
  if (SocketClient::getInstance()->isSuccess) {
    storedGroup(save.group) = save.slates;
    return;
  }
  // The server kept the group it had; so does the player record.
  eng::log("LayerBook: the save of group %d was refused; the stored group stays", save.group);
}

void LayerBook::showGroupToggles(int group) {
  for (int g = 1; g <= 3; ++g) {
    eng::MenuItemToggle* toggle = getGroupToggle(g);
    toggle->setSelectedIndex(g == group ? 1 : 0);
    // The current group's toggle is disabled, so a tap cannot turn it to its "off" face.
    toggle->setEnabled(g != group);
  }
}

void LayerBook::toggleButtonCallBack(eng::Ref* sender) {
  play("audio/3.mp3");
  const int chosen = static_cast<eng::Node*>(sender)->getTag() - kFirstGroupTag + 1;
  // Must come before showGroup, which clears the grid that the save is read from.
  std::optional<GroupSave> sent = saveGroup();
  if (!sent) {
    showGroup(chosen);
    return;
  }
  // The switch waits for the answer and then takes place whether the save was accepted or refused.
  const bool waiting = MenuKit::waitThen(
      this, kWaitingZ,
      [this, save = std::move(*sent), chosen] {
        takeSaveAnswer(save);
        showGroup(chosen);
      },
      // No answer: the player stays on the group as edited and may switch again.
      [this] { showGroupToggles(currentGroup); });
  // If no wait could be started, its callbacks cannot make the switch, so it is made here.
  if (!waiting) showGroup(chosen);
}

void LayerBook::showGroup(int group) {
  // The old grid is cleared first, and currentGroup is set before reloadSlates and refreshList,
  // neither of which is given the group.
  clearGrid();
  currentGroup = group;
  showGroupToggles(group);
  reloadSlates();
  refreshList();
}

void LayerBook::onExit() {
  // Taken off a running menu (another tab opened): the edited group is saved. When the whole
  // scene goes, the player is not leaving the book for the menu.
  const bool leaving = getParent() && getParent()->isRunning();
  // Fetched while the layer is still in the tree. The wait hangs on the scene because this layer
  // is on its way out.
  eng::Scene* scene = getScene();
  Layer::onExit();
  if (!leaving) return;
  std::optional<GroupSave> sent = saveGroup();
  if (!sent) return;
  // The callback holds the save and not this layer, which may be destroyed before the answer. The
  // stored group is read after takeSaveAnswer, so after a refusal the battle gets the group as it
  // was stored before.
  MenuKit::waitThen(scene, kWaitingZ, [save = std::move(*sent)] {
    takeSaveAnswer(save);
    // The edited group goes into the next battle.
    GameGlobal::getInstance()->setBattleGroup(storedGroup(save.group));
  });
}

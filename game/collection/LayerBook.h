// The deck book: the upper half lists the card table's slates of one footprint category, the
// lower half is the 4 × 9 grid of the deck group being edited. The player drags a cell of the
// list onto the grid, moves the slates laid there and drags one up out of the grid to take it
// out of the group. Switching to another group or leaving the screen sends a changed group to
// the server (3001) under the waiting layer; its answer decides what the player record keeps.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/DataSlate.h"
#include "collection/DeckGrid.h"
#include "eng/MenuItemToggle.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Types.h"
#include "eng/ui/Button.h"
#include "eng/ui/RadioButtonGroup.h"
#include "eng/ui/ScrollView.h"
#include "rules/Types.h"

class ItemBlock;
class ItemCell;
class ItemSlate;
class LayerElement;

class LayerBook : public eng::Layer {
 public:
  static constexpr int kCategoryTags = 12;
  static constexpr int kShowAllTag = 10;
  static constexpr int kFilterTag = 11;
  static constexpr int kFirstGroupTag = 13;
  // A slate dragged off the grid above this line leaves the group.
  static constexpr float kTakeOutY = 738;
  // Z-orders in the book of the slates laid on the grid and of one a finger carries.
  static constexpr int kPlacedZ = 4;
  static constexpr int kCarriedZ = 19;

  // A group save on its way: what its answer is about.
  struct GroupSave {
    int group = 0;
    std::vector<DataSlate> slates;
  };

  // Null (logged) when a picture of the screen is missing.
  static LayerBook* createLayerBook();
  bool init() override;
  bool initLayerBook();

  // workingGroup holds a slate with that id.
  bool isInGroup(const DataSlate& slate) const;
  // The player owns no slate with that id: the cell shows the lock.
  bool isHold(const DataSlate& slate) const;
  // The new-slate dot on the cell while the owned slate of that id is still unseen.
  void checkNew(ItemCell* cell, const DataSlate& slate);
  // The arrangement (workingGroup) differs from the stored list of currentGroup.
  bool checkCommit() const;
  // Whether `working` differs from `stored`: in count, or in the id or block of one entry.
  static bool groupChanged(const std::vector<DataSlate>& stored,
                           const std::vector<DataSlate>& working);

  // The block (row, column) under a point of the book, unclamped.
  static rules::Cell getIndexByPos(eng::Vec2 position);
  // The centre of block (row, column); the clamped form first brings the block into the grid.
  static eng::Vec2 getPosByIndex(int row, int column);
  static eng::Vec2 getPosByIndexClamped(int row, int column);

  // A slate sprite whose PosRow and PosColumn lie on free blocks of the grid joins the group:
  // its blocks are marked, its cells get the hook and cannot be dragged.
  void pushSlate(ItemSlate* slate);
  // The slate sprite leaves the group, the grid and the book; its cells can be dragged again.
  void removeTartgetSlate(ItemSlate* slate);
  // Whether a slate dropped out of the list at its PosRow and PosColumn would join the group:
  // inside the grid, on free blocks, and not in the group yet.
  bool canDrop(const DataSlate& slate) const;
  // A slate sprite carried out of the list and let go on the book: it joins the group on the
  // blocks under it when canDrop allows, else it goes.
  void dropFromList(ItemSlate* slate);
  // A laid slate dropped with its anchor at `position`: it moves there when its new blocks
  // lie inside the grid and are free, else it goes back where it lay.
  void moveSlate(ItemSlate* slate, eng::Vec2 position);
  // A laid slate whose drag was called off goes back where it lay.
  void putBack(ItemSlate* slate);
  // workingGroup and the grid from the stored list of currentGroup.
  void reloadSlates();
  // Rebuilds the list of currentCategory (the old cells must be gone already).
  void ReCalculateScrollInnerSize();
  // Removes every cell from the list, then rebuilds it.
  void refreshList();
  // The slates of `list` that the filter panel's kind and element let through.
  std::vector<DataSlate> pickSelectType(const std::vector<DataSlate>& list) const;
  // The slates of `list` the player owns, in the order of the collection.
  std::vector<DataSlate> pickPlayerHold(const std::vector<DataSlate>& list) const;

  void radioButtonsCallBack(eng::ui::RadioButton* button);
  // The three group toggles (tags 13, 14, 15): save, then show the chosen group.
  void toggleButtonCallBack(eng::Ref* sender);
  // The show-all (10) and filter-panel (11) toggles.
  void listToggleCallBack(eng::Ref* sender);
  // The list handle pulls the list down over the grid or back.
  void handleCallBack(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
  // Leaving the screen saves a changed group; the answer is taken on copies, the book is gone.
  void onExit() override;

  // Rebuilds workingGroup from the grid and, when it differs from the stored group, sends it;
  // what was sent, or nothing.
  std::optional<GroupSave> saveGroup();
  // The answer of a sent save: accepted, the sent list becomes the stored group; refused, the
  // stored group stays as the server has it.
  static void takeSaveAnswer(const GroupSave& save);

  std::string getTypeName() const override { return "LayerBook"; }

  // The list view, the category buttons and the filter panel, for the tutorial and tests.
  eng::ui::ScrollView* getListView() const { return listView_; }
  eng::ui::RadioButtonGroup* getCategoryButtons() const { return categoryButtons_; }
  eng::MenuItemToggle* getGroupToggle(int group) const;
  const DeckGrid& getGrid() const { return grid_; }
  ItemBlock* getBlock(int row, int column) const;

  int currentCategory = 1;
  int currentGroup = 1;
  bool showAll = false;
  bool listExpanded = false;
  std::vector<DataSlate> workingGroup;
  std::vector<ItemSlate*> placedSlates;
  std::vector<ItemCell*> listCells;
  LayerElement* filterPanel = nullptr;

 private:
  bool initButtons();
  bool initBlocks();
  bool initScrollView();
  bool initBands();
  // The stored list of a group 1 ... 3 of the player record.
  static std::vector<DataSlate>& storedGroup(int group);
  // A book slate sprite of `data` on its block of the grid, laid at kPlacedZ.
  ItemSlate* laySlate(DataSlate data);
  // Every laid slate off the grid, all blocks free.
  void clearGrid();
  // The chosen group's toggle on and disabled, the others off and enabled.
  void showGroupToggles(int group);
  // After a save (or none): the chosen group on the grid and its list rebuilt.
  void showGroup(int group);
  // The marks and the dragging state of one new cell, as the list mode wants them.
  void markCell(ItemCell* cell);
  // The eight fixed places of the special category.
  void layOutSpecial();
  void layOutCategory();
  void showFilterPanel(bool shown);

  eng::Size visibleSize_;
  eng::Sprite* paper_ = nullptr;
  eng::Sprite* bottomFade_ = nullptr;
  eng::ui::ScrollView* listView_ = nullptr;
  eng::ui::Button* handle_ = nullptr;
  eng::ui::RadioButtonGroup* categoryButtons_ = nullptr;
  std::array<eng::MenuItemToggle*, 3> groupToggles_{};
  std::array<std::array<ItemBlock*, DeckGrid::kColumns>, DeckGrid::kRows> blocks_{};
  DeckGrid grid_;
};

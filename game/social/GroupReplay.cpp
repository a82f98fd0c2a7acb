/*
 * Assembles a read-only board from one replay: modal ground, blocks, slates, then the close
 * button. The replay is read during initGroup and no reference to it is kept. Besides adding
 * children, loading the slates sets the shared currentCamp in GameGlobal. Missing ground, block or
 * button art fails the creation, while a slate that cannot be made is just left out.
 */
#include "social/GroupReplay.h"

#include "app/GameEnums.h"
#include "app/GameGlobal.h"
#include "battle/ItemBlock.h"
#include "battle/ItemSlate.h"
#include "eng/Director.h"
#include "eng/Menu.h"
#include "eng/MenuItemImage.h"
#include "eng/Sprite.h"
#include "social/SocialKit.h"

namespace {

constexpr std::uint8_t kShadeAlpha = 125;
// Centre of block (0, 0).
const eng::Vec2 kFirstBlock(140, 777);
constexpr float kBlockSide = 100;
constexpr int kSlateZ = 10;

}  // namespace

GroupReplay* GroupReplay::createGroup(const DataReplay& replay) {
  auto* viewer = new GroupReplay();
  if (!viewer->initGroup(replay)) {
    delete viewer;
    return nullptr;
  }
  viewer->autorelease();
  return viewer;
}

eng::Vec2 GroupReplay::blockCentre(int row, int column) {
  // Row 3, column 8 gives (140 + 800, 777 + 300) = (940, 1077).
  return eng::Vec2(kFirstBlock.x + kBlockSide * static_cast<float>(column),
                   kFirstBlock.y + kBlockSide * static_cast<float>(row));
}

bool GroupReplay::initGroup(const DataReplay& replay) {
  if (!Layer::init()) return false;
  eng::Sprite* ground = SocialKit::addModalGround(this, "groupreplay.png", kShadeAlpha);
  if (!ground || !initBoard()) return false;
  loadSlates(replay);

  eng::MenuItemImage* close = eng::MenuItemImage::createWithSpriteFrameNames(
      "fclose1.png", "fclose2.png", "", [this](eng::Ref*) { removeFromParent(); });
  eng::Menu* menu = close ? eng::Menu::create(close, nullptr) : nullptr;
  if (!menu) return false;
  const eng::Size size = ground->getContentSize();
  // Measured from the ground, not the screen, so the button keeps its corner if the ground moves:
  // a ground 1000 wide puts it 450 to the right of the ground's position.
  close->setPosition(ground->getPositionX() + 0.45f * size.width,
                     ground->getPositionY() + 0.42f * size.height);
  close->setName("viewerClose");
  menu->setPosition(eng::Vec2::ZERO);
  addChild(menu);
  return true;
}

bool GroupReplay::initBoard() {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      // Row and column both even or both odd give map_1, so neighbouring blocks differ: (1, 1) is
      // map_1 and (1, 2) is map_2.
      const char* frame = (r % 2) == (c % 2) ? "map_1.png" : "map_2.png";
      ItemBlock* block = ItemBlock::createBlockWithSpriteFrame(frame, r, c);
      if (!block) return false;
      // A battle block leaves its ground to the board's background; this board has none.
      block->setOpacity(255);
      block->setPosition(blockCentre(r, c));
      addChild(block);
    }
  }
  return true;
}

void GroupReplay::loadSlates(const DataReplay& replay) {
  // The opponent's turn: the slates shown take no touch.
  GameGlobal::getInstance()->currentCamp = CAMP_OPPO;
  for (const DataSlate& slate : replay.rightSlates) {
    ItemSlate* sprite = ItemSlate::createSlate(slate, CAMP_SELF);
    if (!sprite) continue;
    sprite->setPosition(blockCentre(slate.getPosRow(), slate.getPosColumn()));
    addChild(sprite, kSlateZ);
  }
}

/*
 * Runs the tutorial as a state machine on step. When a touch begins, LocationCheckBefore may hide
 * the pointers and decides whether the screen beneath gets it too; when it ends,
 * LocationCheckAfter acts and moves step on. Steps that wait for the player to do something on
 * that screen set watching_, and update then asks watchBook or watchBattle each frame until it has
 * happened. The bounding box of highlight_ is also the hit area, so a new highlight must stand
 * before the next touch. Over the battle the script works through GameGlobal, then sets
 * battlePhase and raises hasResponse.
 */
#include "tutorial/LayerGuide.h"

#include <optional>
#include <utility>

#include "app/GameConstants.h"
#include "app/GameEnums.h"
#include "app/GameGlobal.h"
#include "battle/ItemSlate.h"
#include "battle/SceneGame.h"
#include "collection/LayerBook.h"
#include "collection/LayerShow.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/SceneQuery.h"
#include "menus/LayerMenuUI.h"
#include "menus/SceneMenu.h"
#include "net/SocketClient.h"
#include "ui/LayerLoad.h"

namespace {

constexpr int kDimOpacity = 150;
constexpr float kTextSize = 50;
constexpr float kTextMargin = 100;
// While the card display shows a slate the text panel stands lower, at this share of the
// height, the label as far above the panel's centre as it always is (h / 1.8 over h / 2).
constexpr float kTextUnderShownSlate = 0.3f;
// 1 / 1.8 - 0.5 is about 0.056, so with the panel at 0.3 of the height the label stands at about
// 0.356.
constexpr float kLabelAbovePanel = 1 / 1.8f - 0.5f;
// Drawing orders in the layer: the card display over the dim layer, the pointers and the text
// over that, the skip button on top.
constexpr int kDimZ = 0;
constexpr int kShowZ = 99;
constexpr int kPointerZ = 100;
constexpr int kSkipZ = 101;
// The deck book's category buttons stand on one row from x 118 at y 1660; the finger points
// at them from below.
constexpr float kCategoryRowX = 118;
constexpr float kCategoryRowY = 1660;
constexpr float kCategoryFingerY = 1494;
// The finger under a list cell or the battle button stands at this share of its height.
constexpr float kFingerBelowShare = 0.9f;
// The hand's blocks and the board's are 100 points wide.
constexpr float kBlock = 100;

bool isWatchingStep(int step) {
  return step == 9 || step == 11 || step == 13 || step == 15 || step == 16;
}

}  // namespace

LayerGuide* LayerGuide::cretateLayerGuide(int step) {
  if (step < 0 || step > kLastStep) {
    eng::log("LayerGuide: no step %d", step);
    return nullptr;
  }
  return eng::createAutoreleased<LayerGuide>(step);
}

// The nodes are created and checked before the first is added. step must be set before showText,
// which picks the text by it.
bool LayerGuide::init(int first) {
  if (!Layer::init()) return false;
  setName("LayerGuide");
  visible_ = eng::Director::getInstance()->getVisibleSize();
  const float w = visible_.width;
  const float h = visible_.height;

  dimLayer_ = eng::LayerColor::create(eng::Color4B(0, 0, 0, kDimOpacity));
  highlight_ = eng::Sprite::createWithSpriteFrameName("anniu_shangdian1.png");
  finger_ = eng::Sprite::createWithSpriteFrameName("shouzhi.png");
  panel_ = eng::Sprite::createWithSpriteFrameName("jieshaobeijing.png");
  targetFrame_ = eng::Sprite::create("kuang1.png");
  skipButton_ = eng::ui::Button::create("GuideExit.png", "GuideExit.png", "",
                                        eng::ui::Widget::TextureResType::LOCAL);
  touchCover_ = eng::Node::create();
  if (!dimLayer_ || !highlight_ || !finger_ || !panel_ || !targetFrame_ || !skipButton_ ||
      !touchCover_) {
    eng::log("LayerGuide: a picture of the tutorial is missing");
    return false;
  }
  textLabel_ = eng::Label::createWithTTF("", game::kFontTTF, kTextSize);
  if (!textLabel_) return false;

  dimLayer_->setName("guideDim");
  dimLayer_->setPosition(0, 0);
  addChild(dimLayer_, kDimZ);

  // The dim layer comes and goes, and a hidden node hears no touch: the layer's listener sits
  // on a node of its own, above the card display, that always covers the screen.
  touchCover_->setContentSize(visible_);
  addChild(touchCover_, kPointerZ);
  listener_ = eng::EventListenerTouchOneByOne::create();
  listener_->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
    // A waiting layer keeps every touch until its answer has come; so does the tutorial.
    if (LayerLoad* waiting = dynamic_cast<LayerLoad*>(eng::query::findFirst(
            eng::Director::getInstance()->getRunningScene(), [](const eng::Node* n) {
              return n->getTypeName() == "LayerLoad" && n->isVisible();
            }))) {
      if (waiting->getMode() == LayerLoad::kWaiting) return false;
    }
    // Decided afresh for each touch: when LocationCheckBefore says true the touch is not swallowed
    // and goes on beneath. Returning true claims the touch either way, so onTouchEnded follows.
    listener_->setSwallowTouches(!LocationCheckBefore(touch));
    return true;
  };
  listener_->onTouchEnded = [this](eng::Touch* touch, eng::Event*) { onTouchEnded(touch); };
  eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener_, touchCover_);

  highlight_->setName("guideHighlight");
  highlight_->setPosition(0.76f * w, 0.0622f * h);
  addChild(highlight_, kPointerZ);

  panel_->setName("guidePanel");
  addChild(panel_, kPointerZ);
  textLabel_->setName("guideText");
  textLabel_->setMaxLineWidth(panel_->getContentSize().width - kTextMargin);
  addChild(textLabel_, kPointerZ);
  placeText(0.5f * h, h / 1.8f);

  finger_->setName("guideFinger");
  finger_->setPosition(0.76f * w, 0.0622f * h * 0.2f);
  addChild(finger_, kPointerZ);

  targetFrame_->setName("guideTarget");
  targetFrame_->setVisible(false);
  addChild(targetFrame_, kPointerZ);

  step = first;
  if (step != 0) hideall();

  skipButton_->setName("guideSkip");
  const eng::Size skipSize = skipButton_->getContentSize();
  skipButton_->setPosition(eng::Vec2(skipSize.width / 2, h - skipSize.height / 2));
  skipButton_->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::ENDED) skip();
  });
  // The button has to stand above touchCover_: touches are offered from the top down, and below it
  // the layer's listener would swallow them first.
  addChild(skipButton_, kSkipZ);

  showText();
  scheduleUpdate();
  return true;
}

// --- Touches ---------------------------------------------------------------------------------

bool LayerGuide::insideHighlight(const eng::Touch* touch) const {
  // Visibility plays no part in the test: a highlight hidden when the touch began still decides at
  // its end whether the touch was inside.
  return highlight_->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

// Has side effects besides the answer: pointers are hidden at once, out of the way of a press or
// drag beneath, and LocationCheckAfter shows them again if the step is not done. After false the
// touch stays in this layer, but its end is still acted on.
bool LayerGuide::LocationCheckBefore(eng::Touch* touch) {
  const bool inside = insideHighlight(touch);
  switch (step) {
    case 0:
    case 22:
    case 23:
    case 26:
    case 27:
    case 31:
      return inside;
    case 7:
    case 14:
    case 17:
      finger_->setVisible(false);
      highlight_->setVisible(false);
      // The deck button lies under the last slate handed over: the display goes first.
      if (step == 7 && inside) closeCardShow();
      return inside;
    case 9:
    case 11:
    case 13:
    case 15:
    case 16:
      hideall();
      return inside;
    case 19:
      hideall();
      return false;
    case 21:
      if (powerLabel_) {
        powerLabel_->removeFromParent();
        powerLabel_ = nullptr;
      }
      return false;
    default:
      return false;
  }
}

void LayerGuide::onTouchEnded(eng::Touch* touch) {
  // The action may take the layer away (the battle starts, the tutorial ends).
  eng::RefPtr<LayerGuide> keep(this);
  LocationCheckAfter(touch);
}

// Tests the touch where it ends, so a press that slides off the highlight does not count. Steps
// without an inside test, such as 1, 8 and 18, go on at a touch anywhere. One touch runs one case;
// setStep takes effect for the next touch.
void LayerGuide::LocationCheckAfter(eng::Touch* touch) {
  const float w = visible_.width;
  const float h = visible_.height;
  const bool inside = insideHighlight(touch);
  switch (step) {
    case 0:
      if (!inside) return;
      finger_->setVisible(false);
      highlight_->setVisible(false);
      setStep(1);
      return;
    case 1:
      pointAt("gon.png", {0.233f * w, 0.302f * h}, {0.233f * w, 0.2416f * h});
      setStep(2);
      return;
    case 2:
      if (!inside) return;
      // The highlight set in step 1 stays for steps 2 and 3, so two touches on one spot hand over
      // slates 5 and 75. The one set in step 3 serves steps 4 and 5 likewise.
      showNewSlate(5);
      setStep(3);
      return;
    case 3:
      if (!inside) return;
      showNewSlate(75);
      pointAt("bfn.png", {0.225f * w, 1601}, {0.225f * w, 1520.95f});
      setStep(4);
      return;
    case 4:
      if (!inside) return;
      showNewSlate(66);
      setStep(5);
      return;
    case 5:
      if (!inside) return;
      showNewSlate(104);
      pointAt("bfn.png", {0.556f * w, 1601}, {0.556f * w, 1520.95f});
      setStep(6);
      return;
    case 6:
      if (!inside) return;
      showNewSlate(107);
      pointAt("anniu_kazu1.png", {0.225f * w, 0.064f * h}, {0.225f * w, 0.0128f * h});
      setStep(7);
      return;
    case 7:
    case 17:
      if (!inside) {
        reShow();
        return;
      }
      setStep(step + 1);
      return;
    // Points at the first slate to lay, but the watch is not on yet: reShow starts it at the end
    // of the next touch.
    case 8:
      pointAtFromBelow("5s.png", {0.1314f * w, 0.7329f * h});
      if (!book()) eng::log("LayerGuide: the deck book is not open");
      setStep(9);
      return;
    case 9:
    case 11:
    case 13:
    case 15:
    case 16:
      // Wherever the touch ended, the pointers return and the watch starts. If the slate was laid,
      // the next update moves on to the following step.
      reShow();
      return;
    case 10:
    case 12:
    case 14: {
      if (!inside) {
        reShow();
        return;
      }
      struct Next {
        const char* cell;
        eng::Vec2 at;
        int category;
      };
      // Pairs the cell to point at next with the category that holds it: at step 12 a touch on the
      // highlighted button selects category 3 and the highlight moves to 66s.png.
      const Next next = step == 10   ? Next{"75s.png", {0.188f * w, 0.7329f * h}, 2}
                        : step == 12 ? Next{"66s.png", {0.13148f * w, 0.7068f * h}, 3}
                                     : Next{"104s.png", {0.19074f * w, 0.70729f * h}, 6};
      pointAtFromBelow(next.cell, next.at);
      showCategory(next.category);
      setStep(step + 1);
      return;
    }
    case 18:
      pointAtFromBelow("fight_nor.png", {0.5f * w, 0.275f * h});
      setStep(19);
      return;
    case 19:
      if (!inside) {
        showSpriteAndFinger();
        dimLayer_->setVisible(true);
        return;
      }
      startBattle();
      return;
    case 20:
      // The tutorial's power label stands over the scene's until the player's turn.
      powerLabel_ = eng::Label::createWithBMFont(game::kFontNumYellow, "2");
      if (powerLabel_) {
        powerLabel_->setName("guidePowerLabel");
        powerLabel_->setPosition(0.97f * w, 395);
        powerLabel_->setScale(0.8f);
        addChild(powerLabel_, kPointerZ);
      }
      // The board is closed first and three blocks opened after; the other way round turnBlocks
      // would close them again. Slate 18 lies at (5, 5) and claims (4, 5) and (6, 5), just the
      // blocks opened.
      turnBlocks(std::nullopt, rules::BlockState::kRecycled);
      openBlocks({{5, 5}, {6, 5}, {4, 5}});
      opponentLays(18, {5, 5}, {{4, 5}, {6, 5}});
      setStep(21);
      return;
    case 21:
      setStep(22);
      placeText(0.8f * h, 0.8f * h);
      // pointAtImage leaves the finger alone, so it is hidden here; two frames show the move
      // instead, one on the hand slate and one on block (7, 5).
      finger_->setVisible(false);
      pointAtImage("kuang1.png", handSlateCentre(5));
      placeTarget("kuang1.png", blockCentre(7, 5));
      openBlocks({{7, 5}});
      turnStarts(CAMP_SELF, 4);
      return;
    case 22:
    case 26:
    case 27:
      // The touch itself may have laid the slate. Nothing is tested here; watchBattle looks at the
      // model from the next update on, and the pointers stay in place meanwhile.
      watching_ = true;
      return;
    case 23:
      if (!inside) return;
      highlight_->setVisible(false);
      // The touch ends the turn on the button as well; the scene's own handler does it once,
      // so the 6009 leaves and the opponent's turn starts.
      if (SceneGame* scene = battleScene()) {
        scene->overMyTurn(nullptr, eng::ui::Widget::TouchEventType::ENDED);
      }
      setStep(24);
      return;
    case 24:
      openBlocks({{5, 3}, {4, 2}, {4, 4}});
      opponentLays(52, {3, 3}, {{5, 3}, {4, 2}, {4, 4}});
      setStep(25);
      return;
    case 25: {
      turnStarts(CAMP_SELF, 8);
      setStep(26);
      const eng::Vec2 slate = handSlateCentre(66);
      pointAtImage("kuang2.png", slate);
      placeTarget("kuang2.png", blockCentre(3, 3));
      // Raises the frame from the centre of block (3, 3) by a quarter of its height: a picture 200
      // points high would go up 50, half a block.
      targetFrame_->setPositionY(targetFrame_->getPositionY() +
                                 targetFrame_->getContentSize().height / 4);
      // Opens the closed blocks for the player's move; the filter on kRecycled leaves held blocks
      // untouched.
      turnBlocks(rules::BlockState::kRecycled, rules::BlockState::kFree);
      return;
    }
    case 28:
      fakeWin();
      setStep(29);
      return;
    case 29:
      setStep(30);
      return;
    case 30:
      setStep(31);
      pointAtImage("kuang1.png", {0.5f * w, 0.15f * h}, 2.5f, 1);
      return;
    case 31:
      if (inside) finish();
      return;
    default:
      return;
  }
}

// --- Steps and pointers ----------------------------------------------------------------------

void LayerGuide::setStep(int next) {
  // watching_ is left alone here; watchBook and watchBattle clear it themselves when their step is
  // done.
  step = next;
  showText();
}

void LayerGuide::placeText(float panelY, float labelY) {
  panel_->setPosition(0.5f * visible_.width, panelY);
  textLabel_->setPosition(0.5f * visible_.width, labelY);
}

void LayerGuide::showText() {
  // Steps 30 and 31 keep the text of step 29. Otherwise step 0 reads entry 10 and step 29 entry
  // 39, and a table that is too short gives an empty text.
  if (step > kLastTextStep) return;
  const std::vector<std::string>& texts = GameGlobal::getInstance()->texts;
  const size_t index = static_cast<size_t>(step + kFirstText);
  textLabel_->setString(index < texts.size() ? texts[index] : "");
}

void LayerGuide::hideall() {
  finger_->setVisible(false);
  highlight_->setVisible(false);
  dimLayer_->setVisible(false);
}

void LayerGuide::showSpriteAndFinger() {
  highlight_->setVisible(true);
  finger_->setVisible(true);
}

void LayerGuide::reShow() {
  showSpriteAndFinger();
  if (!isWatchingStep(step)) return;
  dimLayer_->setVisible(true);
  watching_ = true;
}

// Without a picture the old highlight stays, so the hit area still exists and highlight_ is not
// null after init. A new sprite starts at scale 1, which is why callers set the scale after this
// call.
void LayerGuide::replaceHighlight(eng::Sprite* picture, eng::Vec2 at) {
  if (!picture) {
    eng::log("LayerGuide: no highlight picture for step %d", step);
    return;
  }
  highlight_->removeFromParent();
  highlight_ = picture;
  highlight_->setName("guideHighlight");
  highlight_->setPosition(at);
  addChild(highlight_, kPointerZ);
}

void LayerGuide::pointAt(const std::string& frame, eng::Vec2 at, eng::Vec2 fingerAt, float scale) {
  replaceHighlight(eng::Sprite::createWithSpriteFrameName(frame), at);
  highlight_->setScale(scale);
  finger_->setPosition(fingerAt);
  showSpriteAndFinger();
}

// The share is taken of y, not of the picture: for y at 0.275 h the finger stands at 0.2475 h, so
// the gap grows with the height.
void LayerGuide::pointAtFromBelow(const std::string& frame, eng::Vec2 at) {
  pointAt(frame, at, {at.x, at.y * kFingerBelowShare});
}

void LayerGuide::pointAtImage(const std::string& file, eng::Vec2 at, float scaleX, float scaleY) {
  replaceHighlight(eng::Sprite::create(file), at);
  highlight_->setScaleX(scaleX);
  highlight_->setScaleY(scaleY);
  highlight_->setVisible(true);
}

void LayerGuide::placeTarget(const std::string& file, eng::Vec2 at) {
  targetFrame_->setTexture(file);
  targetFrame_->setPosition(at);
  targetFrame_->setVisible(true);
}

// --- Over the menu ---------------------------------------------------------------------------

void LayerGuide::showNewSlate(int slateId) {
  GameGlobal* g = GameGlobal::getInstance();
  const DataSlate* slate = g->getSlateById(slateId);
  if (!slate) {
    eng::log("LayerGuide: no slate %d in the card table", slateId);
    return;
  }
  // Filled before LayerShow::create, which is given no slate itself. With an unknown id the
  // display already open stays, and the caller's step still goes on.
  g->newSlates = {*slate};
  closeCardShow();
  cardShow_ = LayerShow::create();
  if (!cardShow_) return;
  // The slate shown stands where the text does; the text goes below it meanwhile.
  placeText(kTextUnderShownSlate * visible_.height,
            (kTextUnderShownSlate + kLabelAbovePanel) * visible_.height);
  // The tutorial turns the display's pages itself.
  if (eng::ui::Button* close = cardShow_->getCloseButton()) close->setVisible(false);
  addChild(cardShow_, kShowZ);
}

// Does nothing without a display, so the text is not moved then. cardShow_ is cleared because
// removal may free the display.
void LayerGuide::closeCardShow() {
  if (!cardShow_) return;
  cardShow_->removeFromParent();
  cardShow_ = nullptr;
  placeText(0.5f * visible_.height, visible_.height / 1.8f);
}

LayerBook* LayerGuide::book() const {
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (!scene) return nullptr;
  return dynamic_cast<LayerBook*>(scene->getChildByName(LayerMenuUI::kBookLayerName));
}

// Categories count from 1 and buttons from 0: category 6 selects button 5.
void LayerGuide::showCategory(int category) {
  LayerBook* open = book();
  if (!open) {
    eng::log("LayerGuide: no deck book to show category %d", category);
    return;
  }
  // As if the player had pressed the category's button.
  open->getCategoryButtons()->setSelectedButton(category - 1);
}

// Compares the working group's size with the slates due: one at step 9, up to five at step 16.
// Here and in watchBattle a return tries again next frame, while a break has set up the next step
// and ends the watch. A group already fuller passes at once.
void LayerGuide::watchBook() {
  const LayerBook* open = book();
  if (!open) return;
  const size_t laid = open->workingGroup.size();
  const float w = visible_.width;
  // Button n, counted from 0, is centred n button widths right of the first. With a width of 150,
  // step 13's button stands at 5 * 150 + 118 = 868; step 14 then selects category 6, which is that
  // button.
  auto categoryButton = [&](const char* frame, float widths, float scale) {
    eng::Sprite* button = eng::Sprite::createWithSpriteFrameName(frame);
    const float x =
        button ? widths * button->getContentSize().width + kCategoryRowX : kCategoryRowX;
    replaceHighlight(button, {x, kCategoryRowY});
    highlight_->setScale(scale);
    finger_->setPosition(x, kCategoryFingerY);
    showSpriteAndFinger();
  };
  switch (step) {
    case 9:
      if (laid < 1) return;
      categoryButton("21_off.png", 1, 0.98f);
      break;
    case 11:
      if (laid < 2) return;
      categoryButton("12_off.png", 2, 1);
      break;
    case 13:
      if (laid < 3) return;
      categoryButton("22_off.png", 5, 1);
      break;
    case 15:
      if (laid < 4) return;
      pointAtFromBelow("107s.png", {0.4963f * w, 0.70729f * visible_.height});
      break;
    case 16:
      if (laid < 5) return;
      pointAt("anniu_zhuye1.png", {0.505f * w, 0.047f * visible_.height},
              {0.505f * w, 0.02f * visible_.height});
      break;
    default:
      return;
  }
  watching_ = false;
  setStep(step + 1);
}

// --- Over the battle -------------------------------------------------------------------------

SceneGame* LayerGuide::battleScene() const { return dynamic_cast<SceneGame*>(getScene()); }

// The state is set before the scene is created; selfUser and its first group must exist. If
// creation fails, matchReady and autoEndTurn go back and the pointers return for another try.
// After a start, autoEndTurn is turned on again at the end of step 27 or by skip.
void LayerGuide::startBattle() {
  GameGlobal* g = GameGlobal::getInstance();
  g->autoEndTurn = false;
  g->isBotBattle = false;
  g->GroundPower(2);
  // The opponent is the script's, in no room of the server's: id 0, as its moves name it.
  g->oppoUser.setUserID(0);
  g->oppoUser.setRoomNum(0);
  g->oppoUser.setFirst(0);
  g->currentCamp = CAMP_OPPO;
  g->firstCamp = CAMP_OPPO;
  // The scripted battle deals the group the tutorial has just built.
  g->setBattleGroup(g->selfUser->groups[0]);
  g->matchReady = true;
  SceneGame* scene = SceneGame::createGame();
  if (!scene) {
    g->matchReady = false;
    g->autoEndTurn = true;
    reShow();
    return;
  }
  eng::Director::getInstance()->replaceScene(scene);
}

// Adds half the footprint's extent to the slate's position, taken as the centre of its first
// block: one block adds nothing, 3 columns by 2 rows add (100, 50).
eng::Vec2 LayerGuide::handSlateCentre(int slateId) const {
  for (const ItemSlate* slate : GameGlobal::getInstance()->handSlates) {
    if (slate->slate.getSlateID() != slateId) continue;
    return slate->getPosition() + eng::Vec2((slate->slate.getColumn() - 1) * kBlock / 2,
                                            (slate->slate.getRow() - 1) * kBlock / 2);
  }
  eng::log("LayerGuide: the hand holds no slate %d", slateId);
  return GameGlobal::getInstance()->getPositionByIndexInControl(0, 0);
}

eng::Vec2 LayerGuide::blockCentre(int row, int column) {
  return GameGlobal::getInstance()->getPositionByIndexInBattle(row, column);
}

void LayerGuide::openBlocks(const std::vector<rules::Cell>& cells) {
  GameGlobal* g = GameGlobal::getInstance();
  for (const rules::Cell& cell : cells) g->setBlockState(cell, rules::BlockState::kFree);
}

// Without from, no block's state is looked at. With it, the result of find is used directly, so
// kBoardRows and kBoardColumns must stay within the board.
void LayerGuide::turnBlocks(std::optional<rules::BlockState> from, rules::BlockState to) {
  GameGlobal* g = GameGlobal::getInstance();
  const BattleSession* battle = g->battle();
  if (!battle) return;
  for (int r = 0; r < GameGlobal::kBoardRows; ++r) {
    for (int c = 0; c < GameGlobal::kBoardColumns; ++c) {
      if (!from || battle->view().board.find({r, c})->state == *from) g->setBlockState({r, c}, to);
    }
  }
}

// The move is put into the game before the phase and the flag announce it. Callers open the blocks
// it claims beforehand.
void LayerGuide::opponentLays(int slateId, rules::Cell anchor, std::vector<rules::Cell> claims) {
  GameGlobal* g = GameGlobal::getInstance();
  const DataSlate* card = g->getSlateById(slateId);
  if (!card) {
    eng::log("LayerGuide: no slate %d for the opponent", slateId);
    return;
  }
  rules::Move move;
  move.slateId = slateId;
  move.anchor = anchor;
  move.claims = std::move(claims);
  // The opponent's scripted move is drawn like the bot's.
  g->receiveBotMove(*card, move);
  g->battlePhase = BattlePhase::kMoveArrived;
  SocketClient::getInstance()->hasResponse = true;
}

void LayerGuide::turnStarts(int camp, int power) {
  GameGlobal* g = GameGlobal::getInstance();
  g->GroundPower(power);
  // A second call for the same camp sets the power and the phase but does not begin the turn
  // again.
  if (g->currentCamp != camp) g->beginTurn(camp);
  g->battlePhase = BattlePhase::kTurnStarts;
  SocketClient::getInstance()->hasResponse = true;
}

void LayerGuide::update(float /*dt*/) {
  if (!watching_) return;
  if (step <= kLastMenuStep) {
    watchBook();
    return;
  }
  watchBattle();
}

void LayerGuide::watchBattle() {
  GameGlobal* g = GameGlobal::getInstance();
  const BattleSession* battle = g->battle();
  if (!battle) return;
  const float w = visible_.width;
  switch (step) {
    case 22: {
      if (battle->view().board.find({7, 5})->state != rules::BlockState::kSelfHold) return;
      eng::Sprite* frame = eng::Sprite::create("kuang2.png");
      const float half = frame ? frame->getContentSize().width / 2 : 0;
      // Puts the picture's right edge 30 points past the screen's, before the 1.1 scale: with w
      // 1080 and a width of 200 the centre is at 1010.
      replaceHighlight(frame, {w - half + 30, 180});
      highlight_->setScale(1.1f);
      highlight_->setVisible(true);
      targetFrame_->setVisible(false);
      // The script supplies the claims of slate 5; (6, 5) is a block the opponent claimed at step
      // 20. receiveOwnClaims sets battlePhase itself, so only the flag is left to raise.
      g->receiveOwnClaims(5, {7, 5}, {{8, 5}, {6, 5}});
      SocketClient::getInstance()->hasResponse = true;
      setStep(23);
      break;
    }
    case 26: {
      if (battle->hand().size() != 3) return;
      placeTarget("kuang3.png", blockCentre(2, 6));
      const eng::Size size = targetFrame_->getContentSize();
      // Moves the frame from block (2, 6) towards the middle of the four blocks opened below: a
      // 200 by 200 picture shifts by (50, 50), half a block each way.
      targetFrame_->setPosition(targetFrame_->getPosition() +
                                eng::Vec2(size.width / 4, size.height / 4));
      pointAtImage("kuang3.png", handSlateCentre(107));
      // Closes what is free before the four blocks for slate 107 are opened, so no other free
      // block is left to lay it on.
      turnBlocks(rules::BlockState::kFree, rules::BlockState::kRecycled);
      openBlocks({{2, 6}, {2, 7}, {3, 6}, {3, 7}});
      setStep(27);
      break;
    }
    case 27:
      if (battle->hand().size() != 2) return;
      openBlocks({{2, 8}, {3, 5}, {2, 5}, {3, 8}, {4, 6}, {4, 7}});
      g->receiveOwnClaims(107, {2, 6}, {{2, 5}, {3, 5}, {2, 8}, {3, 8}, {4, 6}, {4, 7}});
      SocketClient::getInstance()->hasResponse = true;
      highlight_->setVisible(false);
      targetFrame_->setVisible(false);
      g->autoEndTurn = true;
      setStep(28);
      break;
    default:
      return;
  }
  watching_ = false;
}

void LayerGuide::fakeWin() {
  GameGlobal* g = GameGlobal::getInstance();
  // The mark over the banner follows the record's EndType, which this result leaves alone.
  g->battleResult.setCups(0);
  g->battleResult.setExp(0);
  g->battleResult.setGolds(0);
  g->battleResult.setResult("win");
  g->battlePhase = BattlePhase::kResults;
  SocketClient::getInstance()->hasResponse = true;
}

// Runs inside onTouchEnded, whose keep holds the layer, so removeFromParent does not free it in
// mid-call.
void LayerGuide::finish() {
  GameGlobal* g = GameGlobal::getInstance();
  g->needGuide = false;
  SocketClient::getInstance()->Guide();
  g->selfUser->setMatchTime(0);
  // The touch goes on to the result's confirm button; nothing is left to point at.
  removeFromParent();
}

// Comes from the button, not through onTouchEnded, so it holds the layer itself. autoEndTurn goes
// back on because startBattle turned it off. If no menu can be made, the current scene stays
// without the tutorial.
void LayerGuide::skip() {
  eng::RefPtr<LayerGuide> keep(this);
  GameGlobal* g = GameGlobal::getInstance();
  g->needGuide = false;
  SocketClient::getInstance()->Guide();
  g->autoEndTurn = true;
  removeFromParent();
  // The running scene goes whole, its children with it, when the new menu takes its place at
  // the next frame: nothing of it runs on with its nodes gone.
  if (SceneMenu* menu = SceneMenu::createMenu()) {
    eng::Director::getInstance()->replaceScene(menu);
  }
}

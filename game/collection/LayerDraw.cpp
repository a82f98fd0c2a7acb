/*
 * Runs the page for drawing slates with tickets, gold or diamonds, driven by one table of seven
 * options. Releasing a button checks the player's balance, sends the request and plays a summoning
 * over the page that blocks further touches. The answer and the animation finish independently, so
 * update() polls a flag for each and opens the result display only when both are set. Both flags
 * are cleared before a request goes out and again when the display opens. The ticket counts follow
 * custom events, listened to only while the page is on stage.
 */
#include "collection/LayerDraw.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "collection/LayerShow.h"
#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/Log.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"

namespace {

constexpr float kTicketRowY = 1601;
constexpr int kPressLayerZ = 7;
// Over the buttons and the press layer while the summoning plays; the help over everything.
constexpr int kSwallowZ = 8;
constexpr int kHelpZ = 9;
// Unlike the orders above, this one counts among the children of the running scene, not of this
// layer.
constexpr int kShowZ = 10;
constexpr int kSummonFrames = 13;
constexpr float kSummonFrameSeconds = 0.05f;
constexpr int kCircleFrames = 20;
constexpr float kCircleFrameSeconds = 0.1f;
constexpr float kCircleY = 1160;
constexpr float kRefusalY = 0.75f;
// Entries of the text table.
constexpr int kNoTickets = 46;
constexpr int kNoGold = 47;
constexpr int kNoDiamonds = 48;

// The ticket row's counts and the events that carry their new values.
constexpr const char* kTicketEvents[3] = {"RanChange", "YinChange", "JinChange"};
// Index i here, in kTicketEvents and in options() means the same ticket, so the three orders must
// change together.
constexpr const char* kTicketLabelNames[3] = {"ranCount", "yinCount", "jinCount"};

eng::EventDispatcher* events() { return eng::Director::getInstance()->getEventDispatcher(); }

// A listener on `node` that takes every touch and lets none through.
eng::EventListenerTouchOneByOne* swallowAll(eng::Node* node) {
  auto* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
  events()->addEventListenerWithSceneGraphPriority(listener, node);
  return listener;
}

// A pattern with a single number ignores the second argument, which is why the circle's frames can
// pass 0 for it. A name longer than 31 characters would be cut off.
std::string frameName(const char* pattern, int a, int b) {
  char name[32];
  std::snprintf(name, sizeof name, pattern, a, b);
  return name;
}

}  // namespace

// The tags must run from 1 in table order, because buttonsCallBack and getButton use tag - 1 as an
// index. The ticket options must come first, since initButtons gives the count labels to the first
// entries.
const std::array<LayerDraw::Option, 7>& LayerDraw::options() {
  static const std::array<Option, 7> kOptions = {{
      {1, "bfn.png", "bfs.png", "drawRan", &DataUser::getRanCount, 1, 5, 1, kNoTickets},
      {2, "bfn.png", "bfs.png", "drawYin", &DataUser::getYinCount, 1, 6, 2, kNoTickets},
      {3, "bfn.png", "bfs.png", "drawJin", &DataUser::getJinCount, 1, 7, 3, kNoTickets},
      {4, "gon.png", "gos.png", "drawGoldOne", &DataUser::getGold, 100, 1, 4, kNoGold},
      {5, "don.png", "dos.png", "drawDiamondOne", &DataUser::getDiamond, 50, 2, 4, kNoDiamonds},
      {6, "gtn.png", "gts.png", "drawGoldTen", &DataUser::getGold, 1000, 3, 5, kNoGold},
      {7, "dtn.png", "dts.png", "drawDiamondTen", &DataUser::getDiamond, 1000, 4, 5, kNoDiamonds},
  }};
  return kOptions;
}

// Covers a layer destroyed without a preceding onExit. After an onExit the listeners are already
// gone and this does nothing.
LayerDraw::~LayerDraw() { dropListeners(); }

LayerDraw* LayerDraw::createLayerDraw() { return eng::createAutoreleased<LayerDraw>(); }

bool LayerDraw::initDraw() {
  if (!Layer::init()) return false;
  visible_ = eng::Director::getInstance()->getVisibleSize();
  eng::Sprite* ground = eng::Sprite::createWithSpriteFrameName("grounddraw.png");
  if (!ground) return false;
  ground->setPosition(visible_.width / 2, visible_.height / 2);
  addChild(ground);

  // The circle is the same for each draw, so its frames are gathered once here, and a missing one
  // makes the page fail to build. The summoning's frames depend on the mode and are gathered in
  // addSwallow.
  std::vector<eng::SpriteFrame*> frames;
  for (int k = 1; k <= kCircleFrames; ++k) {
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(
        frameName("draw/zhen%d.png", k, 0));
    if (!frame) return false;
    frames.push_back(frame);
  }
  circle_ = eng::Animation::createWithSpriteFrames(frames, kCircleFrameSeconds);
  if (!circle_) return false;

  for (float x : {250.0f, 830.0f}) {
    eng::Sprite* decoration = eng::Sprite::createWithSpriteFrameName("diannao1.png");
    if (!decoration) return false;
    decoration->setPosition(x, 425);
    addChild(decoration);
  }
  if (!initIcons() || !initButtons() || !initHelp()) return false;
  // Whatever nothing above takes stops here: the home page under the draw stays untouched.
  swallowAll(this);
  return true;
}

bool LayerDraw::initIcons() {
  struct Icon {
    const char* frame;
    float x;
  };
  const Icon icons[] = {{"tubiao-suiji.png", 109},
                        {"suijichouqujuan.png", 109},
                        {"tubiao-yin.png", 0.434f * visible_.width},
                        {"tubiao-jin.png", 0.768f * visible_.width}};
  for (const Icon& icon : icons) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(icon.frame);
    if (!sprite) return false;
    sprite->setPosition(icon.x, kTicketRowY);
    addChild(sprite);
  }
  return true;
}

bool LayerDraw::initButtons() {
  const float w = visible_.width, h = visible_.height;
  // Place i belongs to option i. Below the ticket row the single draws stand in the left column
  // and the tens in the right, gold above diamonds.
  const eng::Vec2 places[7] = {{0.225f * w, kTicketRowY}, {0.556f * w, kTicketRowY},
                               {0.89f * w, kTicketRowY},  {0.233f * w, 0.302f * h},
                               {0.233f * w, 0.21f * h},   {0.766f * w, 0.302f * h},
                               {0.766f * w, 0.21f * h}};
  const DataUser& user = *GameGlobal::getInstance()->selfUser;
  for (size_t i = 0; i < options().size(); ++i) {
    const Option& option = options()[i];
    eng::ui::Button* button = eng::ui::Button::create(option.normal, option.pressed, "",
                                                      eng::ui::Widget::TextureResType::PLIST);
    if (!button) return false;
    button->setTag(option.tag);
    button->setName(option.name);
    button->setPosition(places[i]);
    button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
      buttonsCallBack(sender, type);
    });
    addChild(button);
    buttons_[i] = button;
    // The options after the tickets get no count of their own.
    if (i >= ticketLabels_.size()) continue;

    // A ticket button carries a cross and the count of its tickets.
    const eng::Size size = button->getContentSize();
    eng::Sprite* times = eng::Sprite::createWithSpriteFrameName("x.png");
    // The count is read once here; later values arrive through the events of listenToTickets.
    eng::Label* count = MenuKit::numberLabel((user.*option.have)());
    if (!times || !count) return false;
    times->setPosition(0.3f * size.width, 0.5f * size.height);
    button->addChild(times);
    count->setName(kTicketLabelNames[i]);
    count->setScale(0.6f);
    count->setPosition(0.4f * size.width, 0.57f * size.height);
    button->addChild(count);
    ticketLabels_[i] = count;
  }
  return true;
}

bool LayerDraw::initHelp() {
  helpPicture_ = eng::Sprite::createWithSpriteFrameName("choukashuoming2.png");
  eng::ui::Button* helpButton = eng::ui::Button::create("choukashuoming1.png", "", "",
                                                        eng::ui::Widget::TextureResType::PLIST);
  eng::Layer* shield = eng::Layer::create();
  if (!helpPicture_ || !helpButton || !shield) return false;
  helpPicture_->setPosition(540, 1080);
  helpPicture_->setVisible(false);
  addChild(helpPicture_, kHelpZ);
  // While the help shows, the next touch anywhere hides it.
  addChild(shield, kHelpZ);
  helpListener_ = swallowAll(shield);
  // Off until the help opens, as the shield lies above the buttons and would otherwise take their
  // touches from the start.
  helpListener_->setEnabled(false);
  // Replaces the handler that swallowAll set. Returning true still claims the touch, so the one
  // that closes the help does not also press a button under it.
  helpListener_->onTouchBegan = [this](eng::Touch*, eng::Event*) {
    helpPicture_->setVisible(false);
    helpListener_->setEnabled(false);
    return true;
  };
  helpButton->setName("drawHelp");
  helpButton->setPosition(540, 350);
  helpButton->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED) return;
    helpPicture_->setVisible(true);
    helpListener_->setEnabled(true);
  });
  addChild(helpButton);
  return true;
}

// Listening starts here and not in initDraw, because onExit drops the listeners and a page that is
// entered again needs them back.
void LayerDraw::onEnter() {
  Layer::onEnter();
  listenToTickets();
}

void LayerDraw::onExit() {
  dropListeners();
  Layer::onExit();
}

void LayerDraw::listenToTickets() {
  // Makes a repeated call harmless: without it the former listeners would stay registered while
  // their pointers are overwritten.
  dropListeners();
  for (size_t i = 0; i < ticketListeners_.size(); ++i) {
    eng::Label* label = ticketLabels_[i];
    // The payload lives only during the dispatch; the label copies it.
    ticketListeners_[i] =
        eng::EventListenerCustom::create(kTicketEvents[i], [label](eng::EventCustom* e) {
          // An event without a payload leaves the shown count as it is.
          if (e->getUserData()) label->setString(e->getUserData());
        });
    // A fixed priority listener is not bound to a node, and its callback holds a plain pointer to
    // the label. It therefore has to be removed by hand before the label goes, which is the work
    // of dropListeners.
    events()->addEventListenerWithFixedPriority(ticketListeners_[i].get(), 1);
  }
}

void LayerDraw::dropListeners() {
  // Taken by reference so that reset empties the stored pointer. That lets onExit, listenToTickets
  // and the destructor call this in any order and more than once.
  for (eng::RefPtr<eng::EventListenerCustom>& listener : ticketListeners_) {
    if (listener) events()->removeEventListener(listener.get());
    listener.reset();
  }
}

eng::ui::Button* LayerDraw::getButton(int tag) const {
  if (tag < 1 || tag > static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<size_t>(tag - 1)];
}

void LayerDraw::buttonsCallBack(eng::Ref* button, eng::ui::Widget::TouchEventType event) {
  const int tag = static_cast<eng::Node*>(button)->getTag();
  if (tag < 1 || tag > static_cast<int>(options().size())) return;
  switch (event) {
    case eng::ui::Widget::TouchEventType::BEGAN:
      // The press layer lies over the buttons and swallows new touches, so a second finger cannot
      // press another button while this one is held. Both ways a press can end, CANCELED and
      // ENDED, take it away again.
      showPressLayer();
      MySound::getInstance()->playEffect("audio/7.mp3");
      break;
    case eng::ui::Widget::TouchEventType::CANCELED:
      removePressLayer();
      break;
    case eng::ui::Widget::TouchEventType::ENDED:
      removePressLayer();
      scheduleUpdate();
      released(options()[static_cast<size_t>(tag - 1)]);
      break;
    case eng::ui::Widget::TouchEventType::MOVED:
      break;
  }
}

void LayerDraw::showPressLayer() {
  // If a press begins before the former one was ended, the old layer goes first; otherwise its
  // pointer would be lost and it would keep blocking the page.
  removePressLayer();
  pressLayer_ = eng::Layer::create();
  if (!pressLayer_) return;
  pressLayer_->setName("drawPress");
  swallowAll(pressLayer_);
  addChild(pressLayer_, kPressLayerZ);
}

void LayerDraw::removePressLayer() {
  if (!pressLayer_) return;
  pressLayer_->removeFromParent();
  pressLayer_ = nullptr;
}

// Compares the balance in the player record with the option's requirement: with 99 gold a single
// gold draw, which needs 100, shows the refusal text and sends nothing; with 100 it goes out.
// Nothing is deducted here.
void LayerDraw::released(const Option& option) {
  const DataUser& user = *GameGlobal::getInstance()->selfUser;
  if ((user.*option.have)() < option.required) {
    GameGlobal::getInstance()->PopUpText(50,
                                         eng::Vec2(visible_.width / 2, kRefusalY * visible_.height),
                                         eng::Color3B::WHITE, MenuKit::text(option.refusal));
    return;
  }
  // Neither an answer nor a summoning from before is this draw's (a draw whose answer was lost
  // with the connection leaves both behind): the display waits for the ones that start now.
  SocketClient* client = SocketClient::getInstance();
  client->hasResponse = false;
  animationDone = false;
  client->shopDrawSlate(option.kind, 1);
  // Must be set before addSwallow, which builds the names of the summoning's frames from it.
  drawMode = option.mode;
  addSwallow();
}

// Creates the pictures and the animation first and attaches them only when they are complete, so a
// failure leaves no cover behind to block the page.
void LayerDraw::addSwallow() {
  eng::Scale9Sprite* cover = eng::Scale9Sprite::createWithSpriteFrameName("map_1.png");
  eng::Sprite* summon =
      eng::Sprite::createWithSpriteFrameName(frameName("draw/%d_%d.png", drawMode, 1));
  eng::Sprite* circle = eng::Sprite::createWithSpriteFrameName("draw/zhen1.png");
  std::vector<eng::SpriteFrame*> frames;
  for (int k = 1; k <= kSummonFrames; ++k) {
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(
        frameName("draw/%d_%d.png", drawMode, k));
    // A missing frame is left out and only shortens the animation.
    if (frame) frames.push_back(frame);
  }
  eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, kSummonFrameSeconds);
  eng::Animate* play = animation ? eng::Animate::create(animation) : nullptr;
  if (!cover || !summon || !circle || !play) {
    // Without its pictures the summoning is skipped; the answer still opens the display.
    eng::log("LayerDraw: the summoning of mode %d cannot be shown", drawMode);
    summoningDone();
    return;
  }
  cover->setName("drawSwallow");
  cover->setContentSize(visible_);
  cover->setPosition(visible_.width / 2, visible_.height / 2);
  // The cover is not meant to be seen. It blocks touches and carries the summoning's sprites, so
  // that removing it clears the whole scene.
  cover->setOpacity(0);
  swallowAll(cover);
  addChild(cover, kSwallowZ);
  swallow_ = cover;

  summon->setName("drawSummon");
  summon->setPosition(visible_.width / 2, visible_.height / 2);
  cover->addChild(summon);
  circle->setName("drawCircle");
  circle->setPosition(visible_.width / 2, kCircleY);
  circle->setScale(2);
  circle->setVisible(false);
  cover->addChild(circle);
  // The full 13 frames at 0.05 seconds take 0.65 seconds; then the circle takes over.
  summon->runAction(eng::Sequence::create(play, eng::CallFunc::create([this, summon, circle] {
                                            summon->removeFromParent();
                                            playCircle(circle);
                                          }),
                                          nullptr));
}

// The circle has stood hidden on the cover since addSwallow. Its 20 frames at 0.1 seconds take 2
// seconds, so a complete summoning holds the display back for about 2.65 seconds even when the
// answer comes sooner.
void LayerDraw::playCircle(eng::Sprite* circle) {
  circle->setVisible(true);
  MySound::getInstance()->playEffect("audio/mofazhen.mp3");
  circle->runAction(eng::Sequence::create(eng::Animate::create(circle_.get()),
                                          eng::CallFunc::create([this] { summoningDone(); }),
                                          nullptr));
}

// Reached at the end of the circle, or straight from addSwallow when pictures are missing. In the
// second case no cover was put up, hence the test of swallow_.
void LayerDraw::summoningDone() {
  animationDone = true;
  drawMode = 0;
  if (swallow_) {
    // The circle goes with the cover it stands on.
    swallow_->removeFromParent();
    swallow_ = nullptr;
  }
}

// Called each frame from a button's release until a display is due. Whichever of the answer and
// the animation comes first waits here for the other.
void LayerDraw::update(float /*dt*/) {
  SocketClient* client = SocketClient::getInstance();
  if (!client->hasResponse || !animationDone) return;
  // Both flags are used up before the display is made, so one answer opens it once; the next
  // release schedules the polling again.
  client->hasResponse = false;
  animationDone = false;
  unscheduleUpdate();
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  LayerShow* show = scene ? LayerShow::create() : nullptr;
  // Added to the scene and not to this layer, so the display does not depend on the draw page
  // staying there.
  if (show) scene->addChild(show, kShowZ);
}

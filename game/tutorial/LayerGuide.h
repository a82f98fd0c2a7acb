// The tutorial: a layer laid over the current screen that walks a new player through the game
// once. It shows one text at a time, points at the control to press with a highlight picture
// and a finger, lets only the touch the step waits for reach the screen beneath, and goes on
// a step on each touch or when what it watches for has happened. Steps 0 … 19 run over the
// menu: the five slates are handed over in the card display, laid into group 1 in the deck
// book, and a battle starts. Steps 20 … 31 run over that battle, which is scripted: the layer
// plays the opponent's moves, opens only the blocks the player is meant to use, and fakes a
// won result. The skip button leaves it at any step; both ways tell the server (2009).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "eng/Event.h"
#include "eng/Label.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"
#include "rules/Types.h"

class LayerBook;
class LayerShow;
class SceneGame;

class LayerGuide : public eng::Layer {
 public:
  // The last step over the menu, the first over the battle and the last of all.
  static constexpr int kLastMenuStep = 19;
  static constexpr int kFirstBattleStep = 20;
  static constexpr int kLastStep = 31;
  // The text of step s is entry s + kFirstText of the text table, up to step kLastTextStep.
  static constexpr int kFirstText = 10;
  static constexpr int kLastTextStep = 29;

  // Null (logged) when a picture is missing or step is not 0 … 31.
  static LayerGuide* cretateLayerGuide(int step);
  using eng::Layer::init;
  bool init(int step);
  std::string getTypeName() const override { return "LayerGuide"; }

  // Whether a touch beginning here may go on to the screen beneath.
  bool LocationCheckBefore(eng::Touch* touch);
  // The step's action on the touch's end.
  void LocationCheckAfter(eng::Touch* touch);
  // What the step watches for, every frame.
  void update(float dt) override;
  // Hides the finger, the highlight and the dim layer.
  void hideall();
  // Shows the highlight and the finger.
  void showSpriteAndFinger();
  // The skip button: the tutorial is over, back to a new menu.
  void skip();

  int getStep() const { return step; }
  eng::Sprite* getHighlight() const { return highlight_; }
  eng::Sprite* getFinger() const { return finger_; }
  eng::LayerColor* getDimLayer() const { return dimLayer_; }
  eng::Sprite* getTargetFrame() const { return targetFrame_; }
  eng::Label* getTextLabel() const { return textLabel_; }
  eng::ui::Button* getSkipButton() const { return skipButton_; }
  // Whether the per-frame check of the step runs.
  bool isWatching() const { return watching_; }

  int step = 0;

 private:
  void onTouchEnded(eng::Touch* touch);
  bool insideHighlight(const eng::Touch* touch) const;
  // The step and its text.
  void setStep(int next);
  void showText();
  // The text panel's and its label's heights.
  void placeText(float panelY, float labelY);
  // Shows the highlight and the finger again; the watching steps also the dim layer, and
  // their per-frame check starts.
  void reShow();
  // A new highlight picture from the atlases (frame) or an image file, with the finger under
  // it; both shown.
  void pointAt(const std::string& frame, eng::Vec2 at, eng::Vec2 fingerAt, float scale = 1);
  // The finger a little below the picture, at kFingerBelowShare of its height.
  void pointAtFromBelow(const std::string& frame, eng::Vec2 at);
  void pointAtImage(const std::string& file, eng::Vec2 at, float scaleX = 1, float scaleY = 1);
  void replaceHighlight(eng::Sprite* picture, eng::Vec2 at);
  void placeTarget(const std::string& file, eng::Vec2 at);

  // Menu steps: the card display of one slate of the table, and the deck book's category.
  void showNewSlate(int slateId);
  void closeCardShow();
  LayerBook* book() const;
  void showCategory(int category);
  void watchBook();

  // Battle steps.
  SceneGame* battleScene() const;
  void startBattle();
  // The centre of the footprint of the hand slate slateId (the control grid's origin when the
  // hand does not hold it).
  eng::Vec2 handSlateCentre(int slateId) const;
  static eng::Vec2 blockCentre(int row, int column);
  static void openBlocks(const std::vector<rules::Cell>& cells);
  // Every block of the board in state from (every block without one) goes to state to.
  static void turnBlocks(std::optional<rules::BlockState> from, rules::BlockState to);
  static void opponentLays(int slateId, rules::Cell anchor, std::vector<rules::Cell> claims);
  static void turnStarts(int camp, int power);
  void watchBattle();
  void fakeWin();
  void finish();

  eng::Size visible_;
  eng::LayerColor* dimLayer_ = nullptr;
  eng::Node* touchCover_ = nullptr;
  eng::EventListenerTouchOneByOne* listener_ = nullptr;
  eng::Sprite* highlight_ = nullptr;
  eng::Sprite* finger_ = nullptr;
  eng::Sprite* panel_ = nullptr;
  eng::Label* textLabel_ = nullptr;
  eng::Sprite* targetFrame_ = nullptr;
  eng::ui::Button* skipButton_ = nullptr;
  eng::Label* powerLabel_ = nullptr;
  LayerShow* cardShow_ = nullptr;
  bool watching_ = false;
};

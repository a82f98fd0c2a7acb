// The card draw, one of the menu's tabs: three ticket buttons that show how many tickets of
// each kind the player holds, and four buttons that buy one or ten slates for gold or
// diamonds. A button the player cannot afford says so in a rising text and sends nothing;
// otherwise the draw is asked of the server while a two-stage summoning plays, and the card
// display shows the slates once both the answer and the summoning are done.
#pragma once

#include <array>

#include "eng/Animation.h"
#include "eng/Event.h"
#include "eng/Label.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"

class DataUser;

class LayerDraw : public eng::Layer {
 public:
  // One draw button: its tag, pictures, what it requires of the player and what it sends.
  struct Option {
    int tag;
    const char* normal;
    const char* pressed;
    const char* name;  // the button's node name
    int (DataUser::*have)() const;
    int required;
    int kind;     // the draw kind sent (7001)
    int mode;     // the draw mode: which summoning pictures play
    int refusal;  // the text-table entry shown when the requirement is not met
  };
  static const std::array<Option, 7>& options();

  ~LayerDraw() override;
  static LayerDraw* createLayerDraw();
  bool init() override { return initDraw(); }
  bool initDraw();
  std::string getTypeName() const override { return "LayerDraw"; }

  void onEnter() override;
  void onExit() override;

  // All seven buttons.
  void buttonsCallBack(eng::Ref* button, eng::ui::Widget::TouchEventType event);
  // Starts the summoning of drawMode.
  void addSwallow();
  // Scheduled from the first release: opens the card display on the frame on which both the
  // server's answer and the summoning are done.
  void update(float dt) override;

  // 0 while no draw runs, else the mode of the running one.
  int drawMode = 0;
  bool animationDone = false;

  eng::ui::Button* getButton(int tag) const;
  // The ticket counts: 0 random, 1 silver, 2 gold.
  eng::Label* getTicketLabel(int ticket) const {
    return ticketLabels_[static_cast<size_t>(ticket)];
  }
  // Present while a button is held.
  eng::Layer* getPressLayer() const { return pressLayer_; }
  // Present while the summoning plays.
  eng::Node* getSwallow() const { return swallow_; }
  eng::Sprite* getHelpPicture() const { return helpPicture_; }

 private:
  bool initButtons();
  bool initIcons();
  bool initHelp();
  void showPressLayer();
  void removePressLayer();
  void released(const Option& option);
  void listenToTickets();
  void dropListeners();
  // The summoning's second stage, on the circle sprite.
  void playCircle(eng::Sprite* circle);
  void summoningDone();

  eng::Size visible_;
  std::array<eng::ui::Button*, 7> buttons_{};
  std::array<eng::Label*, 3> ticketLabels_{};
  std::array<eng::RefPtr<eng::EventListenerCustom>, 3> ticketListeners_{};
  eng::Layer* pressLayer_ = nullptr;
  eng::Node* swallow_ = nullptr;
  eng::Sprite* helpPicture_ = nullptr;
  eng::RefPtr<eng::EventListenerTouchOneByOne> helpListener_;
  // The summoning circle's 20 frames, kept for the life of the layer.
  eng::RefPtr<eng::Animation> circle_;
};

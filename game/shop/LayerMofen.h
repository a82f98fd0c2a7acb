// The shop's mofen page: four chests bought with mofen (copper 10, silver 50, gold 150, purple
// 500). A chest the player can afford is asked of the server as a draw; its opening plays
// over the screen and the card display shows the slates it held.
#pragma once

#include <array>
#include <string>

#include "eng/Armature.h"
#include "eng/Scene.h"
#include "eng/ui/Button.h"

class LayerMofen : public eng::Layer {
 public:
  // One chest: its button's tag and picture, the mofen it needs, the draw kind it sends and
  // the name of its opening animation.
  struct Chest {
    int tag;
    const char* frame;
    int mofen;
    int kind;
    const char* opening;
  };
  static const std::array<Chest, 4>& chests();
  // The swallowing layer while an opening plays, and the opening's node name.
  static constexpr int kOpeningShieldTag = 33;
  static constexpr const char* kEffectName = "effect";

  static LayerMofen* create();
  bool init() override;
  std::string getTypeName() const override { return "LayerMofen"; }

  bool initButtons();
  bool initEffect();
  // A chest button (tag 1 … 4).
  void buttonCall(int tag);
  // The opening's movement event: at its end the card display comes.
  void mofencall(eng::Armature* armature, eng::MovementEventType type, const std::string& id);
  // Tells the shop's mofen counter the player's mofen ("MofenChange").
  static void ChangeMofenCount();

  eng::ui::Button* getButton(int tag) const;

 private:
  void playOpening(const Chest& chest);

  std::array<eng::ui::Button*, 4> buttons_{};
};

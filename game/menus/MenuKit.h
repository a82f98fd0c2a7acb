// Small pieces the menu screens share: the scene a screen's pop-ups and waiting layers go on,
// the waiting layer with its continuation, floating texts from the text table, bitmap-font
// numbers and looping effect animations.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "eng/Armature.h"
#include "eng/Label.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/Types.h"
#include "eng/ui/Button.h"

class MenuKit {
 public:
  // The scene `node` is in, or the running scene when it is in none.
  static eng::Scene* sceneOf(const eng::Node* node);

  // Puts a waiting layer on `owner`'s scene at `z`; on the server's answer it runs `next`,
  // keeping `owner` alive until then. When the answer is given up it runs `giveUp` instead.
  // False (logged) when there is no scene or no layer.
  static bool waitThen(eng::Node* owner, int z, std::function<void()> next,
                       std::function<void()> giveUp = nullptr);

  // Text-table entry `index`, or "" (logged) when the table has none.
  static std::string text(size_t index);
  // A floating text of size 50 rising from the screen centre; nothing for an empty text.
  static void popUp(const std::string& text, const eng::Color3B& color = eng::Color3B::WHITE);

  // `value` in the white number font; null (logged) when the font is missing.
  static eng::Label* numberLabel(int value);

  // A button of two frames of the loaded atlases (an empty pressed frame: the normal one)
  // at position that runs `released` when a touch is released on it; null (logged) when a
  // frame is missing. The caller adds it.
  static eng::ui::Button* button(const std::string& normal, const std::string& pressed,
                                 const eng::Vec2& position, std::function<void()> released);

  // Swallows every touch that begins on the screen (so nothing under `node` can be pressed)
  // or, given an area in world points, only those that begin inside it; for as long as
  // `node` is on the screen.
  static void swallowTouches(eng::Node* node, std::optional<eng::Rect> area = std::nullopt);

  // The exported animation `name` from `file`, playing its first movement in a loop; null
  // (logged) when it cannot be loaded.
  static eng::Armature* loopingEffect(const std::string& file, const std::string& name);
};

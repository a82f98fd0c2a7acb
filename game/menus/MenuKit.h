// Small pieces the menu screens share: the scene a screen's pop-ups and waiting layers go on,
// the waiting layer with its continuation, floating texts from the text table, bitmap-font
// numbers and looping effect animations.
#pragma once

#include <functional>
#include <string>

#include "eng/Armature.h"
#include "eng/Label.h"
#include "eng/Node.h"
#include "eng/Scene.h"
#include "eng/Types.h"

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

  // The exported animation `name` from `file`, playing its first movement in a loop; null
  // (logged) when it cannot be loaded.
  static eng::Armature* loopingEffect(const std::string& file, const std::string& name);
};

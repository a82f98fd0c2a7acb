// A text that rises from a point of the running scene and goes: what the game says in passing
// ("网络较慢，请稍后重试"), above the screens and below the waiting layers.
#pragma once

#include <string>

#include "eng/Scene.h"
#include "eng/Types.h"

class FloatingText {
 public:
  // Rises 300 points in a second, then goes; nothing (logged) without a running scene.
  static void show(int fontSize, eng::Vec2 position, eng::Color3B color, std::string text);
  // The same on that scene (one about to run, say); nothing (logged) without one.
  static void showOn(eng::Scene* scene, int fontSize, eng::Vec2 position, eng::Color3B color,
                     std::string text);
};

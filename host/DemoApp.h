// What the host runs until the game's own start-up is wired in: a screen that shows the
// engine's pieces working together (colour layers, a frame counter in the log).
#pragma once

#include "eng/Application.h"

namespace host {

class DemoApp : public eng::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace host

// `korvel --demo`: a screen that shows the engine's pieces working together (atlas sprites,
// both kinds of label, a button, a scroll view, actions, a particle system), for checking the
// engine by eye and from automation without the game or a server.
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

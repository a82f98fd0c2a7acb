// The game inside the engine's app life cycle: launch wires the screens together and opens
// the preloading scene; going to the background pauses the sound; coming back resumes it.
#pragma once

#include "eng/Application.h"

class AppDelegate : public eng::Application {
 public:
  // Sets up the display (1/60 s frames, no statistics, the 1080 x 1920 design screen shown
  // whole) and runs the preloading scene; false when that scene cannot be built.
  bool applicationDidFinishLaunching() override;
  // What the player sees of the connection (launch installs it): a lost connection or a
  // failed send floats "Reconnecting....." and brings up the reconnect pop-up; once a
  // reconnect is up with nothing sent again, the waiting layer of a request that was on its
  // way is taken down, so the player can ask again.
  static void installConnectionReports();
  // Where the local player's moves of an online battle go: SocketClient (launch installs it).
  static void installBattleOutlet();
  // Stops the frame loop and pauses all sound.
  void applicationDidEnterBackground() override;
  // Starts the frame loop again and resumes all sound.
  void applicationWillEnterForeground() override;
};

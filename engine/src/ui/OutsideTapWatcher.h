// Watches for a touch that begins outside a widget while it is editing (a phone closes its
// keyboard then). It sees every touch before the scene's listeners and never takes one, so the
// touch still reaches whatever it landed on.
#pragma once

#include <functional>

#include "eng/Event.h"
#include "eng/Ref.h"

namespace eng::ui {

class Widget;

class OutsideTapWatcher {
 public:
  ~OutsideTapWatcher() { stop(); }
  // `onOutside` runs for a touch that begins off `widget` (its hit test).
  void start(Widget* widget, std::function<void()> onOutside);
  void stop();
  bool watching() const { return static_cast<bool>(listener_); }

 private:
  RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace eng::ui

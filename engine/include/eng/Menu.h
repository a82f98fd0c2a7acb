// A layer that takes touches for its menu items: a touch that begins on an enabled, shown item
// selects it and is swallowed; the item under the finger is selected as it moves; lifting the
// finger on an item activates it. Touches that begin on no item pass through. Like a layer it
// covers the window and sits at its centre (ignoring its anchor), so items are usually placed
// after setPosition(Vec2::ZERO).
#pragma once

#include <string>
#include <vector>

#include "eng/Event.h"
#include "eng/MenuItem.h"
#include "eng/Scene.h"
#include "eng/ui/PressHolder.h"

namespace eng {

class Menu : public Layer, public ui::PressHolder {
 public:
  ~Menu() override;
  static Menu* create();
  // create(item0, item1, ..., nullptr): null items are skipped.
  template <class... More>
  static Menu* create(MenuItem* item, More... more) {
    return createWithArray(std::vector<MenuItem*>{item, static_cast<MenuItem*>(more)...});
  }
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  static Menu* createWithItem(MenuItem* item);
  bool init() override;
  bool initWithArray(const std::vector<MenuItem*>& items);

  // A disabled menu takes no touches; its items keep their own state.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // On by default.
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const;

  void cancelPress() override;
  void onExit() override;
  std::string getTypeName() const override { return "Menu"; }

 private:
  // The topmost enabled, shown item under a world point, or null.
  MenuItem* itemAt(const Vec2& world) const;
  bool onTouchBegan(Touch* touch);
  void onTouchMoved(Touch* touch);
  void onTouchEnded(Touch* touch);
  void onTouchCancelled(Touch* touch);

  RefPtr<EventListenerTouchOneByOne> listener_;
  RefPtr<MenuItem> selectedItem_;
  int touchId_ = -1;
  bool pressing_ = false;
  bool enabled_ = true;
};

}  // namespace eng

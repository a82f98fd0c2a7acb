// A menu item with several faces (sub-items), one shown at a time. A tap moves to the next face
// (wrapping) and then runs the callback, which reads the new index.
#pragma once

#include <string>
#include <vector>

#include "eng/MenuItem.h"

namespace eng {

class MenuItemToggle : public MenuItem {
 public:
  static MenuItemToggle* create();
  static MenuItemToggle* create(MenuItem* item);
  // createWithCallback(callback, face0, face1, ..., nullptr): null faces are skipped.
  template <class... More>
  static MenuItemToggle* createWithCallback(const Callback& callback, MenuItem* item,
                                            More... more) {
    return createWithCallback(callback,
                              std::vector<MenuItem*>{item, static_cast<MenuItem*>(more)...});
  }
  static MenuItemToggle* createWithCallback(const Callback& callback,
                                            const std::vector<MenuItem*>& items);
  bool init() override;
  bool initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);

  void addSubItem(MenuItem* item);
  std::vector<MenuItem*> getSubItems() const;
  // Shows face `index`; an index out of range is refused (logged).
  void setSelectedIndex(unsigned index);
  unsigned getSelectedIndex() const { return index_; }
  MenuItem* getSelectedItem() const;

  void activate() override;
  void selected() override;
  void unselected() override;
  // Applies to every face.
  void setEnabled(bool enabled) override;

  std::string getTypeName() const override { return "MenuItemToggle"; }
  // The shown face's frame name.
  std::string getFrameName() const override;

 private:
  void showFace();

  std::vector<RefPtr<MenuItem>> faces_;
  unsigned index_ = 0;
  MenuItem* shown_ = nullptr;  // the face that is currently the child
};

}  // namespace eng

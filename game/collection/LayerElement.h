// The deck book's filter panel: three kind toggles (building, creature, spell) and five
// element toggles (water, fire, grass, rock, all). At most one of each row is set; the list
// then shows only slates of that kind and element. The toggles fly out of the panel's corner
// when it is shown and back when it is hidden, and take touches only while it is out.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "eng/Menu.h"
#include "eng/MenuItemToggle.h"
#include "eng/Scene.h"

class LayerElement : public eng::Layer {
 public:
  static constexpr int kToggleCount = 8;
  // Tags 1 ... 3 set the kind, 4 ... 8 the element.
  static constexpr int kLastKindTag = 3;
  static constexpr float kFlySeconds = 0.2f;

  // Null (logged) when a toggle's picture is missing.
  static LayerElement* createElement();
  bool init() override;
  bool initToggles();

  // The toggles fly to their places; the panel takes touches once they are there.
  void showElements();
  // The toggles fly back into the corner; the panel stops taking touches when they are there.
  void hideElements();
  void toggleCallBack(eng::Ref* sender);
  // Every kind toggle but `tag` back to index 0.
  void checkTypeToggle(int tag);
  // Every element toggle but `tag` back to index 0.
  void chekcAttributeToggle(int tag);
  // Flips panelEnabled and lets the menu take touches to match.
  void touchEnable();

  eng::MenuItemToggle* getToggle(int tag) const;
  eng::Menu* getMenu() const { return menu_; }
  std::string getTypeName() const override { return "LayerElement"; }

  // 0: every kind; else a SlateType 1 ... 3.
  int kindFilter = 0;
  // 0: every element; else a BlockAttribute 1 ... 5.
  int attributeFilter = 0;
  bool panelEnabled = false;
  // Runs after a toggle changed a filter.
  std::function<void()> onFilterChange;

 private:
  // Flies every toggle to `shown` places or back to the corner, then runs touchEnable.
  void fly(bool out);

  eng::Menu* menu_ = nullptr;
  std::array<eng::MenuItemToggle*, kToggleCount> toggles_{};
};

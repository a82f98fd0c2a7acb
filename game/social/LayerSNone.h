// The screen of a player without a guild: the guilds of societyList, each with its join
// button, and the create button that opens the create screen in this one's place.
#pragma once

#include <vector>

#include "eng/Scene.h"
#include "eng/ui/Button.h"
#include "eng/ui/ScrollView.h"
#include "social/ItemSociety.h"

class LayerSNone : public eng::Layer {
 public:
  static LayerSNone* create() { return eng::createAutoreleased<LayerSNone>(); }
  bool init() override;

  // The list's rows from societyList.
  void initScroll();
  // Asks to join the guild; when it admits at once, the guild page takes this one's place.
  void joinSociety(int societyId);

  eng::ui::ScrollView* getScroll() const { return scroll_; }
  const std::vector<ItemSociety*>& getRows() const { return rows_; }
  eng::ui::Button* getCreateButton() const { return createButton_; }
  std::string getTypeName() const override { return "LayerSNone"; }

 private:
  void createPressed();

  eng::Size visibleSize_;
  eng::ui::ScrollView* scroll_ = nullptr;  // children
  std::vector<ItemSociety*> rows_;
  eng::ui::Button* createButton_ = nullptr;
};

// A menu item showing one of three nodes (normally sprites): normal, selected while a finger
// is on it, disabled. A missing selected or disabled node leaves the normal one showing.
#pragma once

#include <string>

#include "eng/MenuItem.h"

namespace eng {

class MenuItemSprite : public MenuItem {
 public:
  // Null (logged) without a normal node.
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
  static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                const Callback& callback);
  bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

  // The item takes the normal node's size. The nodes become the item's children.
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selected_; }
  Node* getDisabledImage() const { return disabled_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

  std::string getTypeName() const override { return "MenuItemSprite"; }
  // The normal node's frame name.
  std::string getFrameName() const override;

 protected:
  void updateImagesVisibility();

 private:
  void replaceImage(Node*& slot, Node* image);

  Node* normal_ = nullptr;  // children of the item
  Node* selected_ = nullptr;
  Node* disabled_ = nullptr;
};

}  // namespace eng

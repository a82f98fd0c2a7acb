// A menu item made from image files or from frames of loaded atlases (normal, selected,
// disabled), or from sprite frames set afterwards.
#pragma once

#include <string>

#include "eng/MenuItemSprite.h"
#include "eng/SpriteFrame.h"

namespace eng {

class MenuItemImage : public MenuItemSprite {
 public:
  // An empty item; give it frames with the setters below.
  static MenuItemImage* create();
  // Null (logged) when a named file cannot be found; an empty name leaves that look out.
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               const Callback& callback = nullptr);
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               const std::string& disabledImage,
                               const Callback& callback = nullptr);
  // The same from frames of loaded atlases.
  static MenuItemImage* createWithSpriteFrameNames(const std::string& normalFrame,
                                                   const std::string& selectedFrame,
                                                   const std::string& disabledFrame = "",
                                                   const Callback& callback = nullptr);
  bool init() override;
  bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                           const std::string& disabledImage, const Callback& callback);
  bool initWithSpriteFrameNames(const std::string& normalFrame, const std::string& selectedFrame,
                                const std::string& disabledFrame, const Callback& callback);

  // Each shows a sprite of the frame (null frames are ignored).
  void setNormalSpriteFrame(SpriteFrame* frame);
  void setSelectedSpriteFrame(SpriteFrame* frame);
  void setDisabledSpriteFrame(SpriteFrame* frame);

  std::string getTypeName() const override { return "MenuItemImage"; }

 private:
  bool initWithNames(const std::string& normal, const std::string& selected,
                     const std::string& disabled, bool frames, const Callback& callback);
};

}  // namespace eng

// A push button: normal, pressed and disabled images, an optional title, and a zoom while it
// is held when the pressed action is on.
#pragma once

#include <memory>
#include <string>

#include "eng/Label.h"
#include "eng/Sprite.h"
#include "eng/ui/Widget.h"

namespace eng::ui {

class TextLabelSlot;
class WidgetImage;

class Button : public Widget {
 public:
  Button();
  ~Button() override;

  static Button* create();
  // Null (logged) when a named image cannot be found; an empty name leaves that look out (the
  // normal image stands in for it).
  static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                        const std::string& disableImage = "",
                        TextureResType texType = TextureResType::LOCAL);
  bool init() override;
  bool init(const std::string& normalImage, const std::string& selectedImage,
            const std::string& disableImage, TextureResType texType);

  // Each returns false (logged) when a named image cannot be found; that look is then kept.
  bool loadTextures(const std::string& normal, const std::string& selected,
                    const std::string& disabled = "",
                    TextureResType texType = TextureResType::LOCAL);
  bool loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
  bool loadTexturePressed(const std::string& selected,
                          TextureResType texType = TextureResType::LOCAL);
  bool loadTextureDisabled(const std::string& disabled,
                           TextureResType texType = TextureResType::LOCAL);

  // While held, the images (and the title) grow by the zoom scale (0.1 by default).
  void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
  bool isPressedActionEnabled() const { return pressedAction_; }
  void setZoomScale(float scale) { zoomScale_ = scale; }
  float getZoomScale() const { return zoomScale_; }

  // The title is drawn centred on the button in the title font (the widgets' default font
  // when none is set) at the title size (half the button's height when none is set).
  void setTitleText(const std::string& text);
  const std::string& getTitleText() const { return title_; }
  void setTitleFontName(const std::string& fontFile);
  const std::string& getTitleFontName() const { return titleFont_; }
  void setTitleFontSize(float size);
  float getTitleFontSize() const;
  void setTitleColor(const Color3B& color);
  const Color3B& getTitleColor() const { return titleColor_; }
  // A label of the caller's to show as the title; its text becomes the title text.
  void setTitleLabel(Label* label);
  Label* getTitleLabel() const;
  Label* getTitleRenderer() const { return getTitleLabel(); }

  // The image shown in the current state (normal, pressed or disabled), or null.
  Sprite* getCurrentImage() const;

  std::string getTypeName() const override { return "Button"; }
  // The normal image's name.
  std::string getFrameName() const override;
  std::string getDisplayText() const override { return title_; }
  void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;

 private:
  void rebuildTitle();
  WidgetImage* currentImage() const;

  std::unique_ptr<WidgetImage> normal_, pressed_, disabled_;
  bool pressedAction_ = false;
  float zoomScale_ = 0.1f;
  std::string title_, titleFont_;
  float titleSize_ = 0;
  Color3B titleColor_ = Color3B::WHITE;
  std::unique_ptr<TextLabelSlot> titleSlot_;
  RefPtr<Label> callerLabel_;  // a title label given by the caller
};

}  // namespace eng::ui

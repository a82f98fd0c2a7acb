// What check boxes and radio buttons share: a background with a cross (check mark) drawn over
// it while selected, with optional pressed and disabled looks of both.
#pragma once

#include <memory>
#include <string>

#include "eng/ui/Widget.h"

namespace eng::ui {

class WidgetImage;

class AbstractCheckButton : public Widget {
 public:
  ~AbstractCheckButton() override;

  bool init() override;
  // False (logged) when a named image cannot be found; empty names leave that look out.
  bool init(const std::string& backGround, const std::string& backGroundSelected,
            const std::string& cross, const std::string& backGroundDisabled,
            const std::string& frontCrossDisabled, TextureResType texType);
  bool loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                    const std::string& cross, const std::string& backGroundDisabled,
                    const std::string& frontCrossDisabled,
                    TextureResType texType = TextureResType::LOCAL);
  bool loadTextureBackGround(const std::string& name,
                             TextureResType texType = TextureResType::LOCAL);
  bool loadTextureBackGroundSelected(const std::string& name,
                                     TextureResType texType = TextureResType::LOCAL);
  bool loadTextureFrontCross(const std::string& name,
                             TextureResType texType = TextureResType::LOCAL);
  bool loadTextureBackGroundDisabled(const std::string& name,
                                     TextureResType texType = TextureResType::LOCAL);
  bool loadTextureFrontCrossDisabled(const std::string& name,
                                     TextureResType texType = TextureResType::LOCAL);

  // Changes the state without any event.
  virtual void setSelected(bool selected);
  bool isSelected() const { return selected_; }

  // The background image's name.
  std::string getFrameName() const override;
  void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;

 protected:
  AbstractCheckButton();

 private:
  std::unique_ptr<WidgetImage> background_, backgroundSelected_, cross_, backgroundDisabled_,
      crossDisabled_;
  bool selected_ = false;
};

}  // namespace eng::ui

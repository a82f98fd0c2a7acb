// A node showing an exported skeletal animation: the current movement's display frame is shown
// by a sprite child centred in the armature's content size (the size of the first frame).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/ArmatureAnimation.h"
#include "eng/ArmatureData.h"
#include "eng/Node.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrame.h"

namespace eng {

class Armature : public Node {
 public:
  // Null (and a log line) when no loaded ExportJson has an armature of that name. The node is
  // named after the armature and anchored at its centre.
  static Armature* create(const std::string& name);
  using Node::init;
  bool init(const std::string& name);
  ~Armature() override;

  ArmatureAnimation* getAnimation() const { return animation_.get(); }
  const std::string& getArmatureName() const { return data_->name; }
  // Shows the frame of the animation's current time (the animation's step calls it).
  void refreshDisplay();

  void onEnter() override;
  void update(float dt) override;
  void setColor(const Color3B& c) override;
  std::string getTypeName() const override { return "Armature"; }
  // The sprite frame shown now.
  std::string getFrameName() const override;

 private:
  struct DisplayFrame {
    std::string name;
    RefPtr<SpriteFrame> frame;
  };
  std::shared_ptr<const ArmatureData> data_;
  // Per movement, the display frames the sprite-frame cache knows.
  std::vector<std::vector<DisplayFrame>> frames_;
  std::unique_ptr<ArmatureAnimation> animation_;
  RefPtr<Sprite> display_;
  std::string shownFrame_;
};

}  // namespace eng

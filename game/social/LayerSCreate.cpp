/*
 * Collects the choices for a new guild in newSociety_ and sends them when the create button is
 * released. The check box, the name field and the flag arrows each write their own part of that
 * record as the player acts, so it is up to date at any moment and createPressed has nothing to
 * gather. The arrows go through stepFlag to showFrame or showTexture, which change the pictures
 * and the record together.
 */
#include "social/LayerSCreate.h"

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "eng/Director.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"
#include "social/SocietyKit.h"

namespace {

constexpr float kSampleScale = 0.6f;
constexpr float kTextureAboveFrame = 20;
constexpr int kNameFontSize = 40;

// Adds a sprite to parent, or returns null and leaves parent unchanged when the frame gives no
// sprite.
eng::Sprite* sprite(eng::Node* parent, const std::string& frame, const eng::Vec2& at) {
  eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(frame);
  if (!s) return nullptr;
  s->setPosition(at);
  parent->addChild(s);
  return s;
}

}  // namespace

// The edit box is a child and is let go only by the base class, after this part of the object is
// gone, so it must not keep a pointer to it. The field is null when building stopped before the
// box was made.
LayerSCreate::~LayerSCreate() {
  if (nameBox_) nameBox_->setDelegate(nullptr);
}

bool LayerSCreate::initSCreate() {
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  if (!SocietyKit::addGround(this, "groundcreategh.png")) return false;

  autoBox_ = eng::ui::CheckBox::create("auto_nor.png", "auto_act.png",
                                       eng::ui::Widget::TextureResType::PLIST);
  if (!autoBox_) return false;
  autoBox_->setPosition(eng::Vec2(0.55f * w, 0.6f * h));
  // Ticked before the listener is attached, so this call does not write to newSociety_; the
  // setting there stays as newSociety() made it until the player toggles the box.
  autoBox_->setSelected(true);
  autoBox_->addEventListener([this](eng::Ref*, eng::ui::CheckBox::EventType type) {
    newSociety_.setSAuto(type == eng::ui::CheckBox::EventType::SELECTED);
  });
  addChild(autoBox_);

  nameBox_ = eng::ui::EditBox::create(eng::Size(464, 75), "ghjgt.png",
                                      eng::ui::Widget::TextureResType::PLIST);
  if (!nameBox_) return false;
  nameBox_->setPosition(eng::Vec2(0.62f * w, 0.65f * h));
  nameBox_->setFont(game::kFontTTF, kNameFontSize);
  nameBox_->setPlaceHolder("请输入公会名称");
  nameBox_->setPlaceholderFontColor(eng::Color3B::GREEN);
  nameBox_->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
  nameBox_->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
  nameBox_->setDelegate(this);
  addChild(nameBox_);

  if (!initFlag()) return false;
  createButton_ = SocietyKit::addButton(
      this, "chuangjian.png", "", eng::Vec2(0.5845f * w, 0.161f * h), [this] { createPressed(); });
  return createButton_ && SocietyKit::addClose(this, eng::Vec2(0.895f * w, 0.97f * h));
}

// The pictures start at number 1, but newSociety_ is not written here: the first arrow press steps
// from the numbers newSociety() gave, so those should be 1 as well.
bool LayerSCreate::initFlag() {
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  frameSwatch_ = sprite(this, "frame_color1.png", eng::Vec2(0.8425f * w, 0.4584f * h));
  textureSwatch_ = sprite(this, "texture_color1.png", eng::Vec2(0.8425f * w, 0.3336f * h));
  frameSample_ = sprite(this, "flag_frame1.png", eng::Vec2(0.585f * w, 0.4584f * h));
  textureSample_ = sprite(this, "flag_texture1.png", eng::Vec2(0.585f * w, 0.3336f * h));
  flagFrame_ = sprite(this, "flag_frame1.png", eng::Vec2(0.26f * w, 0.385f * h));
  flagTexture_ =
      sprite(this, "flag_texture1.png", eng::Vec2(0.26f * w, 0.385f * h + kTextureAboveFrame));
  if (!frameSwatch_ || !textureSwatch_ || !frameSample_ || !textureSample_ || !flagFrame_ ||
      !flagTexture_) {
    return false;
  }
  frameSample_->setScale(kSampleScale);
  // One row per arrow: its picture, its height as a share of the view, whether it turns the
  // texture or the frame, and its direction.
  struct Arrow {
    const char* frame;
    float y;
    bool texture;
    bool up;
  };
  for (const Arrow& a :
       {Arrow{"upsarr.png", 0.5f, false, true}, Arrow{"downsarr.png", 0.417f, false, false},
        Arrow{"upsarr.png", 0.375f, true, true}, Arrow{"downsarr.png", 0.292f, true, false}}) {
    // Copied into locals for the lambda to capture by value, because the table entry is gone by
    // the time the arrow is pressed.
    const bool texture = a.texture;
    const bool up = a.up;
    eng::ui::Button* arrow = SocietyKit::addButton(
        this, a.frame, "", eng::Vec2(0.84f * w, a.y * h), [this, texture, up] {
          if (texture) {
            showTexture(stepFlag(newSociety_.getSTID(), up));
          } else {
            showFrame(stepFlag(newSociety_.getSFID(), up));
          }
        });
    if (!arrow) return false;
    // Gives frame_up, frame_down, texture_up and texture_down, which tell apart arrows that share
    // a picture.
    arrow->setName(std::string(texture ? "texture_" : "frame_") + (up ? "up" : "down"));
  }
  return true;
}

// Going up runs 1, 2, 3, 1 and going down runs 3, 2, 1, 3.
int LayerSCreate::stepFlag(int current, bool up) {
  if (up) return current >= 3 ? 1 : current + 1;
  return current <= 1 ? 3 : current - 1;
}

// The number becomes part of the sprite frame names, so it has to be one that has pictures. All
// three frame pictures change before the record does. Call it only after initFlag has made the
// sprites.
void LayerSCreate::showFrame(int number) {
  const std::string n = std::to_string(number);
  frameSwatch_->setSpriteFrame("frame_color" + n + ".png");
  frameSample_->setSpriteFrame("flag_frame" + n + ".png");
  flagFrame_->setSpriteFrame("flag_frame" + n + ".png");
  newSociety_.setSFID(number);
}

// The texture's counterpart of showFrame; the frame's number and pictures stay as they are.
void LayerSCreate::showTexture(int number) {
  const std::string n = std::to_string(number);
  textureSwatch_->setSpriteFrame("texture_color" + n + ".png");
  textureSample_->setSpriteFrame("flag_texture" + n + ".png");
  flagTexture_->setSpriteFrame("flag_texture" + n + ".png");
  newSociety_.setSTID(number);
}

// Called on each change and stores the whole text, untrimmed. If the player never types, the name
// stays as newSociety() set it.
void LayerSCreate::editBoxTextChanged(eng::ui::EditBox* /*editBox*/, const std::string& text) {
  newSociety_.setSName(text);
}

// Sends the record as it stands, without checking the name here. What happens to this screen is
// decided after the wait, in openPageOrRefuse.
void LayerSCreate::createPressed() {
  SocketClient::getInstance()->societyCreate(newSociety_);
  MenuKit::waitThen(this, SocietyKit::kWaitingZ, [this] { SocietyKit::openPageOrRefuse(this); });
}

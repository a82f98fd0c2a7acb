// A one-box text input on a nine-slice background. A tap on it takes the keyboard focus (see
// TextInput); typed text arrives through TextInputTarget, limited to the input mode's
// characters and to the maximum length counted in characters (code points). The return key
// reports to the delegate and ends editing in single-line modes; a tap anywhere outside the
// box ends editing too. The placeholder shows while the text is empty.
#pragma once

#include <memory>
#include <string>

#include "eng/Sprite.h"
#include "eng/TextInput.h"
#include "eng/ui/EditBoxDelegate.h"
#include "eng/ui/Widget.h"

namespace eng::ui {

// The nine-slice sprite edit boxes are made with, under the name the UI code uses.
using eng::Scale9Sprite;

class OutsideTapWatcher;
class TextEditBuffer;
class TextLabelSlot;

class EditBox : public Widget, public TextInputTarget {
 public:
  // The label of the phone keyboard's return key.
  enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
  // ANY takes several lines (return breaks the line); the others take one line.
  // NUMERIC takes digits, DECIMAL digits and '.', PHONE_NUMBER digits and "+-*#() ".
  enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
  // PASSWORD shows each character as '*'; the others are hints for a phone keyboard.
  enum class InputFlag {
    PASSWORD,
    SENSITIVE,
    INITIAL_CAPS_WORD,
    INITIAL_CAPS_SENTENCE,
    INITIAL_CAPS_ALL_CHARACTERS,
    LOWERCASE_ALL_CHARACTERS,
  };

  EditBox();
  ~EditBox() override;
  // Null (logged) without a normal background or with a non-positive size. The backgrounds
  // are stretched to the size.
  static EditBox* create(const Size& size, Scale9Sprite* normalBackground,
                         Scale9Sprite* pressedBackground = nullptr,
                         Scale9Sprite* disabledBackground = nullptr);
  // The background from an image file (LOCAL) or an atlas frame (PLIST); null (logged) when
  // it cannot be found.
  static EditBox* create(const Size& size, const std::string& normalImage,
                         TextureResType texType = TextureResType::LOCAL);
  bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalBackground,
                                       Scale9Sprite* pressedBackground,
                                       Scale9Sprite* disabledBackground);

  // Replaces the text (cut at the maximum length) without telling the delegate.
  void setText(const char* text);
  const char* getText() const;
  void setPlaceHolder(const char* text);
  const char* getPlaceHolder() const { return placeholder_.c_str(); }

  // Font file and size of the text; the widgets' default font and half the box's height when
  // not set.
  void setFont(const char* fontName, int fontSize);
  void setFontName(const char* fontName);
  void setFontSize(int fontSize);
  void setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
  void setFontColor(const Color4B& color);
  const Color4B& getFontColor() const { return fontColor_; }
  // The same for the placeholder (grey by default); it takes the text's font when not set.
  void setPlaceholderFont(const char* fontName, int fontSize);
  void setPlaceholderFontName(const char* fontName);
  void setPlaceholderFontSize(int fontSize);
  void setPlaceholderFontColor(const Color3B& color) {
    setPlaceholderFontColor(Color4B(color, 255));
  }
  void setPlaceholderFontColor(const Color4B& color);
  const Color4B& getPlaceholderFontColor() const { return placeholderColor_; }

  // ANY by default.
  void setInputMode(InputMode mode);
  InputMode getInputMode() const { return inputMode_; }
  void setInputFlag(InputFlag flag);
  InputFlag getInputFlag() const { return inputFlag_; }
  void setReturnType(KeyboardReturnType type) { returnType_ = type; }
  KeyboardReturnType getReturnType() const { return returnType_; }
  // Characters (code points); <= 0: no limit. A shorter limit cuts the current text.
  void setMaxLength(int maxLength);
  int getMaxLength() const;

  // Not owned; must outlive the box or be cleared.
  void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
  EditBoxDelegate* getDelegate() const { return delegate_; }

  // Takes the keyboard focus (as a tap does) and tells the delegate editing began.
  void openKeyboard();
  // Gives the focus up and tells the delegate editing ended.
  void closeKeyboard();
  bool isEditing() const { return editing_; }

  // Keyboard input while focused.
  void insertText(const std::string& utf8) override;
  void deleteBackward() override;
  void returnPressed() override;
  void focusLost() override;

  // The size of the box; the backgrounds follow it.
  void setContentSize(const Size& size) override;
  // The box's own opacity is its background's: typed text stays readable on a box whose
  // background is hidden.
  void setOpacity(uint8_t opacity) override;
  uint8_t getBackgroundOpacity() const { return backgroundOpacity_; }

  void onExit() override;
  std::string getTypeName() const override { return "EditBox"; }
  // The normal background's frame name.
  std::string getFrameName() const override;
  // The text as shown (masked for passwords); empty while the placeholder shows.
  std::string getDisplayText() const override;
  void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;

 protected:
  void onReleasedInside() override;

 private:
  void refreshLabels();
  void endEditing();
  std::string shownText() const;
  float textSize(int explicitSize) const;

  RefPtr<Scale9Sprite> background_, pressedBackground_, disabledBackground_;
  std::unique_ptr<TextEditBuffer> buffer_;
  std::unique_ptr<TextLabelSlot> textLabel_, placeholderLabel_;
  std::string placeholder_, fontName_, placeholderFontName_;
  int fontSize_ = 0, placeholderFontSize_ = 0;
  Color4B fontColor_ = Color4B::WHITE;
  Color4B placeholderColor_ = Color4B(Color3B::GRAY, 255);
  InputMode inputMode_ = InputMode::ANY;
  InputFlag inputFlag_ = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
  KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
  uint8_t backgroundOpacity_ = 255;
  EditBoxDelegate* delegate_ = nullptr;
  bool editing_ = false;
  // While editing: ends it on a touch outside the box.
  std::unique_ptr<OutsideTapWatcher> outsideWatcher_;
};

}  // namespace eng::ui

// A text field: TrueType text typed in place, wrapped to the text area's width, with a
// placeholder while it is empty. attachWithIME (or a tap on it) takes the keyboard focus; the
// return key, a tap outside, or detachWithIME gives it up. Each change is reported as an event.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "eng/Label.h"
#include "eng/TextInput.h"
#include "eng/ui/Widget.h"

namespace eng::ui {

class OutsideTapWatcher;
class TextEditBuffer;
class TextLabelSlot;

class TextField : public Widget, public TextInputTarget {
 public:
  enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
  using ccTextFieldCallback = std::function<void(Ref*, EventType)>;

  TextField();
  ~TextField() override;
  static TextField* create();
  // The font is the widgets' default one when `fontName` is empty.
  static TextField* create(const std::string& placeholder, const std::string& fontName,
                           float fontSize);
  bool init() override;
  bool init(const std::string& placeholder, const std::string& fontName, float fontSize);

  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setPlaceHolderColor(const Color3B& color) { setPlaceHolderColor(Color4B(color, 255)); }
  void setPlaceHolderColor(const Color4B& color);
  const Color4B& getPlaceHolderColor() const { return placeholderColor_; }
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return textColor_; }
  void setFontName(const std::string& fontName);
  const std::string& getFontName() const { return fontName_; }
  // Must be positive; other sizes are refused (logged).
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }

  // Replaces the text (cut at the maximum length when it is enabled) without an event.
  void setString(const std::string& text);
  const std::string& getString() const;
  // In characters (code points).
  int getStringLength() const;
  void setMaxLengthEnabled(bool enabled);
  bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
  void setMaxLength(int length);
  int getMaxLength() const { return maxLength_; }
  // Shows each character as '*'.
  void setPasswordEnabled(bool enabled);
  bool isPasswordEnabled() const { return password_; }

  // Width 0: one unwrapped line as wide as the text; height 0: as high as the text (or the
  // placeholder while empty). The field's content size follows.
  void setTextAreaSize(const Size& size);
  const Size& getTextAreaSize() const { return area_; }
  void setTextHorizontalAlignment(TextHAlignment align);
  TextHAlignment getTextHorizontalAlignment() const { return align_; }

  void attachWithIME();
  void detachWithIME();
  bool getAttachWithIME() const { return attached_; }
  void addEventListener(const ccTextFieldCallback& callback) { callback_ = callback; }

  void insertText(const std::string& utf8) override;
  void deleteBackward() override;
  void returnPressed() override;
  void focusLost() override;

  void onExit() override;
  std::string getTypeName() const override { return "TextField"; }
  std::string getDisplayText() const override;
  void draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) override;

 protected:
  void onReleasedInside() override;

 private:
  void refresh();
  void detached();
  void report(EventType type);
  std::string shownText() const;

  std::unique_ptr<TextEditBuffer> buffer_;
  std::unique_ptr<TextLabelSlot> textLabel_, placeholderLabel_;
  std::unique_ptr<OutsideTapWatcher> outsideWatcher_;
  std::string placeholder_, fontName_;
  float fontSize_ = 20;
  Color4B textColor_ = Color4B::WHITE;
  Color4B placeholderColor_ = Color4B(Color3B::GRAY, 255);
  Size area_;
  TextHAlignment align_ = TextHAlignment::LEFT;
  bool maxLengthEnabled_ = false;
  int maxLength_ = 0;
  bool password_ = false;
  bool attached_ = false;
  ccTextFieldCallback callback_;
};

}  // namespace eng::ui

/*
 * Implements a single text field: a buffer holds the content, two label slots render the text and
 * the placeholder, and keyboard focus decides when typing is accepted. Setters that affect the
 * look store their value and rebuild both labels, while draw() only picks which label to show. A
 * tap opens the keyboard and sets editing_, the flag that gates typing, deletion and return.
 * Editing ends through closeKeyboard(), through loss of focus to another box, or silently when the
 * box leaves the screen. Delegate calls come last in each step, with a reference held on the box,
 * because the delegate may release it.
 */
#include "eng/ui/EditBox.h"

#include <algorithm>

#include "eng/Director.h"
#include "eng/Log.h"
#include "eng/RenderQueue.h"
#include "ui/OutsideTapWatcher.h"
#include "ui/TextEditBuffer.h"
#include "ui/TextLabelSlot.h"

namespace eng::ui {
namespace {

// Text without a size of its own fills half the box's height.
constexpr float kTextHeightShare = 0.5f;
// Gap between the box's left edge and its text.
constexpr float kTextPadding = 5;

// Returns null when the image cannot be loaded, after logging its name, so the caller can give up
// before building a box.
Scale9Sprite* backgroundFor(const std::string& image, Widget::TextureResType type) {
  Scale9Sprite* s = type == Widget::TextureResType::PLIST
                        ? Scale9Sprite::createWithSpriteFrameName(image)
                        : Scale9Sprite::create(image);
  if (!s) log("EditBox: background '%s' not found", image.c_str());
  return s;
}

}  // namespace

EditBox::EditBox()
    : buffer_(std::make_unique<TextEditBuffer>()),
      textLabel_(std::make_unique<TextLabelSlot>()),
      placeholderLabel_(std::make_unique<TextLabelSlot>()),
      outsideWatcher_(std::make_unique<OutsideTapWatcher>()) {
  buffer_->setMultiLine(true);  // InputMode::ANY
}

EditBox::~EditBox() = default;

EditBox* EditBox::create(const Size& size, Scale9Sprite* normalBackground,
                         Scale9Sprite* pressedBackground, Scale9Sprite* disabledBackground) {
  auto* box = new EditBox();
  if (box->initWithSizeAndBackgroundSprite(size, normalBackground, pressedBackground,
                                           disabledBackground)) {
    box->autorelease();
    return box;
  }
  // The box has not been autoreleased on this path, so it is deleted directly.
  delete box;
  return nullptr;
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType texType) {
  Scale9Sprite* background = backgroundFor(normalImage, texType);
  // Only the normal background is passed on; the pressed and disabled looks then fall back to it
  // in draw().
  return background ? create(size, background) : nullptr;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalBackground,
                                              Scale9Sprite* pressedBackground,
                                              Scale9Sprite* disabledBackground) {
  // The normal background is mandatory because draw() and getFrameName() use it without a null
  // check; the other two may be null.
  if (!normalBackground) {
    log("EditBox: no background");
    return false;
  }
  // Written as negated comparisons so that a NaN dimension is rejected along with zero and
  // negative ones.
  if (!(size.width > 0) || !(size.height > 0)) {
    log("EditBox: size %gx%g is not positive", size.width, size.height);
    return false;
  }
  if (!Widget::init()) return false;
  // The backgrounds must be stored before setContentSize(), which stretches and centres whichever
  // of them exist.
  background_ = normalBackground;
  pressedBackground_ = pressedBackground;
  disabledBackground_ = disabledBackground;
  setContentSize(size);
  setTouchEnabled(true);
  return true;
}

void EditBox::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  for (Scale9Sprite* bg :
       {background_.get(), pressedBackground_.get(), disabledBackground_.get()}) {
    if (!bg) continue;
    bg->setPreferredSize(size);
    bg->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    bg->setPosition(Vec2(size.width / 2, size.height / 2));
  }
  // Text without an explicit size is scaled from the box's height, so a resize has to rebuild the
  // labels.
  refreshLabels();
}

// Affects the background alone: draw() multiplies this value into the background's opacity, while
// the text uses the opacity handed down to draw().
void EditBox::setOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }

// Replaces the content without telling the delegate; only typing and deleting report a change.
// Null counts as empty text.
void EditBox::setText(const char* text) {
  buffer_->set(text ? text : "");
  refreshLabels();
}

// The pointer refers to the buffer's own string, so copy it before changing the text or releasing
// the box.
const char* EditBox::getText() const { return buffer_->text().c_str(); }

void EditBox::setPlaceHolder(const char* text) {
  placeholder_ = text ? text : "";
  refreshLabels();
}

void EditBox::setFont(const char* fontName, int fontSize) {
  fontName_ = fontName ? fontName : "";
  fontSize_ = fontSize;
  refreshLabels();
}

void EditBox::setFontName(const char* fontName) { setFont(fontName, fontSize_); }
void EditBox::setFontSize(int fontSize) { setFont(fontName_.c_str(), fontSize); }

void EditBox::setFontColor(const Color4B& color) {
  fontColor_ = color;
  refreshLabels();
}

void EditBox::setPlaceholderFont(const char* fontName, int fontSize) {
  placeholderFontName_ = fontName ? fontName : "";
  placeholderFontSize_ = fontSize;
  refreshLabels();
}

void EditBox::setPlaceholderFontName(const char* fontName) {
  setPlaceholderFont(fontName, placeholderFontSize_);
}

void EditBox::setPlaceholderFontSize(int fontSize) {
  setPlaceholderFont(placeholderFontName_.c_str(), fontSize);
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
  placeholderColor_ = color;
  refreshLabels();
}

// Only ANY accepts line breaks. The three numeric modes each get a matching character set, and
// every remaining mode is single-line with unrestricted characters.
void EditBox::setInputMode(InputMode mode) {
  inputMode_ = mode;
  using Charset = TextEditBuffer::Charset;
  buffer_->setMultiLine(mode == InputMode::ANY);
  buffer_->setCharset(mode == InputMode::NUMERIC        ? Charset::DIGITS
                      : mode == InputMode::DECIMAL      ? Charset::DECIMAL
                      : mode == InputMode::PHONE_NUMBER ? Charset::PHONE
                                                        : Charset::ANY);
}

void EditBox::setInputFlag(InputFlag flag) {
  inputFlag_ = flag;
  refreshLabels();
}

void EditBox::setMaxLength(int maxLength) {
  buffer_->setMaxLength(maxLength);
  refreshLabels();
}

int EditBox::getMaxLength() const { return buffer_->getMaxLength(); }

// A password is masked only for display: the buffer keeps the real text, which getText() and the
// delegate still receive.
std::string EditBox::shownText() const {
  if (inputFlag_ != InputFlag::PASSWORD) return buffer_->text();
  return std::string(buffer_->length(), '*');
}

// An explicit size wins; zero or less means half the box's height, but at least 1. A box 40 high
// gives 20, and one 1 high gives 1 rather than 0.5.
float EditBox::textSize(int explicitSize) const {
  if (explicitSize > 0) return static_cast<float>(explicitSize);
  return std::max(1.0f, getContentSize().height * kTextHeightShare);
}

// Brings both labels in line with the current text, fonts, sizes and colours. Either label is
// cleared when it has nothing to show.
void EditBox::refreshLabels() {
  const std::string& font = fontName_.empty() ? getDefaultFont() : fontName_;
  if (buffer_->text().empty()) {
    textLabel_->clear();
  } else {
    textLabel_->show(shownText(), font, textSize(fontSize_), fontColor_);
  }
  // The placeholder's font falls back to the text font, which itself falls back to the default.
  // Its size does likewise: its own, then the text's, then half the box's height.
  const std::string& placeholderFont = placeholderFontName_.empty() ? font : placeholderFontName_;
  if (placeholder_.empty()) {
    placeholderLabel_->clear();
  } else {
    placeholderLabel_->show(placeholder_, placeholderFont,
                            textSize(placeholderFontSize_ > 0 ? placeholderFontSize_ : fontSize_),
                            placeholderColor_);
  }
}

void EditBox::onReleasedInside() { openKeyboard(); }

void EditBox::openKeyboard() {
  if (editing_) return;
  RefPtr<EditBox> keep(this);
  // Set before focus moves and before the delegate is told, so a repeated call from either returns
  // at once and the delegate can already insert text.
  editing_ = true;
  TextInput::focus(this);  // the box that had the keyboard ends its editing here
  outsideWatcher_->start(this, [this] { closeKeyboard(); });
  if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

// Gives up the keyboard and then reports the end of editing. It does nothing when not editing, so
// repeated calls are harmless.
void EditBox::closeKeyboard() {
  if (!editing_) return;
  TextInput::release(this);
  endEditing();
}

// Another box has taken the keyboard, so there is nothing to release here; only the editing state
// needs winding up.
void EditBox::focusLost() {
  if (editing_) endEditing();
}

void EditBox::endEditing() {
  RefPtr<EditBox> keep(this);
  // Cleared before the delegate runs, so a closeKeyboard() call from inside the callback returns
  // at once instead of reporting the end twice.
  editing_ = false;
  outsideWatcher_->stop();
  if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& utf8) {
  // A false result from the buffer means there is no change to show, so the labels are left alone
  // and the delegate is not called.
  if (!editing_ || !buffer_->insert(utf8)) return;
  RefPtr<EditBox> keep(this);
  refreshLabels();
  if (delegate_) delegate_->editBoxTextChanged(this, buffer_->text());
}

void EditBox::deleteBackward() {
  if (!editing_ || !buffer_->deleteBackward()) return;
  RefPtr<EditBox> keep(this);
  refreshLabels();
  if (delegate_) delegate_->editBoxTextChanged(this, buffer_->text());
}

void EditBox::returnPressed() {
  if (!editing_) return;
  // In a multi-line box return is ordinary input: it adds a line break and the keyboard stays
  // open.
  if (buffer_->isMultiLine()) {
    insertText("\n");
    return;
  }
  RefPtr<EditBox> keep(this);
  // The delegate hears about return before the end of editing. If it closes the keyboard itself,
  // the call below finds editing_ false and does nothing.
  if (delegate_) delegate_->editBoxReturn(this);
  closeKeyboard();
}

void EditBox::onExit() {
  // Leaving the screen drops the keyboard quietly: the delegate may be going away too.
  if (editing_) {
    TextInput::release(this);
    editing_ = false;
    outsideWatcher_->stop();
  }
  Widget::onExit();
}

std::string EditBox::getFrameName() const { return background_->getFrameName(); }

std::string EditBox::getDisplayText() const { return shownText(); }

void EditBox::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
  // The disabled look takes precedence over the pressed one, and a missing sprite for either state
  // leaves the normal background in use.
  Scale9Sprite* bg = background_.get();
  if (!isBright() && disabledBackground_)
    bg = disabledBackground_.get();
  else if (isHighlighted() && pressedBackground_)
    bg = pressedBackground_.get();
  // Multiplies two 0..255 opacities as ints, so 128 with 128 gives 16384 / 255 = 64.
  const auto bgOpacity = static_cast<uint8_t>(opacity * backgroundOpacity_ / 255);
  bg->setColor(getColor());
  bg->visit(queue, toWorld, bgOpacity);

  const Size& size = getContentSize();
  // Text wider than the box is cut off at its edges. The matching popClip() must stay after the
  // label's draw.
  queue.pushClip(toWorld.applyToRect(Rect(Vec2::ZERO, size)));
  TextLabelSlot* shown = buffer_->text().empty() ? placeholderLabel_.get() : textLabel_.get();
  // Anchored by the middle of its left edge, so the text starts at the padding and is centred
  // vertically.
  shown->draw(queue, toWorld, opacity, Vec2(kTextPadding, size.height / 2), Vec2(0, 0.5f));
  queue.popClip();
}

}  // namespace eng::ui

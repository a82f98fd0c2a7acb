/*
 * Holds the typed text in a TextEditBuffer and shows it, or the placeholder, through two label
 * slots. Setters store their value and call refresh(), which updates both labels and the content
 * size; draw() then picks one label by whether the buffer is empty. A release inside the field
 * starts a typing session: attachWithIME() takes the input focus and starts the outside-tap
 * watcher. Sessions end through detachWithIME(), focusLost() or onExit(), and attached_ guards
 * each of these paths.
 */
#include "eng/ui/TextField.h"

#include "eng/Log.h"
#include "ui/OutsideTapWatcher.h"
#include "ui/TextEditBuffer.h"
#include "ui/TextLabelSlot.h"

namespace eng::ui {

TextField::TextField()
    : buffer_(std::make_unique<TextEditBuffer>()),
      textLabel_(std::make_unique<TextLabelSlot>()),
      placeholderLabel_(std::make_unique<TextLabelSlot>()),
      outsideWatcher_(std::make_unique<OutsideTapWatcher>()) {}

TextField::~TextField() = default;

TextField* TextField::create() { return createAutoreleased<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontName,
                             float fontSize) {
  return createAutoreleased<TextField>(placeholder, fontName, fontSize);
}

bool TextField::init() {
  if (!Widget::init()) return false;
  setTouchEnabled(true);
  refresh();
  return true;
}

bool TextField::init(const std::string& placeholder, const std::string& fontName, float fontSize) {
  // Written as a negation so that NaN, which fails every comparison, is refused as well.
  if (!(fontSize > 0)) {
    log("TextField: font size %g is not positive", fontSize);
    return false;
  }
  // These must be stored before init() runs, because its refresh() builds the labels from them.
  placeholder_ = placeholder;
  fontName_ = fontName;
  fontSize_ = fontSize;
  return init();
}

void TextField::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
  placeholderColor_ = color;
  refresh();
}

void TextField::setTextColor(const Color4B& color) {
  textColor_ = color;
  refresh();
}

void TextField::setFontName(const std::string& fontName) {
  fontName_ = fontName;
  refresh();
}

void TextField::setFontSize(float size) {
  if (!(size > 0)) {
    log("TextField: font size %g is not positive", size);
    return;
  }
  fontSize_ = size;
  refresh();
}

void TextField::setString(const std::string& text) {
  buffer_->set(text);
  refresh();
}

const std::string& TextField::getString() const { return buffer_->text(); }

int TextField::getStringLength() const { return static_cast<int>(buffer_->length()); }

void TextField::setMaxLengthEnabled(bool enabled) {
  maxLengthEnabled_ = enabled;
  // maxLength_ survives while the limit is off: setMaxLength(10) then hands the buffer 0, meaning
  // no limit, and enabling it later applies the 10 and cuts longer text.
  buffer_->setMaxLength(enabled ? maxLength_ : 0);
  refresh();
}

void TextField::setMaxLength(int length) {
  maxLength_ = length;
  buffer_->setMaxLength(maxLengthEnabled_ ? length : 0);
  refresh();
}

void TextField::setPasswordEnabled(bool enabled) {
  password_ = enabled;
  refresh();
}

void TextField::setTextAreaSize(const Size& size) {
  area_ = size;
  refresh();
}

void TextField::setTextHorizontalAlignment(TextHAlignment align) {
  align_ = align;
  refresh();
}

std::string TextField::shownText() const {
  // One asterisk per code point, not per byte: two Chinese characters show as two asterisks, not
  // six.
  return password_ ? std::string(buffer_->length(), '*') : buffer_->text();
}

std::string TextField::getDisplayText() const { return shownText(); }

void TextField::refresh() {
  const std::string& font = fontName_.empty() ? getDefaultFont() : fontName_;
  const bool empty = buffer_->text().empty();
  if (empty)
    textLabel_->clear();
  else
    textLabel_->show(shownText(), font, fontSize_, textColor_, area_.width, align_);
  if (placeholder_.empty())
    placeholderLabel_->clear();
  else
    placeholderLabel_->show(placeholder_, font, fontSize_, placeholderColor_, area_.width, align_);
  const Size shown = (empty ? placeholderLabel_ : textLabel_)->size();
  // Each axis falls back on its own: an area of 200 by 0 gives width 200 and the height of the
  // label being shown.
  setContentSize(Size(area_.width > 0 ? area_.width : shown.width,
                      area_.height > 0 ? area_.height : shown.height));
}

void TextField::report(EventType type) {
  if (!callback_) return;
  // The callback may drop the last outside reference to this field or replace callback_, so both
  // are held here until it returns.
  RefPtr<TextField> keep(this);
  auto callback = callback_;
  callback(this, type);
}

void TextField::onReleasedInside() { attachWithIME(); }

void TextField::attachWithIME() {
  if (attached_) return;
  // Set before report(), so a handler that calls attachWithIME() again returns at once.
  attached_ = true;
  TextInput::focus(this);
  outsideWatcher_->start(this, [this] { detachWithIME(); });
  report(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
  if (!attached_) return;
  TextInput::release(this);
  detached();
}

void TextField::focusLost() {
  // Ends the session without TextInput::release(), which detachWithIME() calls itself.
  if (attached_) detached();
}

void TextField::detached() {
  // Cleared before the report, so a handler may attach again and begin a new session.
  attached_ = false;
  outsideWatcher_->stop();
  report(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& utf8) {
  // Without a session, or when the buffer takes nothing (it is full, say), there is no refresh and
  // no event.
  if (!attached_ || !buffer_->insert(utf8)) return;
  refresh();
  report(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
  if (!attached_ || !buffer_->deleteBackward()) return;
  refresh();
  report(EventType::DELETE_BACKWARD);
}

void TextField::returnPressed() { detachWithIME(); }

void TextField::onExit() {
  // Leaving the scene ends the session without a DETACH_WITH_IME report, unlike detached().
  if (attached_) {
    TextInput::release(this);
    attached_ = false;
    outsideWatcher_->stop();
  }
  Widget::onExit();
}

void TextField::draw(RenderQueue& queue, const AffineTransform& toWorld, uint8_t opacity) {
  const Size& size = getContentSize();
  // Position and anchor follow the alignment together: centred in a field 200 wide, x is 100 and
  // the anchor 0.5, so the label's middle sits on the field's middle.
  const float x = align_ == TextHAlignment::LEFT     ? 0
                  : align_ == TextHAlignment::CENTER ? size.width / 2
                                                     : size.width;
  const float ax = align_ == TextHAlignment::LEFT ? 0 : align_ == TextHAlignment::CENTER ? 0.5f : 1;
  TextLabelSlot* shown = buffer_->text().empty() ? placeholderLabel_.get() : textLabel_.get();
  shown->draw(queue, toWorld, opacity, Vec2(x, size.height), Vec2(ax, 1));
}

}  // namespace eng::ui

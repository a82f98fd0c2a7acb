/*
 * Keeps typed text as UTF-8 beside a running count of its code points, so the limit can be checked
 * without splitting the text again. Both insert() and set() send input through accepts(). Any edit
 * must change text_ and count_ together, because full() trusts the count.
 */
#include "ui/TextEditBuffer.h"

#include <cstring>

#include "eng/Log.h"
#include "ui/Utf8Text.h"

namespace eng::ui {

void TextEditBuffer::setMaxLength(int n) {
  maxLength_ = n > 0 ? n : 0;
  if (maxLength_ > 0 && count_ > static_cast<size_t>(maxLength_)) {
    // A limit of 3 on five characters keeps points 0 to 2, whole, whatever their byte lengths.
    const auto points = splitCodePoints(text_);
    text_.clear();
    for (size_t i = 0; i < static_cast<size_t>(maxLength_); ++i) text_ += points[i];
    count_ = static_cast<size_t>(maxLength_);
  }
}

bool TextEditBuffer::accepts(const std::string& cp) const {
  if (cp.size() == 1) {
    const char c = cp[0];
    if (c == '\n') return multiLine_;
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  switch (charset_) {
    case Charset::ANY:
      return true;
    case Charset::DIGITS:
      return cp.size() == 1 && cp[0] >= '0' && cp[0] <= '9';
    case Charset::DECIMAL:
      return cp.size() == 1 && ((cp[0] >= '0' && cp[0] <= '9') || cp[0] == '.');
    case Charset::PHONE:
      // strchr would also match the terminating NUL, but the control check above has already
      // refused that byte.
      return cp.size() == 1 &&
             ((cp[0] >= '0' && cp[0] <= '9') || std::strchr("+-*#() ", cp[0]) != nullptr);
  }
  return false;
}

bool TextEditBuffer::insert(const std::string& utf8) {
  size_t dropped = 0;
  const auto points = splitCodePoints(utf8, &dropped);
  if (dropped > 0) log("text input: %zu bytes of malformed UTF-8 dropped", dropped);
  bool changed = false;
  for (const std::string& cp : points) {
    if (full()) break;
    // A refused character uses up none of the limit.
    if (!accepts(cp)) continue;
    text_ += cp;
    ++count_;
    changed = true;
  }
  return changed;
}

bool TextEditBuffer::set(const std::string& utf8) {
  const std::string before = text_;
  text_.clear();
  count_ = 0;
  insert(utf8);
  return text_ != before;
}

bool TextEditBuffer::deleteBackward() {
  if (text_.empty()) return false;
  size_t cut = text_.size() - 1;
  // Back over continuation bytes to the start of the last character.
  while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
  text_.erase(cut);
  --count_;
  return true;
}

}  // namespace eng::ui

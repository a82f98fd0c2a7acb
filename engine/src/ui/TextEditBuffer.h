// The text being typed into an edit box or text field: what characters it takes, its limit in
// characters (code points, so six Chinese characters count six), and the edits a keyboard makes.
#pragma once

#include <cstddef>
#include <string>

namespace eng::ui {

class TextEditBuffer {
 public:
  // Which characters the field takes besides its line rule.
  enum class Charset {
    ANY,
    DIGITS,   // 0-9
    DECIMAL,  // 0-9 and '.'
    PHONE,    // 0-9, '+', '-', '*', '#', '(', ')' and spaces
  };

  // n <= 0: no limit. A shorter limit cuts the current text.
  void setMaxLength(int n);
  int getMaxLength() const { return maxLength_; }
  // Single-line fields drop line breaks.
  void setMultiLine(bool on) { multiLine_ = on; }
  bool isMultiLine() const { return multiLine_; }
  void setCharset(Charset c) { charset_ = c; }
  Charset getCharset() const { return charset_; }

  // Replaces the text with the characters of `utf8` the field takes, up to the limit. Malformed
  // UTF-8 is dropped and logged. True when the text changed.
  bool set(const std::string& utf8);
  // Appends what fits, the same way. True when the text changed.
  bool insert(const std::string& utf8);
  // Removes the last character. False when the text was empty.
  bool deleteBackward();

  const std::string& text() const { return text_; }
  // Length in characters.
  size_t length() const { return count_; }
  bool full() const { return maxLength_ > 0 && count_ >= static_cast<size_t>(maxLength_); }

 private:
  bool accepts(const std::string& codePoint) const;

  std::string text_;
  size_t count_ = 0;
  int maxLength_ = 0;
  bool multiLine_ = false;
  Charset charset_ = Charset::ANY;
};

}  // namespace eng::ui

// Keyboard text goes to the one focused text input (an edit box or text field).
#pragma once

#include <string>

namespace eng {

class TextInputTarget {
 public:
  virtual ~TextInputTarget();
  virtual void insertText(const std::string& utf8) = 0;
  virtual void deleteBackward() = 0;
  virtual void returnPressed() = 0;
  // Called when focus moves elsewhere.
  virtual void focusLost() {}
};

class TextInput {
 public:
  // Focus on t (null: nobody); the previous target is told it lost focus.
  static void focus(TextInputTarget* t);
  static void release(TextInputTarget* t);  // drops focus if t has it
  static TextInputTarget* focused();
  static void insertText(const std::string& utf8);
  static void deleteBackward();
  static void returnPressed();
};

}  // namespace eng

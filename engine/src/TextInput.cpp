/*
 * Sends typed text, backspace and return to the one target that holds the focus, and drops them
 * when none does. A target's destructor gives up any focus it holds, without a focusLost() call.
 */
#include "eng/TextInput.h"

namespace eng {
namespace {
TextInputTarget* g_focused = nullptr;
}

TextInputTarget::~TextInputTarget() { TextInput::release(this); }

void TextInput::focus(TextInputTarget* t) {
  if (g_focused == t) return;
  TextInputTarget* old = g_focused;
  g_focused = t;
  // Called after the switch, so focused() already names the new target.
  if (old) old->focusLost();
}

void TextInput::release(TextInputTarget* t) {
  if (g_focused == t) g_focused = nullptr;
}

TextInputTarget* TextInput::focused() { return g_focused; }

void TextInput::insertText(const std::string& utf8) {
  if (g_focused) g_focused->insertText(utf8);
}

void TextInput::deleteBackward() {
  if (g_focused) g_focused->deleteBackward();
}

void TextInput::returnPressed() {
  if (g_focused) g_focused->returnPressed();
}

}  // namespace eng

// What one frame draws: a flat list of commands in back-to-front order, filled by
// Node::visit and consumed by a backend (the window, or a PNG render).
#pragma once

#include <string>
#include <vector>

#include "eng/Types.h"

namespace eng {

struct DrawCommand {
  enum class Kind {
    Image,     // a rectangle of an image file mapped onto `quad`
    Fill,      // `quad` filled with `color`
    Text,      // one line of TrueType text fitted into `quad`
    PushClip,  // from here on, draw only inside `clip` (world space, nests)
    PopClip,
  };
  Kind kind = Kind::Fill;
  // World-space corners: bottom-left, bottom-right, top-right, top-left (y points up).
  Vec2 quad[4];
  // Tint for images and text, fill colour for Fill; alpha is the displayed opacity.
  Color4B color;
  // Image: resolved file path and the source rectangle in its pixels (y down, from the
  // top-left corner). When `rotated` the rectangle is stored turned 90° clockwise in the
  // file, as texture packers do; source.size is then the size as stored.
  std::string image;
  Rect source;
  bool rotated = false;
  // Text: the line, the resolved font file and the font size in points.
  std::string text;
  std::string font;
  float fontSize = 0;
  Rect clip;
  // The node that issued the command (for debugging only; may be dangling after the frame).
  const void* owner = nullptr;
};

class RenderQueue {
 public:
  void add(DrawCommand c) { commands_.push_back(std::move(c)); }
  // Adds an image command for a rectangle of `size` at the node origin under `toWorld`.
  void addImage(const AffineTransform& toWorld, const Size& size, const std::string& image,
                const Rect& source, bool rotated, const Color4B& color, const void* owner);
  void addFill(const AffineTransform& toWorld, const Rect& local, const Color4B& color,
               const void* owner);
  void addText(const AffineTransform& toWorld, const Rect& local, const std::string& text,
               const std::string& font, float fontSize, const Color4B& color, const void* owner);
  void pushClip(const Rect& worldRect);
  void popClip();
  const std::vector<DrawCommand>& commands() const { return commands_; }
  void clear() { commands_.clear(); }

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace eng

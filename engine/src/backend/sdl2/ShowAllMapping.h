// How the design area shows on a render target of any pixel size: scaled uniformly until the
// whole area fits, centred, with black bars on the two remaining sides. Design points have
// their origin bottom-left with y up; target pixels have theirs top-left with y down.
#pragma once

#include "eng/Types.h"

namespace eng::backend {

class ShowAllMapping {
 public:
  ShowAllMapping(const Size& design, int targetWidth, int targetHeight);

  float scale() const { return scale_; }
  // Top-left pixel of the design area on the target (the width/height of the bars).
  Vec2 offset() const { return offset_; }

  Vec2 toTarget(const Vec2& designPoint) const;
  // The design point under a target point; points in the bars clamp to the nearest edge of
  // the design area.
  Vec2 toDesign(const Vec2& targetPoint) const;
  // The target rectangle (origin top-left, y down) covered by a design rectangle.
  Rect toTargetRect(const Rect& designRect) const;

 private:
  Size design_;
  float scale_ = 0;
  Vec2 offset_;
};

}  // namespace eng::backend

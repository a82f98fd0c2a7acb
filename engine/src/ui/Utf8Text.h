// UTF-8 text cut into code points, for limits counted in characters rather than bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng::ui {

// The well-formed code points of `utf8`, each as its own byte string. Bytes that do not form a
// valid sequence (stray continuation bytes, overlong forms, surrogates, values beyond U+10FFFF,
// cut-off sequences) are left out; `dropped` (when given) receives how many bytes that was.
std::vector<std::string> splitCodePoints(const std::string& utf8, size_t* dropped = nullptr);

// Number of well-formed code points in `utf8`.
size_t countCodePoints(const std::string& utf8);

}  // namespace eng::ui

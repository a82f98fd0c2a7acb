/*
 * Builds property-list XML by appending to one string, without an XML library or any file access.
 * Both public builders start from the same header, which leaves the plist element open, so each
 * has to close it itself. Names and strings from the caller pass through escape on their way in,
 * while numbers are formatted directly. No state is kept between calls.
 */
#include "assetgen/PlistText.h"

#include <cstdio>

namespace assetgen {
namespace {

constexpr const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

std::string braces(int a, int b) {
  std::string out(1, '{');
  return out.append(std::to_string(a)).append(1, ',').append(std::to_string(b)).append(1, '}');
}

// "{{x,y},{w,h}}", the form of a plist rectangle.
std::string rectText(int x, int y, int width, int height) {
  std::string out(1, '{');
  return out.append(braces(x, y)).append(1, ',').append(braces(width, height)).append(1, '}');
}

// Escapes key and value itself, so pass raw text: a value already holding "&amp;" would come out
// as "&amp;amp;".
void keyString(std::string* out, const char* indent, const std::string& key,
               const std::string& value) {
  *out += indent;
  *out += "<key>" + PlistText::escape(key) + "</key><string>" + PlistText::escape(value) +
          "</string>\n";
}

}  // namespace

// One pass over the input bytes, so the ampersands it adds are not escaped again. UTF-8 multibyte
// characters match no case and are copied unchanged.
std::string PlistText::escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string PlistText::atlas(const std::string& textureFileName, int pageWidth, int pageHeight,
                             const std::vector<AtlasFrame>& frames) {
  std::string out = kHeader;
  out += "<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const AtlasFrame& f : frames) {
    const PackedRect& r = f.rect;
    out += "    <key>" + escape(f.name) + "</key>\n    <dict>\n";
    keyString(&out, "      ", "frame", rectText(r.x, r.y, r.width, r.height));
    keyString(&out, "      ", "offset", "{0,0}");
    out += "      <key>rotated</key><false/>\n";
    // Relative to the frame's own picture, not the page: a 30x40 frame at (2,2) has frame
    // {{2,2},{30,40}} but {{0,0},{30,40}} here.
    keyString(&out, "      ", "sourceColorRect", rectText(0, 0, r.width, r.height));
    keyString(&out, "      ", "sourceSize", braces(r.width, r.height));
    out += "    </dict>\n";
  }
  out += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
  out += "    <key>format</key><integer>2</integer>\n";
  keyString(&out, "    ", "textureFileName", textureFileName);
  keyString(&out, "    ", "size", braces(pageWidth, pageHeight));
  out += "  </dict>\n</dict>\n</plist>\n";
  return out;
}

std::string PlistText::dict(const std::vector<std::pair<std::string, double>>& reals,
                            const std::vector<std::pair<std::string, std::string>>& strings) {
  std::string out = kHeader;
  out += "<dict>\n";
  for (const auto& [key, value] : reals) {
    char number[64];
    // Keeps six significant digits: 0.1234567 is written as 0.123457, and 1234567 as 1.23457e+06.
    std::snprintf(number, sizeof number, "%.6g", value);
    out += "  <key>" + escape(key) + "</key><real>" + number + "</real>\n";
  }
  // Strings follow all the reals; a key given twice is written twice, as nothing merges them.
  for (const auto& [key, value] : strings) keyString(&out, "  ", key, value);
  out += "</dict>\n</plist>\n";
  return out;
}

}  // namespace assetgen

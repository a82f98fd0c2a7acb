/*
 * Reads an HTTP request in pieces as it arrives, without state of its own. httpHeadEnd() tells
 * when the head is complete, parseHttpHead() takes exactly that prefix, and parseFormFields()
 * takes the body, whose length the caller learns from the head. Results are copied into strings
 * and do not point into the received bytes. Input that does not read gives nullopt rather than a
 * partial result.
 */
#include "HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace server {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

bool sameLetters(std::string_view a, std::string_view b) {
  // The sizes must match first, since std::equal reads as many characters of b as a has. The casts
  // matter because tolower() is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] != '%') {
      out += text[i];
    } else {
      // An escape needs three characters counting the percent sign, so a text ending in "%4" is
      // refused before reading past its end.
      if (text.size() - i < 3) return std::nullopt;
      const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "%41" gives 4 * 16 + 1 = 65, the letter A. The loop's own step passes the percent sign,
      // and the += 2 below passes the digits.
      out += static_cast<char>(high * 16 + low);
      i += 2;
    }
  }
  return out;
}

}  // namespace

std::size_t httpHeadEnd(std::string_view received) {
  const std::size_t at = received.find(kHeadEnd);
  // 0 cannot be mistaken for a real offset: a blank line that was found ends at 4 or later.
  return at == std::string_view::npos ? 0 : at + kHeadEnd.size();
}

std::optional<HttpHead> parseHttpHead(std::string_view head) {
  if (head.size() < kHeadEnd.size() || head.substr(head.size() - kHeadEnd.size()) != kHeadEnd) {
    return std::nullopt;
  }
  // Drops only the blank line's own ending, so that each line left, the last included, still ends
  // in one the loop can find.
  head.remove_suffix(kLineEnd.size());
  HttpHead parsed;
  bool first = true;
  while (!head.empty()) {
    const std::size_t end = head.find(kLineEnd);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = head.substr(0, end);
    head.remove_prefix(end + kLineEnd.size());
    if (first) {
      first = false;
      const std::size_t a = line.find(' ');
      // For "POST /pay HTTP/1.1" a is 4 and b is 9, so the target is the 4 characters from 5. A
      // further space would land in the version and fail the comparison below.
      const std::size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
      if (b == std::string_view::npos || a == 0 || b == a + 1) return std::nullopt;
      const std::string_view version = line.substr(b + 1);
      if (version != "HTTP/1.1" && version != "HTTP/1.0") return std::nullopt;
      parsed.method = std::string(line.substr(0, a));
      parsed.target = std::string(line.substr(a + 1, b - a - 1));
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (sameLetters(name, "Content-Length")) {
      std::size_t length = 0;
      const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), length);
      // A second Content-Length is refused even if it repeats the same number. The unsigned type
      // rules out a minus sign, and "12abc" fails because reading stops before the end.
      if (parsed.contentLength || value.empty() || error != std::errc() ||
          rest != value.data() + value.size()) {
        return std::nullopt;
      }
      parsed.contentLength = length;
    } else if (sameLetters(name, "Transfer-Encoding")) {
      parsed.chunked = true;
    }
  }
  if (first) return std::nullopt;
  return parsed;
}

std::optional<FormFields> parseFormFields(std::string_view body) {
  FormFields fields;
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    if (pair.empty()) continue;
    // Pairs are split before decoding, so an escaped "%26" or "%3D" stays part of its field. Only
    // the first "=" splits: "k=a=b" has the value "a=b", and a pair without one gets an empty
    // value.
    const std::size_t eq = pair.find('=');
    std::optional<std::string> name = decoded(pair.substr(0, eq));
    std::optional<std::string> value =
        decoded(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    // Repeated names are all kept, in the order they came.
    fields.emplace_back(std::move(*name), std::move(*value));
  }
  return fields;
}

}  // namespace server

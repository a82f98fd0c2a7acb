// The little of HTTP/1.1 the payment endpoint reads: the request line and headers of one
// request (its method, target and Content-Length), and a form-encoded body's fields.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

struct HttpHead {
  std::string method;
  std::string target;
  // Content-Length, when the request has one (a chunked body has none).
  std::optional<std::size_t> contentLength;
  bool chunked = false;
};

// Where the head ends in what has arrived: the offset just past the blank line, or 0 while it
// has not come yet.
std::size_t httpHeadEnd(std::string_view received);
// The head up to and including its blank line; nothing when it is no HTTP/1.x request line
// with headers, or names its length twice or unreadably.
std::optional<HttpHead> parseHttpHead(std::string_view head);

using FormFields = std::vector<std::pair<std::string, std::string>>;
// The fields of an application/x-www-form-urlencoded body, in order ("+" a space, "%XX" a
// byte); nothing when an escape is cut or not hexadecimal.
std::optional<FormFields> parseFormFields(std::string_view body);

}  // namespace server

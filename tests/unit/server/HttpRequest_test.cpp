// The payment endpoint's reading of a request: the head's end, its request line and length,
// and the form fields of a body, with the malformed ones refused.
#include "HttpRequest.h"

#include <gtest/gtest.h>

namespace {

using server::FormFields;

// Each row below is a complete head, blank line included. Refused rows each break one rule of the
// request line or the headers.
TEST(HttpRequestTest, TheHeadEndsAtItsBlankLineAndGivesItsMethodTargetAndLength) {
  // No blank line has arrived yet, and 0 says so. It cannot be mistaken for a real end, since a
  // blank line alone already takes up bytes.
  EXPECT_EQ(server::httpHeadEnd("POST / HTTP/1.1\r\nHost: x\r\n"), 0u);
  // The result is the offset just past the blank line, where the body starts: 15 characters of
  // request line plus two CRLF pairs make 19.
  EXPECT_EQ(server::httpHeadEnd("POST / HTTP/1.1\r\n\r\nbody"), 19u);
  struct Case {
    const char* head;
    bool ok;
    // No value means the head names no length, which differs from a length of 0. Refused rows
    // leave the loop before this is compared.
    std::optional<std::size_t> length;
    bool chunked;
  };
  // A repeated Content-Length is refused even when both values agree, and the 23-digit one because
  // it does not fit a 64-bit size.
  const Case cases[] = {
      {"POST /pay/notify HTTP/1.1\r\nHost: a\r\ncontent-length:  12 \r\n\r\n", true, 12, false},
      {"POST /pay/notify HTTP/1.0\r\n\r\n", true, std::nullopt, false},
      {"POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", true, std::nullopt, true},
      {"POST /p HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\n", false, {}, false},
      {"POST /p HTTP/1.1\r\nContent-Length: -1\r\n\r\n", false, {}, false},
      {"POST /p HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", false, {}, false},
      {"POST /p HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", false, {}, false},
      {"POST /p HTTP/2\r\n\r\n", false, {}, false},
      {"POST /p\r\n\r\n", false, {}, false},
      {"POST  HTTP/1.1\r\n\r\n", false, {}, false},
      {"POST /p HTTP/1.1\r\nno colon\r\n\r\n", false, {}, false},
      {"POST /p HTTP/1.1\r\n\r\n\r\n", false, {}, false},
      {"\r\n\r\n", false, {}, false},
      {"POST /p HTTP/1.1\r\n", false, {}, false},
  };
  for (const Case& c : cases) {
    std::optional<server::HttpHead> head = server::parseHttpHead(c.head);
    ASSERT_EQ(head.has_value(), c.ok) << c.head;
    if (!head) continue;
    EXPECT_EQ(head->method, "POST") << c.head;
    EXPECT_EQ(head->contentLength, c.length) << c.head;
    EXPECT_EQ(head->chunked, c.chunked) << c.head;
  }
  EXPECT_EQ(server::parseHttpHead("GET /a?b=1 HTTP/1.1\r\n\r\n")->target, "/a?b=1");
}

TEST(HttpRequestTest, FormFieldsAreDecodedInOrderAndBadEscapesRefused) {
  // A plus becomes a space while %2B becomes a plus, so an escaped plus must not be turned into a
  // space afterwards. The empty pair between && is dropped, but c= and a bare d both stay with an
  // empty value. Hex digits count in either case.
  EXPECT_EQ(server::parseFormFields("a=1&b=x+y%2Bz&&c=&d&%E5%A5%BD=%e5%a5%bd"),
            (FormFields{{"a", "1"}, {"b", "x y+z"}, {"c", ""}, {"d", ""}, {"好", "好"}}));
  EXPECT_EQ(server::parseFormFields(""), FormFields{});
  // A repeated name keeps both values in order, so the fields are a list of pairs and not a map.
  EXPECT_EQ(server::parseFormFields("a=1&a=2"), (FormFields{{"a", "1"}, {"a", "2"}}));
  // One bad escape refuses the whole body, whether in a name, in a value or after a good field.
  for (const char* bad : {"a=%", "a=%4", "a=%zz", "%g1=1", "a=1&b=%2"}) {
    EXPECT_FALSE(server::parseFormFields(bad)) << bad;
  }
}

}  // namespace

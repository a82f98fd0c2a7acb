// The platform payment order waiting to be confirmed, as the server handed it out.
#pragma once

#include <string>

struct SDKinfo {
  std::string callbackInfo;
  std::string amount;
  std::string cpOrderId;
  std::string sign;
};

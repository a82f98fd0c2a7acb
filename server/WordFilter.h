// The forbidden words of filter.txt that no nickname may contain, as the client checks them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace server {

class WordFilter {
 public:
  // Reads the file; a missing file leaves no forbidden words (every name passes), as on the
  // client, and says so in the log.
  void load(const std::string& path);
  // Words separated by commas; empty entries are ignored. Line ends around a word are not
  // part of it.
  void parse(std::string_view text);

  // Whether name contains any forbidden word anywhere inside it, byte for byte.
  bool containsForbidden(std::string_view name) const;
  std::size_t size() const { return words_.size(); }

 private:
  std::vector<std::string> words_;
};

}  // namespace server

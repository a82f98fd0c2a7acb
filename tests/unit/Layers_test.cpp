// Dependencies point down only: the include lines of each layer name nothing of the layers it
// must not know, and inside the game the folders stand on floors: a folder includes nothing
// of a floor above its own, and no folders, nor files, include one another round a circle (a
// file is its .h and its .cpp). An include is
// attributed to the layer whose folder holds the file it names (next to the including file
// first for a quoted include, then each layer's include roots), so a server header included
// as "Log.h" from server/ is the server's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  const char* name;
  std::vector<const char*> roots;  // where its headers are found, relative to the tree
};

const std::vector<Layer> kLayers = {
    {"engine", {"engine/include", "engine/src"}},
    {"wire", {"wire/include"}},
    {"rules", {"rules/include"}},
    {"battlewire", {"battlewire/include"}},
    {"game", {"game"}},
    {"server", {"server"}},
    {"host", {"host"}},
};

struct Rule {
  const char* layer;
  std::vector<const char*> forbidden;
};

const std::vector<Rule> kRules = {
    {"engine", {"game", "wire", "rules", "battlewire", "server", "host"}},
    {"wire", {"engine", "rules", "battlewire", "game", "server", "host"}},
    {"rules", {"engine", "wire", "battlewire", "game", "server", "host"}},
    {"battlewire", {"engine", "game", "server", "host"}},
    {"server", {"engine", "game", "host"}},
    // The battle model runs without a scene.
    {"game/model", {"engine"}},
};

// The game's folders from the ground floor up; a folder may include its own floor and those
// below. Every folder of game/ stands on one.
const std::vector<std::vector<std::string>> kGameFloors = {
    {"model"},            // the battle model: rules and wire only
    {"app"},              // the global state, records and tables
    {"net", "platform"},  // the connection, the platform SDK
    {"ui"},               // what every screen uses: waiting layer, pop-ups, slots
    {"start", "menus", "battle", "collection", "social", "shop", "tutorial"},  // the screens
    {"wiring"},  // AppDelegate, which wires them all together
};

// Folders of a checked layer that are not the layer itself: the server's probe is test
// support on its way out of server/.
const std::vector<const char*> kIgnored = {"server/probe"};

bool isInside(const fs::path& file, const fs::path& folder) {
  const fs::path relative = file.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// The file of ours an include names, or "" when it names none.
fs::path fileOf(const fs::path& tree, const fs::path& including, const std::string& name,
                bool quoted) {
  std::vector<fs::path> candidates;
  if (quoted) candidates.push_back(including.parent_path() / name);
  for (const Layer& layer : kLayers) {
    for (const char* root : layer.roots) candidates.push_back(tree / root / name);
  }
  for (const fs::path& candidate : candidates) {
    if (fs::is_regular_file(candidate)) return candidate.lexically_normal();
  }
  return {};
}

// The layer holding a file, or "" when it is none of ours.
std::string layerOfFile(const fs::path& tree, const fs::path& file) {
  for (const Layer& layer : kLayers) {
    if (!file.empty() && isInside(file, tree / layer.name)) return layer.name;
  }
  return "";
}

// One include line of ours: who includes what, where.
struct Include {
  fs::path from;  // the including file, relative to the tree
  int line = 0;
  std::string name;  // as written
  fs::path to;       // the file it names, relative to the tree ("" when none of ours)
  std::string where() const {
    return from.string() + ":" + std::to_string(line) + ": includes " + name;
  }
};

// Every include line of the .h and .cpp files under tree/folder but the ignored folders,
// in file and line order.
std::vector<Include> includesUnder(const fs::path& tree, const std::string& folder) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> found;
  const fs::path top = tree / folder;
  if (!fs::is_directory(top)) return found;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
      continue;
    }
    const bool ignored = std::any_of(kIgnored.begin(), kIgnored.end(), [&](const char* skipped) {
      return isInside(path.lexically_normal(), tree / skipped);
    });
    if (!ignored) files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    std::ifstream in(path);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      std::smatch match;
      if (!std::regex_search(text, match, include)) continue;
      const fs::path to = fileOf(tree, path, match[2], match[1] == "\"");
      found.push_back({path.lexically_relative(tree), number, match[2],
                       to.empty() ? fs::path{} : to.lexically_relative(tree)});
    }
  }
  return found;
}

// Every include under tree/layer that names a forbidden layer, as "FILE:LINE: includes NAME
// (LAYER)" with FILE relative to the tree.
std::vector<std::string> violations(const fs::path& tree, const Rule& rule) {
  std::vector<std::string> found;
  for (const Include& include : includesUnder(tree, rule.layer)) {
    if (include.to.empty()) continue;
    const std::string layer = layerOfFile(tree, tree / include.to);
    for (const char* forbidden : rule.forbidden) {
      if (layer == forbidden) found.push_back(include.where() + " (" + layer + ")");
    }
  }
  return found;
}

// The folder of game/ that holds a file of the tree, or "" for none.
std::string gameFolderOf(const fs::path& file) {
  auto part = file.begin();
  if (part == file.end() || *part != "game") return "";
  if (++part == file.end()) return "";
  const fs::path folder = *part;
  return ++part == file.end() ? "" : folder.string();  // a file at game/'s top is in none
}

int floorOf(const std::string& folder) {
  for (std::size_t floor = 0; floor < kGameFloors.size(); ++floor) {
    for (const std::string& f : kGameFloors[floor]) {
      if (f == folder) return static_cast<int>(floor);
    }
  }
  return -1;
}

// The game's folders: an include of a folder on a higher floor, a folder on no floor, and
// includes that tie folders into a circle (each named once, with the lines that close it).
std::vector<std::string> gameFolderViolations(const fs::path& tree) {
  std::vector<std::string> found;
  // folder -> included folder -> the first include line that ties them
  std::map<std::string, std::map<std::string, std::string>> arrows;
  std::set<std::string> unplaced;
  for (const Include& include : includesUnder(tree, "game")) {
    const std::string from = gameFolderOf(include.from);
    const std::string to = gameFolderOf(include.to);
    if (from.empty() || to.empty() || from == to) continue;
    for (const std::string& folder : {from, to}) {
      if (floorOf(folder) < 0 && unplaced.insert(folder).second) {
        found.push_back("game/" + folder + ": a folder on no floor of the game");
      }
    }
    if (floorOf(from) >= 0 && floorOf(to) > floorOf(from)) {
      found.push_back(include.where() + " (game/" + to + ", above game/" + from + ")");
    }
    arrows[from].emplace(to, include.where());
  }
  // Circles: a folder that reaches itself again, found from its smallest member so that each
  // circle is told once.
  std::set<std::vector<std::string>> circles;
  for (const auto& entry : arrows) {
    const std::string& start = entry.first;
    std::vector<std::string> path{start};
    std::set<std::string> onPath{start};
    std::function<void(const std::string&)> walk = [&](const std::string& folder) {
      for (const auto& [next, line] : arrows[folder]) {
        if (next == start) {
          circles.insert(path);
        } else if (next > start && !onPath.count(next)) {
          path.push_back(next);
          onPath.insert(next);
          walk(next);
          onPath.erase(next);
          path.pop_back();
        }
      }
    };
    walk(start);
  }
  for (const std::vector<std::string>& circle : circles) {
    std::string text = "circle of game/";
    for (std::size_t i = 0; i < circle.size(); ++i) {
      const std::string& next = circle[(i + 1) % circle.size()];
      text += (i ? " -> game/" : "") + circle[i];
      text += " [" + arrows[circle[i]][next] + "]";
    }
    found.push_back(text + " -> game/" + circle.front());
  }
  return found;
}

using Circle = std::vector<std::string>;  // files, sorted, without the extension

// Files of the game that include one another round a circle, each circle with one include
// line of each of its files that ties it to another of them.
std::vector<std::string> fileCircleViolations(const fs::path& tree) {
  auto fileOfPath = [](const fs::path& path) {
    return (path.parent_path() / path.stem()).string();
  };
  std::map<std::string, std::map<std::string, std::string>> arrows;  // file -> file -> line
  for (const Include& include : includesUnder(tree, "game")) {
    if (include.to.empty() || gameFolderOf(include.to).empty()) continue;
    const std::string from = fileOfPath(include.from);
    const std::string to = fileOfPath(include.to);
    if (from != to) arrows[from].emplace(to, include.where());
  }
  // Tarjan's strongly connected components.
  std::map<std::string, int> index;
  std::map<std::string, int> low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<Circle> circles;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& file) {
    index[file] = low[file] = next++;
    stack.push_back(file);
    onStack.insert(file);
    for (const auto& arrow : arrows[file]) {
      const std::string& to = arrow.first;
      if (!index.count(to)) {
        visit(to);
        low[file] = std::min(low[file], low[to]);
      } else if (onStack.count(to)) {
        low[file] = std::min(low[file], index[to]);
      }
    }
    if (low[file] != index[file]) return;
    Circle circle;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      circle.push_back(member);
    } while (member != file);
    if (circle.size() < 2) return;
    std::sort(circle.begin(), circle.end());
    circles.push_back(circle);
  };
  std::vector<std::string> files;
  for (const auto& entry : arrows) files.push_back(entry.first);
  for (const std::string& file : files) {
    if (!index.count(file)) visit(file);
  }
  std::sort(circles.begin(), circles.end());
  std::vector<std::string> found;
  for (const Circle& circle : circles) {
    std::string text = "circle of files";
    for (const std::string& file : circle) {
      for (const auto& [to, line] : arrows[file]) {
        if (!std::binary_search(circle.begin(), circle.end(), to)) continue;
        text += " [" + line + "]";
        break;
      }
    }
    found.push_back(text);
  }
  return found;
}

std::vector<std::string> allViolations(const fs::path& tree) {
  std::vector<std::string> found;
  for (const Rule& rule : kRules) {
    for (std::string& v : violations(tree, rule)) found.push_back(std::move(v));
  }
  for (std::string& v : gameFolderViolations(tree)) found.push_back(std::move(v));
  for (std::string& v : fileCircleViolations(tree)) found.push_back(std::move(v));
  return found;
}

// A small tree with one layer breaking the rules in each way the check must see.
class LayerCheck : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "korvel-layers-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    tree_ = pattern;
  }
  void TearDown() override { fs::remove_all(tree_); }

  void write(const std::string& path, const std::string& text) {
    fs::create_directories((tree_ / path).parent_path());
    std::ofstream(tree_ / path) << text;
  }

  fs::path tree_;
};

TEST_F(LayerCheck, NamesTheFileAndLineOfEveryForbiddenInclude) {
  write("engine/include/eng/Node.h", "#pragma once\n");
  write("wire/include/wire/Reader.h", "#pragma once\n");
  write("rules/include/rules/Board.h", "#pragma once\n");
  write("game/app/GameGlobal.h", "#pragma once\n");
  write("server/Log.h", "#pragma once\n");
  write("server/probe/WireClient.h", "#pragma once\n");
  write("engine/src/Node.cpp",
        "#include \"eng/Node.h\"\n"
        "#include <vector>\n"
        "  #  include \"app/GameGlobal.h\"\n"
        "// #include \"rules/Board.h\"\n");
  write("rules/src/Board.cpp",
        "#include \"rules/Board.h\"\n"
        "#include <eng/Node.h>\n"
        "#include \"wire/Reader.h\"\n");
  write("server/Session.cpp",
        "#include \"Log.h\"\n"
        "#include \"rules/Board.h\"\n"
        "#include \"wire/Reader.h\"\n"
        "#include \"eng/Node.h\"\n");
  write("server/probe/WireClient.cpp", "#include \"eng/Node.h\"\n");
  write("wire/src/Reader.cpp", "#include \"wire/Reader.h\"\n#include \"../../server/Log.h\"\n");

  EXPECT_EQ(allViolations(tree_), (std::vector<std::string>{
                                      "engine/src/Node.cpp:3: includes app/GameGlobal.h (game)",
                                      "wire/src/Reader.cpp:2: includes ../../server/Log.h (server)",
                                      "rules/src/Board.cpp:2: includes eng/Node.h (engine)",
                                      "rules/src/Board.cpp:3: includes wire/Reader.h (wire)",
                                      "server/Session.cpp:4: includes eng/Node.h (engine)",
                                  }));
}

TEST_F(LayerCheck, NamesTheGameFoldersThatReachUpOrIncludeOneAnotherRoundACircle) {
  write("engine/include/eng/Node.h", "#pragma once\n");
  write("game/model/BattleSession.h", "#pragma once\n#include \"eng/Node.h\"\n");
  write("game/app/GameGlobal.h", "#pragma once\n#include \"model/BattleSession.h\"\n");
  write("game/app/GameGlobal.cpp",
        "#include \"app/GameGlobal.h\"\n"
        "#include \"battle/ItemSlate.h\"\n");
  write("game/battle/ItemSlate.h", "#pragma once\n#include \"app/GameGlobal.h\"\n");
  write("game/menus/MenuKit.h", "#pragma once\n#include \"social/SocialKit.h\"\n");
  write("game/social/SocialKit.h", "#pragma once\n#include \"shop/ShopKit.h\"\n");
  write("game/shop/ShopKit.h", "#pragma once\n#include \"menus/MenuKit.h\"\n");
  write("game/extra/Thing.h", "#pragma once\n#include \"app/GameGlobal.h\"\n");
  write("game/net/Handlers.cpp", "#include \"net/Handlers.h\"\n#include \"app/GameGlobal.h\"\n");
  write("game/net/Handlers.h", "#pragma once\n");

  EXPECT_EQ(
      allViolations(tree_),
      (std::vector<std::string>{
          "game/model/BattleSession.h:2: includes eng/Node.h (engine)",
          "game/app/GameGlobal.cpp:2: includes battle/ItemSlate.h (game/battle, above game/app)",
          "game/extra: a folder on no floor of the game",
          "circle of game/app [game/app/GameGlobal.cpp:2: includes battle/ItemSlate.h] -> "
          "game/battle [game/battle/ItemSlate.h:2: includes app/GameGlobal.h] -> game/app",
          "circle of game/menus [game/menus/MenuKit.h:2: includes social/SocialKit.h] -> "
          "game/social [game/social/SocialKit.h:2: includes shop/ShopKit.h] -> "
          "game/shop [game/shop/ShopKit.h:2: includes menus/MenuKit.h] -> game/menus",
          // The files of the folders' circles.
          "circle of files [game/app/GameGlobal.cpp:2: includes battle/ItemSlate.h] "
          "[game/battle/ItemSlate.h:2: includes app/GameGlobal.h]",
          "circle of files [game/menus/MenuKit.h:2: includes social/SocialKit.h] "
          "[game/shop/ShopKit.h:2: includes menus/MenuKit.h] "
          "[game/social/SocialKit.h:2: includes shop/ShopKit.h]",
      }));
}

TEST_F(LayerCheck, NamesTheFilesThatIncludeOneAnotherRoundACircle) {
  write("game/social/LayerFriend.h", "#pragma once\n#include \"social/ItemFriend.h\"\n");
  write("game/social/LayerFriend.cpp", "#include \"social/LayerFriend.h\"\n");
  write("game/social/ItemFriend.h", "#pragma once\n");
  write("game/social/ItemFriend.cpp",
        "#include \"social/ItemFriend.h\"\n"
        "#include \"social/LayerFriend.h\"\n");
  write("game/social/ItemMail.cpp", "#include \"social/ItemEmail.h\"\n");
  write("game/social/ItemEmail.h", "#pragma once\n");

  EXPECT_EQ(allViolations(tree_),
            (std::vector<std::string>{
                "circle of files [game/social/ItemFriend.cpp:2: includes social/LayerFriend.h] "
                "[game/social/LayerFriend.h:2: includes social/ItemFriend.h]",
            }));
}

TEST(Layers, TheSourceTreeKeepsEveryLayerToWhatItMayInclude) {
  EXPECT_EQ(allViolations(KORVEL_SOURCE_DIR), std::vector<std::string>{});
}

}  // namespace

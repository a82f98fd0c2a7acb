// Dependencies point down only: the include lines of each layer name nothing of the layers it
// must not know. An include is attributed to the layer whose folder holds the file it names
// (next to the including file first for a quoted include, then each layer's include roots),
// so a server header included as "Log.h" from server/ is the server's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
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
    {"game", {"game"}},
    {"server", {"server"}},
    {"host", {"host"}},
};

struct Rule {
  const char* layer;
  std::vector<const char*> forbidden;
};

const std::vector<Rule> kRules = {
    {"engine", {"game", "wire", "rules", "server", "host"}},
    {"wire", {"engine", "rules", "game", "server", "host"}},
    {"rules", {"engine", "wire", "game", "server", "host"}},
    {"server", {"engine", "game", "host"}},
};

// Folders of a checked layer that are not the layer itself: the server's probe is test
// support on its way out of server/.
const std::vector<const char*> kIgnored = {"server/probe"};

bool isInside(const fs::path& file, const fs::path& folder) {
  const fs::path relative = file.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// The layer holding the file an include names, or "" when it names none of ours.
std::string layerOf(const fs::path& tree, const fs::path& including, const std::string& name,
                    bool quoted) {
  std::vector<fs::path> candidates;
  if (quoted) candidates.push_back(including.parent_path() / name);
  for (const Layer& layer : kLayers) {
    for (const char* root : layer.roots) candidates.push_back(tree / root / name);
  }
  for (const fs::path& candidate : candidates) {
    if (!fs::is_regular_file(candidate)) continue;
    const fs::path file = candidate.lexically_normal();
    for (const Layer& layer : kLayers) {
      if (isInside(file, tree / layer.name)) return layer.name;
    }
    return "";
  }
  return "";
}

// Every include of a .h or .cpp under tree/layer that names a forbidden layer, as
// "FILE:LINE: includes NAME (LAYER)" with FILE relative to the tree.
std::vector<std::string> violations(const fs::path& tree, const Rule& rule) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::string> found;
  const fs::path top = tree / rule.layer;
  if (!fs::is_directory(top)) return found;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
      continue;
    }
    const bool ignored = std::any_of(kIgnored.begin(), kIgnored.end(), [&](const char* folder) {
      return isInside(path.lexically_normal(), tree / folder);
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
      const std::string name = match[2];
      const std::string layer = layerOf(tree, path, name, match[1] == "\"");
      for (const char* forbidden : rule.forbidden) {
        if (layer != forbidden) continue;
        found.push_back(path.lexically_relative(tree).string() + ":" + std::to_string(number) +
                        ": includes " + name + " (" + layer + ")");
      }
    }
  }
  return found;
}

std::vector<std::string> allViolations(const fs::path& tree) {
  std::vector<std::string> found;
  for (const Rule& rule : kRules) {
    for (std::string& v : violations(tree, rule)) found.push_back(std::move(v));
  }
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

TEST(Layers, TheSourceTreeKeepsEveryLayerToWhatItMayInclude) {
  EXPECT_EQ(allViolations(KORVEL_SOURCE_DIR), std::vector<std::string>{});
}

}  // namespace

// korvel_assetgen: writes the placeholder assets the art manifest describes.
//   korvel_assetgen --manifest res/art.manifest --out build/assets --font FONT
//                   [--source DIR] [--stamp FILE]
#include <iostream>
#include <string>

#include "assetgen/AssetGenerator.h"

namespace {

// Returns the exit status 2, so main can print the help and leave in one statement.
int usage() {
  std::cerr << "usage: korvel_assetgen --manifest FILE --out DIR --font FONT [--source DIR] "
               "[--stamp FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  assetgen::GeneratorOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Each flag needs a value, so a last argument standing alone is refused before its name is
    // looked at.
    if (i + 1 >= argc) return usage();
    // The value is taken as it stands, even with leading dashes: "--out --font x" sets outDir to
    // "--font", then stops at x.
    const std::string value = argv[++i];
    if (flag == "--manifest") {
      options.manifestPath = value;
    } else if (flag == "--out") {
      options.outDir = value;
    } else if (flag == "--font") {
      options.fontPath = value;
    } else if (flag == "--source") {
      options.sourceDir = value;
    } else if (flag == "--stamp") {
      options.stampPath = value;
    } else {
      return usage();
    }
  }
  // An empty value counts as missing; sourceDir and stampPath may stay empty.
  if (options.manifestPath.empty() || options.outDir.empty() || options.fontPath.empty())
    return usage();
  return assetgen::AssetGenerator(options, std::cerr).run();
}

/*
 * Builds the output tree in one pass over the manifest. run() loads it, opens the painter, has
 * atlasFrames() join the manifest's frames with pictures derived from the card tables, and turns
 * atlases, images and armatures into jobs for the paint pool. The jobs report through their own
 * log, while report() and check() touch the shared messages_ and problems_ on run()'s thread.
 * Fonts, particles, sounds and copies follow there; then PNGs are finished, stale files removed
 * and the stamp written, in that order. Once manifest and painter are open, the fatal flag alone
 * decides the exit code, not the problem count.
 */
#include "assetgen/AssetGenerator.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "assetgen/ArmatureJson.h"
#include "assetgen/BitmapFontBuilder.h"
#include "assetgen/Canvas.h"
#include "assetgen/CardTable.h"
#include "assetgen/ParticleValues.h"
#include "assetgen/Pen.h"
#include "assetgen/PlistText.h"
#include "assetgen/ShelfPacker.h"
#include "assetgen/SlatePainter.h"
#include "assetgen/Surface.h"
#include "assetgen/WavTone.h"

namespace assetgen {
namespace fs = std::filesystem;

namespace {

// Nothing when the file cannot be opened; an empty file gives an empty string, so callers can tell
// the two apart.
std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The picture of a slate: its footprint at `block` points a block, in its element's colour.
Placeholder slatePicture(const CardTableEntry& table, const CardPictures& row, SlateLook face) {
  Placeholder p;
  p.name = row.picture;
  p.width = row.columns * table.block;
  p.height = row.rows * table.block;
  p.colour = table.colour;
  p.line = row.line;
  p.role = Role::kSlate;
  face.columns = row.columns;
  face.rows = row.rows;
  // Elements 1 to 5 use colours 0 to 4, and any other value uses colour 5: element 3 picks index
  // 2, elements 0 and 9 both pick index 5. table.elements therefore needs six entries.
  const int element = face.element >= 1 && face.element <= 5 ? face.element - 1 : 5;
  face.fill = table.elements[static_cast<size_t>(element)];
  p.slate = std::move(face);
  return p;
}

// The deck book's description of a slate: a panel with its name, its kind and element, and
// its power, one a line.
Placeholder bookPicture(const CardTableEntry& table, const CardPictures& row, const SlateLook& face,
                        int height) {
  Placeholder p;
  p.name = row.book;
  p.width = table.bookWidth;
  p.height = height;
  p.colour = table.bookColour;
  p.line = row.line;
  p.role = Role::kPanel;
  std::string kind = SlatePainter::kindWord(face.kind);
  const std::string element = SlatePainter::elementWord(face.element);
  // The separator goes in only when both words are there, so a slate with just one of them has no
  // dangling dot.
  if (!element.empty()) kind += (kind.empty() ? "" : " · ") + element;
  const std::string lines[] = {face.name, kind, "能量 " + std::to_string(face.power)};
  // A height of 144 gives a pad of 12 and rows of 40; the text boxes are 32 high and start at 12,
  // 52 and 92, leaving a gap of 8 between lines.
  const int pad = std::max(4, height / 12), rowHeight = (height - 2 * pad) / 3;
  for (int i = 0; i < 3; ++i) {
    // An empty line keeps its row, since the box position comes from `i`; the lines below it do
    // not move up.
    if (lines[i].empty()) continue;
    Part text;
    text.kind = Part::Kind::kText;
    text.box = Box{pad, pad + i * rowHeight, p.width - 2 * pad, rowHeight * 4 / 5};
    text.text = lines[i];
    p.parts.push_back(std::move(text));
  }
  return p;
}

// Keeps the IMG library initialised for the generator's lifetime.
class ImageLibrary {
 public:
  ImageLibrary() { IMG_Init(IMG_INIT_PNG); }
  ~ImageLibrary() { IMG_Quit(); }
};

}  // namespace

// `messages` is held by reference and has to outlive the generator.
AssetGenerator::AssetGenerator(GeneratorOptions options, std::ostream& messages)
    : options_(std::move(options)), messages_(messages) {
  if (options_.sourceDir.empty()) {
    options_.sourceDir = fs::path(options_.manifestPath).parent_path().string();
    // A manifest given as a bare file name has no parent folder. Left empty, the later sourceDir +
    // "/" + name would point at the file system root.
    if (options_.sourceDir.empty()) options_.sourceDir = ".";
  }
  if (options_.stampPath.empty()) options_.stampPath = options_.outDir + "/.assetgen-stamp";
}

// Counts a problem tied to a line of an input file. It does not stop the run or change the exit
// code.
void AssetGenerator::report(const std::string& where, int line, const std::string& message) {
  ++problems_;
  messages_ << where << ":" << line << ": " << message << "\n";
}

// Hands `ok` back so that calls can be chained with && or folded into the fatal flag. `error` is a
// reference because callers fill the same string in the other argument of the call: it is read
// here, after that has happened, whatever the order of evaluation.
bool AssetGenerator::check(bool ok, const std::string& error) {
  if (!ok) {
    ++problems_;
    messages_ << "assetgen: " << error << "\n";
  }
  return ok;
}

std::vector<AtlasFrames> AssetGenerator::atlasFrames(const Manifest& manifest,
                                                     const std::string& sourceDir,
                                                     std::ostream& messages, int* problems) {
  std::vector<AtlasFrames> atlases;
  std::map<std::string, size_t> atlasIndex;
  for (const AtlasEntry& a : manifest.atlases()) {
    // The index is taken before the push, so it equals the place the atlas is about to get.
    // Indices stay valid while the vector grows, where pointers would not.
    atlasIndex[a.path] = atlases.size();
    AtlasFrames w{a.path, {}};
    for (const FrameEntry& f : a.frames) w.frames.push_back(f.look);
    atlases.push_back(std::move(w));
  }

  // Shared by all the tables: a picture named in two of them is added once, with the look of the
  // first row that names it.
  std::set<std::string> taken;
  for (const CardTableEntry& table : manifest.cardTables()) {
    const std::string source = sourceDir + "/" + table.table;
    const std::optional<std::string> csv = readWhole(source);
    // A table that is not there yet is mentioned but not counted as a problem, and the other
    // tables are still read.
    if (!csv) {
      messages << "assetgen: no card table at '" << source << "' yet; no slate pictures\n";
      continue;
    }
    auto report = [&](int line, const std::string& message) {
      ++*problems;
      messages << table.table << ":" << line << ": " << message << "\n";
    };
    std::vector<Diagnostic> skipped;
    const std::vector<CardPictures> rows = CardTable::read(*csv, &skipped);
    for (const Diagnostic& d : skipped) report(d.line, d.message + " (row skipped)");

    // Puts a picture into an atlas of the manifest, or drops it. The name is entered in `taken`
    // last, so a picture refused for its atlas does not block a later row that gives the same name
    // with an atlas that exists.
    auto add = [&](const std::string& atlas, Placeholder picture) {
      auto at = atlasIndex.find(atlas);
      if (at == atlasIndex.end())
        return report(picture.line, "atlas '" + atlas + "' is not in the manifest");
      if (manifest.hasFrame(picture.name))
        return report(picture.line, "'" + picture.name +
                                        "' is already a frame of the manifest; that one is kept");
      if (!taken.insert(picture.name).second) return;  // several slates share one picture
      atlases[at->second].frames.push_back(std::move(picture));
    };
    for (const CardPictures& row : rows) {
      int category = CardTable::category(row.columns, row.rows);
      int cellColumns = row.columns, cellRows = row.rows;
      // The fallback changes the atlas the pictures go to, not their size: cellRows keeps the
      // row's own footprint. It is a message only and adds nothing to `problems`.
      if (category == 0) {
        messages << table.table << ":" << row.line << ": footprint " << row.columns << " x "
                 << row.rows << " has no deck-book category; its pictures go with category 11\n";
        category = 11;
      } else {
        CardTable::cellFootprint(category, &cellColumns, &cellRows);
      }
      const std::string n = std::to_string(category);
      SlateLook look;
      look.name = row.name;
      look.element = row.element;
      look.kind = row.kind;
      look.power = row.power;
      // The category number is appended to the atlas prefix of the table, so the manifest has to
      // list one atlas for each category in use.
      add(table.pictureAtlas + n, slatePicture(table, row, look));
      // The panel is half a block taller than its cell: with blocks of 40 and a cell of 3 rows it
      // is 3 * 40 + 20 = 140 high. A row without a book name gets no panel.
      if (!row.book.empty())
        add(table.bookAtlas + n,
            bookPicture(table, row, look, cellRows * table.block + table.block / 2));
    }
  }
  return atlases;
}

// Packs, paints, cuts out the single files and only then releases the page, because release()
// gives up the pixels that crop() reads. The result covers the page and its plist.
bool AssetGenerator::writeAtlas(PlaceholderPainter& painter, PaintPool::Log& log,
                                const std::string& path, const std::vector<Placeholder>& frames,
                                const std::set<std::string>& alsoFiles) {
  std::vector<PackedRect> sizes;
  for (const Placeholder& f : frames) sizes.push_back(PackedRect{0, 0, f.width, f.height});
  // Needed just for the message below; 64 bits because the sum over many large frames can pass the
  // range of int.
  long long area = 0;
  for (const PackedRect& s : sizes) area += static_cast<long long>(s.width) * s.height;
  const std::optional<Packing> packing = ShelfPacker(kAtlasPadding, kMaxAtlasSide).pack(sizes);
  if (!packing) {
    return log.check(false, "atlas '" + path + "' does not fit one " +
                                std::to_string(kMaxAtlasSide) + "x" +
                                std::to_string(kMaxAtlasSide) + " page (" +
                                std::to_string(frames.size()) + " frames, " + std::to_string(area) +
                                " pixels); move frames to another atlas or make them smaller");
  }
  std::unique_ptr<Canvas> page = Canvas::create(packing->pageWidth, packing->pageHeight);
  if (!log.check(page != nullptr, "cannot allocate the page of '" + path + "'")) return false;
  std::vector<AtlasFrame> placed;
  // rects[i] belongs to frames[i]: the packing keeps the order in which the sizes were handed in.
  for (size_t i = 0; i < frames.size(); ++i) {
    const PackedRect& r = packing->rects[i];
    painter.paint(page.get(), r.x, r.y, frames[i]);
    placed.push_back(AtlasFrame{frames[i].name, r});
  }
  std::string error;
  for (const AtlasFrame& f : placed) {
    if (!alsoFiles.count(f.name)) continue;
    // The same pixels as in the page, written as a picture of their own.
    std::unique_ptr<Canvas> file =
        page->crop(SDL_Rect{f.rect.x, f.rect.y, f.rect.width, f.rect.height});
    // A single file that fails is logged, but the atlas goes on and its result is not affected.
    if (log.check(file != nullptr, "cannot allocate '" + f.name + "'"))
      log.check(out_->savePng(f.name, file->release(), &error), error);
  }
  Surface picture = page->release();
  // worstMiss() has its value only after release(), which is where colours are merged.
  if (page->worstMiss() > kVisibleMiss)
    log.note("assetgen: atlas '" + path + "' needs more than 255 colours; some are drawn " +
             std::to_string(page->worstMiss()) + " steps off");
  const std::string plist =
      PlistText::atlas(baseName(path) + ".png", packing->pageWidth, packing->pageHeight, placed);
  // The plist is left out when the page cannot be saved, so this call does not write one that
  // describes a failed picture.
  return log.check(out_->savePng(path + ".png", std::move(picture), &error), error) &&
         log.check(out_->writeBytes(path + ".plist", plist, &error), error);
}

bool AssetGenerator::writeImage(PlaceholderPainter& painter, PaintPool::Log& log,
                                const Placeholder& image) {
  std::unique_ptr<Canvas> canvas = Canvas::create(image.width, image.height);
  if (!log.check(canvas != nullptr, "cannot allocate '" + image.name + "'")) return false;
  painter.paint(canvas.get(), 0, 0, image);
  std::string error;
  return log.check(out_->savePng(image.name, canvas->release(), &error), error);
}

void AssetGenerator::writeBitmapFont(const BitmapFontEntry& entry) {
  // Cuts the four characters of the extension. The page name goes into the .fnt without a folder,
  // and the folder is put back when the page is saved next to it.
  const std::string pageFile = baseName(entry.path.substr(0, entry.path.size() - 4)) + ".png";
  BitmapFont font;
  std::string error;
  const bool built = BitmapFontBuilder(painter_.get()).build(entry, pageFile, &font, &error);
  // build() can succeed and still fill `error` with the characters the font lacks, so the text is
  // reported before the result is looked at.
  if (!error.empty()) report(options_.manifestPath, entry.line, error);
  if (!built) return;
  check(out_->savePng(directoryPart(entry.path) + pageFile, std::move(font.page), &error), error) &&
      check(out_->writeBytes(entry.path, font.fntText, &error), error);
}

bool AssetGenerator::writeArmature(PlaceholderPainter& painter, PaintPool::Log& log,
                                   const ArmatureEntry& entry) {
  std::vector<Placeholder> frames;
  const std::vector<std::string> names = ArmatureJson::frameNames(entry);
  for (size_t i = 0; i < names.size(); ++i) {
    // Spreads the frames evenly up to 0.35 lighter, so they can be told apart: three frames get 0,
    // 0.175 and 0.35. A single frame takes 0, which also avoids dividing by zero.
    const double step = names.size() > 1 ? 0.35 * static_cast<double>(i) / (names.size() - 1) : 0;
    Placeholder frame;
    frame.name = names[i];
    frame.width = entry.width;
    frame.height = entry.height;
    frame.colour = lighter(entry.colour, step);
    frame.line = entry.line;
    frame.role = Role::kOutline;
    frames.push_back(std::move(frame));
  }
  // The description is written after its atlas, and not at all when the atlas fails.
  if (!writeAtlas(painter, log, entry.path + "0", frames)) return false;
  std::string error;
  return log.check(out_->writeBytes(entry.path + ".ExportJson", ArmatureJson::text(entry), &error),
                   error);
}

int AssetGenerator::run() {
  const auto started = std::chrono::steady_clock::now();
  const std::optional<Manifest> manifest = Manifest::load(options_.manifestPath);
  if (!manifest) {
    messages_ << "assetgen: cannot read the manifest '" << options_.manifestPath << "'\n";
    return 1;
  }
  for (const Diagnostic& d : manifest->diagnostics())
    report(options_.manifestPath, d.line, d.message + " (line skipped)");

  std::string error;
  painter_ = PlaceholderPainter::open(options_.fontPath, &error);
  if (!painter_) {
    messages_ << "assetgen: " << error << "\n";
    return 1;
  }
  ImageLibrary images;
  // hardware_concurrency() may return 0 when the count is unknown; that becomes 1 worker, and 16
  // threads become 8.
  const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  out_ = std::make_unique<OutputTree>(options_.outDir, workers);
  // Read before anything is written, because a successful run replaces the stamp at its end while
  // removeStale() still needs the old list.
  const std::vector<std::string> previous = OutputTree::readStamp(options_.stampPath);
  bool fatal = false;

  const std::vector<AtlasFrames> atlases =
      atlasFrames(*manifest, options_.sourceDir, messages_, &problems_);
  std::set<std::string> alsoFiles;
  for (const AtlasEntry& a : manifest->atlases())
    for (const FrameEntry& f : a.frames)
      if (f.alsoFile) alsoFiles.insert(f.look.name);
  // The pictures are painted on the pool's threads; a page or an armature that cannot be
  // written spoils the run, a stand-alone picture only counts as a problem.
  std::vector<PaintPool::Job> jobs;
  // The jobs hold pointers into `atlases` and the manifest and a reference to `alsoFiles`, so none
  // of these may change or go away until PaintPool::run has returned.
  for (const AtlasFrames& a : atlases)
    jobs.push_back([this, atlas = &a, &alsoFiles](PlaceholderPainter& p, PaintPool::Log& log) {
      return writeAtlas(p, log, atlas->path, atlas->frames, alsoFiles);
    });
  for (const Placeholder& image : manifest->images())
    jobs.push_back([this, picture = &image](PlaceholderPainter& p, PaintPool::Log& log) {
      writeImage(p, log, *picture);
      return true;
    });
  for (const ArmatureEntry& a : manifest->armatures())
    jobs.push_back([this, armature = &a](PlaceholderPainter& p, PaintPool::Log& log) {
      return writeArmature(p, log, *armature);
    });
  // The logs are merged here on the calling thread, so messages_ and problems_ need no lock.
  for (PaintPool::Outcome& o : PaintPool::run(*painter_, jobs, workers)) {
    fatal |= !o.ok;
    messages_ << o.log.text;
    problems_ += o.log.problems;
  }
  // Uses painter_ itself, which was lent to the pool above, so it has to wait until the pool is
  // done.
  for (const BitmapFontEntry& f : manifest->bitmapFonts()) writeBitmapFont(f);

  const std::set<std::string> covered = manifest->coveredNames();
  for (const ParticleEntry& p : manifest->particles()) {
    const std::string texture = directoryPart(p.path) + p.texture;
    // A missing texture is reported, yet the particle file is still written.
    if (!covered.count(texture))
      report(options_.manifestPath, p.line, "texture '" + texture + "' is not in the manifest");
    check(out_->writeBytes(p.path, ParticleValues::plist(p), &error), error);
  }
  for (const SoundEntry& s : manifest->sounds()) {
    uint32_t seed = 2166136261u;  // FNV-1a of the name, so each sound keeps its pitch
    // The hash relies on 32-bit wrap-around; a path of just "a" would give 0xe40c292c. Reading
    // bytes as unsigned char keeps those above 127 from being sign-extended before the xor.
    for (unsigned char ch : s.path) seed = (seed ^ ch) * 16777619u;
    check(out_->writeBytes(s.path, WavTone::make(s.seconds, seed), &error), error);
  }
  // Each entry receives a copy of the one font from the options under its own path. A failed copy
  // is fatal here, unlike one of the data files below.
  for (const CopyEntry& f : manifest->trueTypeFonts())
    fatal |= !check(out_->copyFile(f.path, options_.fontPath, &error), error);
  for (const CopyEntry& d : manifest->dataFiles()) {
    const std::string source = options_.sourceDir + "/" + d.path;
    if (!fs::exists(source)) {
      messages_ << "assetgen: '" << source << "' is not written yet; skipped\n";
      continue;
    }
    check(out_->copyFile(d.path, source, &error), error);
  }

  // Every error handed back here is fatal, whichever picture it concerns, so this has to come
  // before the decision about the stamp.
  for (const std::string& e : out_->finishPngs()) fatal |= !check(false, e);
  const int removed = out_->removeStale(previous);
  // A fatal run leaves the old stamp in place, and the next run starts from that list again.
  if (!fatal) fatal |= !check(out_->writeStamp(options_.stampPath, &error), error);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
  messages_ << "assetgen: " << out_->produced().size() << " files in " << options_.outDir << " ("
            << atlases.size() << " atlases, " << removed << " stale files removed, " << problems_
            << " problems) in " << ms << " ms\n";
  return fatal ? 1 : 0;
}

}  // namespace assetgen

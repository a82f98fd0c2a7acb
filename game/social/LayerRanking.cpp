/*
 * Shows one ranking page at a time in a fixed set of row widgets that are built once and then
 * refilled. A page button checks its limit, askPage sends the request and puts up a waiting layer,
 * and the continuation, LoadInfo, redraws the rows from GameGlobal's rankList. The page number is
 * shared through GameGlobal's listPage, which counts from one, while the request counts from zero.
 * The player's own row is filled only while the screen is being built.
 */
#include "social/LayerRanking.h"

#include <algorithm>

#include "app/GameConstants.h"
#include "app/GameGlobal.h"
#include "app/MySound.h"
#include "eng/Director.h"
#include "menus/MenuKit.h"
#include "net/SocketClient.h"

namespace {

constexpr std::uint8_t kShadeAlpha = 150;
const eng::Color3B kNameColour{75, 33, 19};
constexpr float kRowTop = 0.83f;
constexpr float kRowPitch = 118;
constexpr float kHonorTop = 0.835f;
constexpr float kBadgeScale = 1.3f;
constexpr int kShadeZ = 1;
constexpr int kGroundZ = 2;
constexpr int kLabelZ = 3;
constexpr int kWaitingZ = 10;
// Text-table entry shown for a player who is not ranked.
constexpr size_t kNotRankedText = 9;

}  // namespace

LayerRanking* LayerRanking::create() { return eng::createAutoreleased<LayerRanking>(); }

bool LayerRanking::init() {
  if (!Layer::init()) return false;
  visibleSize_ = eng::Director::getInstance()->getVisibleSize();
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  // Must come before intialLabel, whose showPage prints this number. The rankList shown first is
  // therefore taken to be page one.
  GameGlobal::getInstance()->listPage = 1;
  return initialSwallow() && initialButton() && intialLabel() && intialSelfLabel();
}

bool LayerRanking::initialSwallow() {
  return SocialKit::addModalGround(this, "paihangbang.png", kShadeAlpha, kShadeZ, kGroundZ) !=
         nullptr;
}

bool LayerRanking::initialButton() {
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  // Makes one page button and reports false when it could not be created, so the && chain below
  // stops there and init fails.
  auto add = [this](const char* normal, const char* pressed, eng::Vec2 at, const char* name,
                    std::function<void()> released) {
    eng::ui::Button* button = SocialKit::button(normal, pressed, std::move(released));
    if (!button) return false;
    button->setPosition(at);
    button->setName(name);
    addChild(button, kGroundZ);
    return true;
  };
  return SocialKit::addCloseButton(this, eng::Vec2(0.89f * w, 0.97f * h), "rankingClose",
                                   kGroundZ) &&
         add("shang.png", "", eng::Vec2(0.33f * w, 0.225f * h), "previousPage",
             [this] { previousPage(); }) &&
         add("xia.png", "", eng::Vec2(0.68f * w, 0.225f * h), "nextPage", [this] { nextPage(); });
}

bool LayerRanking::intialLabel() {
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  // Every row gets its widgets here whatever the length of rankList, so later page turns only
  // change texts, badge frames and visibility.
  for (size_t i = 0; i < kRows; ++i) {
    const float y = kRowTop * h - kRowPitch * static_cast<float>(i);
    rankLabels_[i] = SocialKit::text("");
    nameLabels_[i] = SocialKit::text("", kNameColour);
    badges_[i] = eng::Sprite::createWithSpriteFrameName(SocialKit::cupBadgeFrame(0));
    honorLabels_[i] = SocialKit::number(0, game::kFontNumYellow);
    if (!rankLabels_[i] || !nameLabels_[i] || !badges_[i] || !honorLabels_[i]) return false;
    rankLabels_[i]->setPosition(0.21f * w, y);
    // Anchored at the left edge, so names of different lengths all start at the same x.
    nameLabels_[i]->setAnchorPoint(eng::Vec2(0, 0.5f));
    nameLabels_[i]->setPosition(0.32f * w, y);
    badges_[i]->setPosition(0.67f * w, y);
    badges_[i]->setScale(kBadgeScale);
    // The cups stand 0.005 of the height above the row's other widgets, 9.6 on a view 1920 high.
    honorLabels_[i]->setPosition(0.77f * w, kHonorTop * h - kRowPitch * static_cast<float>(i));
    for (eng::Node* n : rowWidgets(i)) addChild(n, kLabelZ);
  }
  pageLabel_ = SocialKit::text("");
  if (!pageLabel_) return false;
  pageLabel_->setPosition(0.5f * w, 0.225f * h);
  pageLabel_->setName("pageNumber");
  addChild(pageLabel_, kLabelZ);
  // Last, because showPage writes to all the row widgets and to pageLabel_ without checking them
  // for null.
  showPage();
  return true;
}

// Needs selfUser to be set, as it is dereferenced at once. The widgets are not kept in fields, so
// a page turn leaves this row as it is.
bool LayerRanking::intialSelfLabel() {
  const float w = visibleSize_.width;
  const float h = visibleSize_.height;
  const GameGlobal* g = GameGlobal::getInstance();
  const DataUser& self = *g->selfUser;
  // Rank 0 means not ranked: a text from the table replaces the number, at a slightly different
  // place.
  const int rank = g->selfRank.getRank();
  eng::Label* position =
      SocialKit::text(rank != 0 ? std::to_string(rank) : MenuKit::text(kNotRankedText));
  eng::Label* name = SocialKit::text(self.getUserName(), kNameColour);
  eng::Sprite* badge =
      eng::Sprite::createWithSpriteFrameName(SocialKit::cupBadgeFrame(self.getHornor()));
  eng::Label* honor = SocialKit::number(self.getHornor(), game::kFontNumYellow);
  if (!position || !name || !badge || !honor) return false;
  position->setPosition(rank != 0 ? eng::Vec2(0.21f * w, 0.155f * h)
                                  : eng::Vec2(0.2f * w, 0.17f * h));
  position->setName("ownRank");
  name->setAnchorPoint(eng::Vec2(0, 0.5f));
  name->setPosition(0.32f * w, 0.155f * h);
  badge->setPosition(0.67f * w, 0.155f * h);
  badge->setScale(kBadgeScale);
  honor->setPosition(0.77f * w, 0.16f * h);
  // The list type is spelled out because the four pointers have different types, and a plain
  // braced list could not deduce a common one.
  for (eng::Node* n : std::initializer_list<eng::Node*>{position, name, badge, honor}) {
    addChild(n, kLabelZ);
  }
  return true;
}

std::array<eng::Node*, 4> LayerRanking::rowWidgets(size_t i) const {
  return {rankLabels_[i], nameLabels_[i], badges_[i], honorLabels_[i]};
}

// Fills the first rows and hides the others. With seven records and ten rows, rows 0 to 6 are
// filled and 7 to 9 are hidden. Records beyond kRows are ignored.
void LayerRanking::showPage() {
  const GameGlobal* g = GameGlobal::getInstance();
  const size_t count = std::min(g->rankList.size(), kRows);
  for (size_t i = 0; i < kRows; ++i) {
    const bool shown = i < count;
    for (eng::Node* n : rowWidgets(i)) n->setVisible(shown);
    // A hidden row keeps its old texts, and i may lie past the end of rankList, so nothing may be
    // read for it.
    if (!shown) continue;
    const DataRank& row = g->rankList[i];
    const int cups = row.getRankPlayerHornor();
    rankLabels_[i]->setString(std::to_string(row.getRank()));
    nameLabels_[i]->setString(row.getRankPlayerName());
    honorLabels_[i]->setString(std::to_string(cups));
    badges_[i]->setSpriteFrame(SocialKit::cupBadgeFrame(cups));
  }
  pageLabel_->setString(std::to_string(g->listPage));
}

// Runs once the waiting for a page request is over.
void LayerRanking::LoadInfo() {
  // An empty page (asked past the last one) leaves the page before on screen.
  if (GameGlobal::getInstance()->rankList.empty()) return;
  showPage();
}

void LayerRanking::previousPage() {
  MySound::getInstance()->playEffect("audio/treasure.mp3");
  const int page = GameGlobal::getInstance()->listPage;
  if (page <= 1) return;
  // Less one for the page before and less one more for counting from zero: from page 3 this asks
  // for 1, which is page 2.
  askPage(page - 2);
}

// A full last page cannot be told from a middle one, so one more page may be asked for; LoadInfo
// then meets the empty answer.
void LayerRanking::nextPage() {
  MySound::getInstance()->playEffect("audio/treasure.mp3");
  const GameGlobal* g = GameGlobal::getInstance();
  // The last page allowed, or the last page there is (it came short).
  if (g->listPage >= SocialKit::kRankPages || g->rankList.size() < kRows) return;
  // The one-based number of this page is the zero-based number of the next: from page 3 this asks
  // for 3, which is page 4.
  askPage(g->listPage);
}

void LayerRanking::askPage(int zeroBasedPage) {
  SocketClient* client = SocketClient::getInstance();
  // Cleared before the request is sent, so that a flag left over from an earlier answer cannot be
  // taken for this one.
  client->hasResponse = false;
  // The request sets listPage to the page asked for.
  client->GetRank(zeroBasedPage);
  // The waiting layer's z is above the shade, the ground and the labels, so it covers the whole
  // screen while the answer is awaited.
  MenuKit::waitThen(this, kWaitingZ, [this] { LoadInfo(); });
}

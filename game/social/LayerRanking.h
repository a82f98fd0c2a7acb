// The ranking over the home page: ten players a page ordered by cups (rank, name, cup badge
// and cups), the page number with buttons to the pages before and after (at most ten pages),
// and the player's own row at the bottom. Built for the page already in GameGlobal's rankList;
// each page turn asks the server and refreshes the rows from its answer.
#pragma once

#include <array>
#include <string>

#include "eng/Label.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/ui/Button.h"
#include "social/SocialKit.h"

class LayerRanking : public eng::Layer {
 public:
  static LayerRanking* create();
  bool init() override;

  // Refreshes the rows from rankList after a page answer; an empty page changes nothing.
  void LoadInfo();

  // The page buttons, as released.
  void previousPage();
  void nextPage();

  eng::Label* getRankLabel(size_t row) const { return rankLabels_[row]; }
  eng::Label* getNameLabel(size_t row) const { return nameLabels_[row]; }
  eng::Label* getHonorLabel(size_t row) const { return honorLabels_[row]; }
  eng::Sprite* getBadge(size_t row) const { return badges_[row]; }
  eng::Label* getPageLabel() const { return pageLabel_; }
  std::string getTypeName() const override { return "LayerRanking"; }

 private:
  static constexpr size_t kRows = SocialKit::kRankPageRows;

  // The shade, the ground and the wall every touch stops at.
  bool initialSwallow();
  bool initialButton();
  bool intialLabel();
  bool intialSelfLabel();
  // The four widgets of row i: rank, name, badge, cups.
  std::array<eng::Node*, 4> rowWidgets(size_t i) const;
  // Shows the rows of rankList (hiding the rest) and the page number.
  void showPage();
  void askPage(int zeroBasedPage);

  eng::Size visibleSize_;
  std::array<eng::Label*, kRows> rankLabels_{};  // children, all of them
  std::array<eng::Label*, kRows> nameLabels_{};
  std::array<eng::Label*, kRows> honorLabels_{};
  std::array<eng::Sprite*, kRows> badges_{};
  eng::Label* pageLabel_ = nullptr;
};

// The battle's game layer: the board's 13 x 10 blocks, the control grid's 4 x 9 and the local
// player's hand laid on it as its battle deck says. The slates laid later are added here too.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "eng/Scene.h"

class ItemBlock;

class LayerGame : public eng::Layer {
 public:
  // The drawing order of slates on this layer.
  static constexpr int kSlateZ = 10;

  // Null (logged) when a block's frame is missing.
  static LayerGame* cretateGameLayer();
  bool init() override;
  std::string getTypeName() const override { return "LayerGame"; }

 private:
  // One grid of blocks into cells, each at its layout position; false when a frame is missing.
  template <std::size_t Rows, std::size_t Columns, typename Layout>
  bool buildGrid(std::array<std::array<ItemBlock*, Columns>, Rows>& cells, bool onBoard,
                 Layout layout);
  void buildHand();
};

// A battle laid out as the game layer lays it, without the scene around it: the card table
// and texts, the running battle's model, the board and control grid of blocks on a layer of a
// running scene, and helpers that deal slates into the hand or lay them as the opponent's
// moves arriving.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "AppScreenFixture.h"
#include "app/GameGlobal.h"
#include "battle/ItemBlock.h"
#include "battle/ItemSlate.h"
#include "battlewire/MoveWire.h"
#include "eng/ArmatureDataManager.h"
#include "eng/AudioEngine.h"
#include "eng/Director.h"
#include "eng/Input.h"
#include "eng/SpriteFrame.h"
#include "rules/Geometry.h"

class BattleFixture : public AppScreenFixture {
 protected:
  static constexpr int kSlateZ = 10;

  void SetUp() override {
    AppScreenFixture::SetUp();
    auto& frames = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/layerbook2.plist"));
    for (int i = 1; i <= 11; ++i) {
      ASSERT_TRUE(frames.addSpriteFramesWithFile("Item/slateitem" + std::to_string(i) + ".plist"));
    }
    global()->readSlates();
    global()->readText();
    ASSERT_FALSE(global()->allSlates.empty());
    global()->selfUser->setUserID(25);
    global()->oppoUser.setUserID(31);
    global()->oppoUser.setRoomNum(7);
    global()->firstCamp = CAMP_SELF;
    global()->groundPower = 40;
    global()->isBotBattle = true;
    scene_ = runPlainScene();
    layer_ = eng::Node::create();
    scene_->addChild(layer_);
    buildGrids();
    global()->startBattle();
  }

  void TearDown() override {
    eng::ArmatureDataManager::destroyInstance();
    AppScreenFixture::TearDown();
  }

  // A fresh battle on a fresh layer with fresh grids, for the next case of a table.
  void resetBattle() {
    GameGlobal* g = global();
    g->DataReset();
    g->board = {};
    g->controlBlocks = {};
    g->claimPositions.clear();
    g->recycledIds.clear();
    g->countsDirty = false;
    g->groundPower = 40;
    g->firstCamp = CAMP_SELF;
    layer_->removeFromParent();
    layer_ = eng::Node::create();
    scene_->addChild(layer_);
    buildGrids();
    g->startBattle();
    eng::AudioEngine::getInstance()->clearHistory();
  }

  // Both grids, checkered, each block at its centre, board row by row from row 0.
  void buildGrids() {
    GameGlobal* g = global();
    for (int r = 0; r < GameGlobal::kBoardRows; ++r) {
      for (int c = 0; c < GameGlobal::kBoardColumns; ++c) {
        ItemBlock* block = ItemBlock::createBlockWithSpriteFrame(frameFor(r, c), r, c);
        ASSERT_NE(block, nullptr);
        const rules::Vec2f at = *rules::getPositionByIndexInBattle(r, c);
        block->setPosition(at.x, at.y);
        layer_->addChild(block);
        g->board[r][c] = block;
      }
    }
    for (int r = 0; r < GameGlobal::kControlRows; ++r) {
      for (int c = 0; c < GameGlobal::kControlColumns; ++c) {
        ItemBlock* block = ItemBlock::createBlockWithSpriteFrame(frameFor(r, c), r, c);
        ASSERT_NE(block, nullptr);
        const rules::Vec2f at = *rules::getPositionByIndexInControl(r, c);
        block->setPosition(at.x, at.y);
        layer_->addChild(block);
        g->controlBlocks[r][c] = block;
      }
    }
  }

  static std::string frameFor(int r, int c) { return (r + c) % 2 ? "map_2.png" : "map_1.png"; }

  // The table's card `id`, with its footprint, kind and pattern as the test needs them (and
  // so in the table, where the opponent's moves find their cards).
  DataSlate card(int id, SlateType kind, int columns, int rows, int holdType = 11,
                 int attribute = ATTR_WATER) {
    const std::string picture = pictureFor(columns, rows);
    DataSlate& s = global()->allSlates.at(static_cast<size_t>(id - 1));
    s.setSlateType(kind);
    s.setColumn(columns);
    s.setRow(rows);
    s.setHoldType(holdType);
    s.setAttributeID(attribute);
    s.setSlateAttribute(static_cast<BlockAttribute>(attribute));
    s.setFileName(picture);
    return s;
  }

  // A slate picture of the table with that footprint.
  std::string pictureFor(int columns, int rows) {
    for (const DataSlate& s : global()->allSlates) {
      if (s.getColumn() == columns && s.getRow() == rows) return s.getFileName();
    }
    ADD_FAILURE() << "no picture for a " << columns << " x " << rows << " slate";
    return {};
  }

  // A slate dealt into the hand, its sprite at control block (row, column).
  ItemSlate* inHand(DataSlate data, int row, int column) {
    data.setPosRow(row);
    data.setPosColumn(column);
    EXPECT_TRUE(global()->dealSlate(data));
    ItemSlate* slate = ItemSlate::createSlate(data, CAMP_SELF);
    if (!slate) return nullptr;
    slate->setPosition(global()->getPositionByIndexInControl(row, column));
    layer_->addChild(slate, kSlateZ);
    global()->handSlates.push_back(slate);
    return slate;
  }

  // The opponent lays data at board (row, column) with claims: the 6008 applied in the
  // opponent's turn, its blocks drawn and (unless a spell) its sprite laid, as the scene
  // shows an arrived move. The turn is the local player's again afterwards. Null for a spell.
  ItemSlate* oppoSlate(DataSlate data, int row, int column, std::vector<rules::Cell> claims = {}) {
    GameGlobal* g = global();
    wire::msg::in::Battle message;
    message.moverId = g->oppoUser.getUserID();
    message.move = battlewire::toSendBattle(
        rules::Move{data.getSlateID(), {row, column}, std::move(claims), {}},
        g->selfUser->getUserID());
    g->beginTurn(CAMP_OPPO);
    const std::optional<BattleSession::Change> change = g->receiveBattle(message);
    g->beginTurn(CAMP_SELF);
    EXPECT_TRUE(change) << "the opponent's slate " << data.getSlateID() << " was refused";
    if (!change) return nullptr;
    ItemBlock::showBoard(g->battle()->view().board, change->cells);
    g->claimPositions.clear();
    g->countsDirty = false;
    if (data.getSlateType() == SLATE_SPELL) return nullptr;
    data.setPosRow(row);
    data.setPosColumn(column);
    ItemSlate* slate = ItemSlate::createSlate(data, CAMP_OPPO);
    if (!slate) return nullptr;
    slate->setPosition(g->getPositionByIndexInBattle(row, column));
    layer_->addChild(slate, kSlateZ);
    g->oppoPlacedSlates.push_back(slate);
    return slate;
  }

  // Drags a slate by its anchor (the centre of its bottom-left block) to `to`.
  static void dragTo(ItemSlate* slate, const eng::Vec2& to) {
    eng::input::drag(slate->getPosition(), to);
    step();
  }

  static eng::Vec2 boardCentre(int row, int column) {
    const rules::Vec2f at = *rules::getPositionByIndexInBattle(row, column);
    return {at.x, at.y};
  }

  static ItemBlock* block(int row, int column) { return global()->board[row][column]; }
  // The running battle's block at (row, column).
  static const rules::Block& held(int row, int column) {
    return *global()->battle()->view().board.find({row, column});
  }

  bool inList(const std::vector<ItemSlate*>& list, const ItemSlate* slate) {
    for (const ItemSlate* s : list) {
      if (s == slate) return true;
    }
    return false;
  }

  eng::Scene* scene_ = nullptr;
  eng::Node* layer_ = nullptr;
};

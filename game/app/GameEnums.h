// The enumerations that describe a slate and a board block. They travel as plain integers on
// the wire and in the card table, so they stay unscoped with fixed values.
#pragma once

// The element of a slate or of a board block. 1 to 4 beat one another in a cycle, ATTR_ALL
// beats all four, and 6 to 13 are the marks of special creatures.
enum BlockAttribute {
  ATTR_NONE = 0,
  ATTR_WATER = 1,
  ATTR_FIRE = 2,
  ATTR_GRASS = 3,
  ATTR_ROCK = 4,
  ATTR_ALL = 5,
  ATTR_SPECIAL_6 = 6,
  ATTR_SPECIAL_7 = 7,
  ATTR_SPECIAL_8 = 8,
  ATTR_SPECIAL_9 = 9,
  ATTR_SPECIAL_10 = 10,
  ATTR_SPECIAL_11 = 11,
  ATTR_SPECIAL_12 = 12,
  ATTR_SPECIAL_13 = 13,
};

// Buildings and creatures need free blocks; the two spell kinds may be cast over anything.
enum SlateType {
  SLATE_TYPE_NONE = 0,
  SLATE_BUILDING = 1,
  SLATE_CREATURE = 2,
  SLATE_SPELL = 3,
  SLATE_TERRAIN_SPELL = 4,
};

// Carried with every slate; no rule of the battle reads it.
enum MoveType {
  MOVE_NONE = 0,
  MOVE_KIND_1 = 1,
  MOVE_KIND_2 = 2,
  MOVE_KIND_3 = 3,
};

// CAMP_TURN stands for whichever side GameGlobal::currentCamp names.
enum SlateCamp {
  CAMP_TURN = 0,
  CAMP_SELF = 1,
  CAMP_OPPO = 2,
};

// Who holds a board block. The two LIFE states are held through a creature and can never be
// taken back; a recycled block is out of play for the rest of the battle.
enum BlockState {
  BLOCK_FREE = 0,
  BLOCK_OPPO_HOLD = 1,
  BLOCK_OPPO_LIFE = 2,
  BLOCK_SELF_HOLD = 3,
  BLOCK_SELF_LIFE = 4,
  BLOCK_RECYCLED = 5,
};

// Which side a ground panel of the battle shows.
enum GameState {
  GAME_SELF = 1,
  GAME_OPPO = 2,
};

// What GameGlobal::battlePhase tells the battle scene when the response flag is raised.
enum class BattlePhase {
  kNone = 0,
  kMoveArrived = 6,  // moves on the model for the scene to show
  kTurnStarts = 7,   // a turn begins; currentCamp names the side
  kResults = 10,     // the battle's results arrived
};

// Layout values every screen shares: the design screen, the fonts, the screen centre where
// floating texts start. The server's address and port are run settings (app/Settings.h).
#pragma once

namespace game {

// The design screen, portrait.
inline constexpr float kDesignWidth = 1080;
inline constexpr float kDesignHeight = 1920;
inline constexpr float kCentreX = kDesignWidth / 2;
inline constexpr float kCentreY = kDesignHeight / 2;

// Every plain text label.
inline constexpr const char* kFontTTF = "fonts/TYCYJ.ttf";

// Bitmap fonts for numbers.
inline constexpr const char* kFontNumWhite = "numbers/num_white.fnt";
inline constexpr const char* kFontNumBlack = "numbers/number_black.fnt";
inline constexpr const char* kFontNumYellow = "numbers/num_yellow.fnt";
inline constexpr const char* kFontDrawNum = "numbers/drawnum.fnt";
inline constexpr const char* kFontNumChou = "numbers/num_chou.fnt";
inline constexpr const char* kFontNumGround = "numbers/num_ground.fnt";
inline constexpr const char* kFontNumRed = "numbers/num_red.fnt";

}  // namespace game

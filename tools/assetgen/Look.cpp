/*
 * Holds the rules by which a manifest role takes a caption, symbol, face or star count, and finds
 * roles and faces by name. The manifest parser accepts or refuses picture lines by these answers.
 */
#include "assetgen/Look.h"

namespace assetgen {
namespace {

using N = RoleRules::Need;

// The outline and slate roles have no row here, which is what keeps a manifest line from naming
// them.
constexpr RoleRules kRoles[] = {
    // name, role, caption, symbol, pressed face, on/off faces, stars
    {"button", Role::kButton, N::kMaybe, N::kMaybe, true, false, false},
    {"tab", Role::kTab, N::kMaybe, N::kMaybe, false, true, false},
    {"switch", Role::kSwitch, N::kAlways, N::kNever, false, true, false},
    {"icon", Role::kIcon, N::kMaybe, N::kAlways, false, false, true},
    {"mark", Role::kMark, N::kMaybe, N::kAlways, false, false, false},
    {"banner", Role::kBanner, N::kAlways, N::kMaybe, false, false, false},
    {"hint", Role::kHint, N::kAlways, N::kNever, false, false, false},
    {"panel", Role::kPanel, N::kNever, N::kNever, false, false, false},
    {"bar", Role::kBar, N::kNever, N::kNever, false, false, false},
    {"background", Role::kBackground, N::kNever, N::kNever, false, false, false},
    {"field", Role::kField, N::kNever, N::kNever, false, false, false},
    {"block", Role::kBlock, N::kNever, N::kNever, false, false, false},
    {"shade", Role::kShade, N::kNever, N::kMaybe, false, false, false},
    {"glow", Role::kGlow, N::kNever, N::kNever, false, false, false},
    {"frame", Role::kFrame, N::kNever, N::kMaybe, false, false, false},
};

}  // namespace

// The pointer leads into the static table, so it stays valid and nobody frees it.
const RoleRules* Looks::role(std::string_view name) {
  for (const RoleRules& r : kRoles)
    if (r.name == name) return &r;
  return nullptr;
}

std::optional<Face> Looks::face(std::string_view name) {
  // A picture line without state= arrives here as an empty name.
  if (name.empty()) return Face::kPlain;
  if (name == "on") return Face::kOn;
  if (name == "off") return Face::kOff;
  if (name == "down") return Face::kDown;
  return std::nullopt;
}

}  // namespace assetgen

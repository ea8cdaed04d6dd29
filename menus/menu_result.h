#pragma once
// What the player decided in the menus, for the game to act on. The menus change the settings
// and answer with one of these; they never leave word in the shared record. A change that
// invalidates the game in progress asks for a new game, one that invalidates the match for a
// new match (which begins with a new game as well).

#include <algorithm>

namespace terno {

// In rising order of what they throw away: a later menu of the same visit never takes back
// what an earlier one asked for.
// clang-format 14 cannot lay out an attribute between enum class and its name.
// clang-format off
enum class [[nodiscard]] MenuResult { kKeepPlaying, kNewGame, kNewMatch, kQuit };
// clang-format on

// The result of two menus run one after the other.
constexpr MenuResult combine(MenuResult first, MenuResult second) {
  return std::max(first, second);
}

}  // namespace terno

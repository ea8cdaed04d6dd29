#pragma once
// The ladder of computers a person can play against, from the weakest up. Each one only chooses
// its cell differently: all of them walk the cursor there with the classic computer's pauses,
// clicks and cue (core/computer_opponent.h). The choices are pure: the same board, side, plays
// left and random numbers give the same cell, so a game is the same for the same seed.
//
//   easy     for children and first games: it always completes a line of its own when it can,
//            but it sees the other side's lines only now and then (three times in four it
//            spoils the one that completes most) and goes for the centre only one time in two;
//            otherwise it takes a random cell as the classic computer does.
//   classic  the game's own computer, exactly as it always was (engine/classic_model.h).
//   good     looks three plays ahead (its own, the reply and its next) with the strong
//            computer's estimate, and takes one of the plays within three eighths of a line of
//            the best by chance, so that its games vary; in the last three plays it is exact.
//   strong   the strong computer (engine/strong_choice.h), with its book; it draws no random
//            numbers.

#include <functional>

#include "core/game_options.h"
#include "engine/evaluation.h"
#include "engine/strong_choice.h"
#include "model/cube.h"
#include "model/side.h"

namespace terno {

// The chances the easy computer gives itself, drawn from the game's random numbers: of spoiling
// the other side's best line when it has none of its own to complete, and of taking the free
// centre when there is nothing to complete or spoil (or it let the spoiling pass).
inline constexpr double kEasySpoilChance = 0.75;
inline constexpr double kEasyCentreChance = 0.5;

// How far the good computer looks, in plays, and how close to the best estimate a play must
// come to be one it may take: three eighths of a line, a little nearer than the strong
// computer counts its equals, so that it gives away less than it would at half a line.
inline constexpr int kGoodDepth = 3;
inline constexpr int kGoodNearMargin = 3 * kValuePerLine / 8;

// Where a level finds what it draws on: the game's random source, drawn from only as the
// level's rule says (never by the strong computer), and the strong computer, which keeps its
// tables and its book from play to play and is asked for only when the level is strong.
struct LevelSources {
  std::function<double()> randomUnit;
  std::function<StrongComputer&()> strongComputer;
};

// The cell the computer of the level plays for the side, on a board with an empty cell and
// pliesLeft plays left in the game (core/strong_opponent.h counts them).
int chooseLevelCell(ComputerLevel level, const Board& cells, Side side, int pliesLeft,
                    const LevelSources& sources);

// The easy computer's cell: it draws one number for each chance it weighs and one for a random
// cell.
int chooseEasyCell(const Board& cells, Side side, const std::function<double()>& randomUnit);

// The good computer's cell: it draws one number when more than one play comes near the best.
int chooseGoodCell(const Board& cells, Side side, int pliesLeft,
                   const std::function<double()>& randomUnit);

}  // namespace terno

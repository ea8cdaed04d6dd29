// The meaning of each key during a move.

#include "core/player_move.h"

#include <gtest/gtest.h>

namespace terno {
namespace {

TEST(ClassifyMoveKey, BothNumLockFormsOfEveryCursorKey) {
  using D = CursorDirection;
  struct Case {
    std::string digit;
    char scan;
    MoveKeyAction action;
    D direction;
  };
  const Case cases[] = {
      {"8", 'H', MoveKeyAction::kStep, D::kRowUp},
      {"2", 'P', MoveKeyAction::kStep, D::kRowDown},
      {"4", 'K', MoveKeyAction::kStep, D::kColumnLeft},
      {"6", 'M', MoveKeyAction::kStep, D::kColumnRight},
      {"9", 'I', MoveKeyAction::kStep, D::kPlaneUp},
      {"3", 'Q', MoveKeyAction::kStep, D::kPlaneDown},
      {"7", 'G', MoveKeyAction::kCentre, D::kRowUp},
  };
  for (const Case& c : cases) {
    for (const std::string& key : {c.digit, std::string{'\0', c.scan}}) {
      const MoveKey meaning = classifyMoveKey(key);
      EXPECT_EQ(meaning.action, c.action) << c.digit;
      if (c.action == MoveKeyAction::kStep) {
        EXPECT_EQ(meaning.direction, c.direction) << c.digit;
      }
    }
  }
}

TEST(ClassifyMoveKey, MenusEnterAndEverythingElse) {
  EXPECT_EQ(classifyMoveKey("\x1B").action, MoveKeyAction::kMenus);
  EXPECT_EQ(classifyMoveKey("\xB1").action, MoveKeyAction::kMenus);
  EXPECT_EQ(classifyMoveKey("\xB2").action, MoveKeyAction::kMenus);
  EXPECT_EQ(classifyMoveKey("\r").action, MoveKeyAction::kPlace);
  // The letters of the scan codes, digits without a direction, a scan code the game does not
  // use, and a function key without an assigned text.
  for (const std::string& key :
       std::vector<std::string>{"H", "M", "5", "0", "1", "S", std::string{'\0', 'O'},
                                std::string{'\0', ';'}, std::string{'\0', '8'}, std::string()}) {
    EXPECT_EQ(classifyMoveKey(key).action, MoveKeyAction::kUnrecognised) << key;
  }
}

}  // namespace
}  // namespace terno

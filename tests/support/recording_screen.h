#pragma once
// RecordingScreen: an edition screen that writes down every call the core makes, as one line
// of text ("drawMark 5 1", "showStatus X STARTS|  GAME  ", "setLineHighlight 1 2 3 off"), with
// the time of the clock it is given. It can stand alone or pass every call on to a real
// screen, so that a test reads the log and the screen the player sees side by side.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/edition_screen.h"
#include "model/game_state.h"
#include "platform/host.h"

namespace terno::testing_support {

// One call of the edition screen, and the time it was made (zero without a clock).
struct ScreenCall {
  HostTime at{0};
  std::string call;
};

class RecordingScreen final : public EditionScreen {
 public:
  using Clock = std::function<HostTime()>;
  // Called after each call has been passed on, so that it sees the screen as the call left it.
  using CallObserver = std::function<void(const ScreenCall&)>;

  // state: the shared state the core writes, read for the cursor's cell. inner: the screen
  // every call is passed on to, or none.
  explicit RecordingScreen(const GameState& state, std::unique_ptr<EditionScreen> inner = nullptr,
                           Clock clock = {})
      : state_(state), inner_(std::move(inner)), clock_(std::move(clock)) {}

  const std::vector<ScreenCall>& calls() const { return calls_; }
  // The calls whose text starts with prefix, without their times.
  std::vector<std::string> callsStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const ScreenCall& c : calls_) {
      if (c.call.starts_with(prefix)) found.push_back(c.call);
    }
    return found;
  }
  // The same with their times.
  std::vector<ScreenCall> timedCallsStartingWith(std::string_view prefix) const {
    std::vector<ScreenCall> found;
    for (const ScreenCall& c : calls_) {
      if (c.call.starts_with(prefix)) found.push_back(c);
    }
    return found;
  }
  // The index of the first call from `from` on whose text is call; calls().size() if none.
  std::size_t indexOf(std::string_view call, std::size_t from = 0) const {
    for (std::size_t i = from; i < calls_.size(); ++i) {
      if (calls_[i].call == call) return i;
    }
    return calls_.size();
  }
  void clearCalls() { calls_.clear(); }
  void setCallObserver(CallObserver observer) { observer_ = std::move(observer); }

  void enterGameScreen() override {
    record("enterGameScreen", [](EditionScreen& s) { s.enterGameScreen(); });
  }
  void leaveGameScreen() override {
    record("leaveGameScreen", [](EditionScreen& s) { s.leaveGameScreen(); });
  }
  void clearGameScreen() override {
    record("clearGameScreen", [](EditionScreen& s) { s.clearGameScreen(); });
  }
  void drawIntro(const std::function<void(int)>& stepDone) override {
    record("drawIntro", [&stepDone](EditionScreen& s) { s.drawIntro(stepDone); });
  }
  void drawGameScreen() override {
    highlightedSide_ = state_.turn;
    record("drawGameScreen", [](EditionScreen& s) { s.drawGameScreen(); });
  }
  // A question, not a drawing: answered by the inner screen and not recorded.
  std::optional<int> boardCellAt(const PointerPress& press) const override {
    return inner_ ? inner_->boardCellAt(press) : std::nullopt;
  }
  void showCursor() override {
    cursorShown_ = true;
    record("showCursor " + std::to_string(state_.cursorCell),
           [](EditionScreen& s) { s.showCursor(); });
  }
  void hideCursor() override {
    cursorShown_ = false;
    record("hideCursor " + std::to_string(state_.cursorCell),
           [](EditionScreen& s) { s.hideCursor(); });
  }
  void drawMark(int cell, short mark) override {
    record("drawMark " + std::to_string(cell) + " " + std::to_string(mark),
           [=](EditionScreen& s) { s.drawMark(cell, mark); });
  }
  void setLineHighlight(const std::array<short, 3>& cells, bool on) override {
    record("setLineHighlight " + std::to_string(cells[0]) + " " + std::to_string(cells[1]) + " " +
               std::to_string(cells[2]) + (on ? " on" : " off"),
           [&cells, on](EditionScreen& s) { s.setLineHighlight(cells, on); });
  }
  void showStatus(std::string_view first, std::optional<std::string_view> second) override {
    statusShown_ = true;
    record("showStatus " + std::string(first) + (second ? "|" + std::string(*second) : ""),
           [=](EditionScreen& s) { s.showStatus(first, second); });
  }
  void clearStatus() override {
    statusShown_ = false;
    record("clearStatus", [](EditionScreen& s) { s.clearStatus(); });
  }
  void showLineCount(Side side, int count) override {
    record("showLineCount " + sideName(side) + " " + std::to_string(count),
           [=](EditionScreen& s) { s.showLineCount(side, count); });
  }
  void swapTurnHighlight() override {
    highlightedSide_ = opponentOf(highlightedSide_);
    record("swapTurnHighlight", [](EditionScreen& s) { s.swapTurnHighlight(); });
  }
  void removeTurnHighlight() override {
    record("removeTurnHighlight", [](EditionScreen& s) { s.removeTurnHighlight(); });
  }
  void showClockPanel(int secondsX, int secondsO) override {
    record("showClockPanel " + std::to_string(secondsX) + " " + std::to_string(secondsO),
           [=](EditionScreen& s) { s.showClockPanel(secondsX, secondsO); });
  }
  void showClock(Side side, int seconds) override {
    record("showClock " + sideName(side) + " " + std::to_string(seconds),
           [=](EditionScreen& s) { s.showClock(side, seconds); });
  }
  void showTimeExpired() override {
    record("showTimeExpired", [](EditionScreen& s) { s.showTimeExpired(); });
  }
  void clearClockPanel() override {
    record("clearClockPanel", [](EditionScreen& s) { s.clearClockPanel(); });
  }
  void showPlaysPanel(int playsLeft) override {
    record("showPlaysPanel " + std::to_string(playsLeft),
           [=](EditionScreen& s) { s.showPlaysPanel(playsLeft); });
  }
  void showPlaysLeft(int playsLeft) override {
    record("showPlaysLeft " + std::to_string(playsLeft),
           [=](EditionScreen& s) { s.showPlaysLeft(playsLeft); });
  }
  void clearPlaysPanel() override {
    record("clearPlaysPanel", [](EditionScreen& s) { s.clearPlaysPanel(); });
  }
  void showLineCheck(int k) override {
    record("showLineCheck " + std::to_string(k), [=](EditionScreen& s) { s.showLineCheck(k); });
  }
  void clearLineChecks() override {
    record("clearLineChecks", [](EditionScreen& s) { s.clearLineChecks(); });
  }
  void showGamesWon(Side side, int count) override {
    record("showGamesWon " + sideName(side) + " " + std::to_string(count),
           [=](EditionScreen& s) { s.showGamesWon(side, count); });
  }
  void showCatsGames(int count) override {
    record("showCatsGames " + std::to_string(count),
           [=](EditionScreen& s) { s.showCatsGames(count); });
  }
  void showGameResult(GameResult result) override {
    record(std::string("showGameResult ") + resultName(result),
           [=](EditionScreen& s) { s.showGameResult(result); });
  }
  void showMatchResult(Side side) override {
    record("showMatchResult " + sideName(side), [=](EditionScreen& s) { s.showMatchResult(side); });
  }
  void clearPromptLines() override {
    record("clearPromptLines", [](EditionScreen& s) { s.clearPromptLines(); });
  }
  void showTuneCheck(int k) override {
    record("showTuneCheck " + std::to_string(k), [=](EditionScreen& s) { s.showTuneCheck(k); });
  }
  void showStartPrompt(bool newMatch) override {
    record(newMatch ? "showStartPrompt match" : "showStartPrompt game",
           [=](EditionScreen& s) { s.showStartPrompt(newMatch); });
  }
  void animateResultFrame() override {
    record("animateResultFrame", [](EditionScreen& s) { s.animateResultFrame(); });
  }

 private:
  static std::string sideName(Side side) { return side == Side::X ? "X" : "O"; }
  static const char* resultName(GameResult result) {
    switch (result) {
      case GameResult::kResultX:
        return "X";
      case GameResult::kResultO:
        return "O";
      case GameResult::kResultCats:
        break;
    }
    return "cats";
  }

  template <typename PassOn>
  void record(std::string call, PassOn passOn) {
    calls_.push_back({clock_ ? clock_() : HostTime{0}, std::move(call)});
    if (inner_) {
      passOn(*inner_);
      // The inner screen keeps its own flags; the core reads these.
      cursorShown_ = inner_->cursorShown();
      statusShown_ = inner_->statusShown();
      highlightedSide_ = inner_->highlightedSide();
    }
    // The log may grow while the observer runs; it gets its own copy of the call.
    if (observer_) observer_(ScreenCall(calls_.back()));
  }

  const GameState& state_;
  std::unique_ptr<EditionScreen> inner_;
  Clock clock_;
  CallObserver observer_;
  std::vector<ScreenCall> calls_;
};

}  // namespace terno::testing_support

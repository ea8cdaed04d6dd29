// The web page's game: both editions in one module, the one chosen on the page run in turn.
//
// One module serves both editions because they share all but their screens — the rules, the
// console, the menus, the font — so the page loads the game once and a change of edition
// costs no download. A run ends with "Exit to DOS" (or a fatal error) like a program; the page
// then says the game has ended, and a key or a click starts it again.

#include <algorithm>

#include "graphics/graphics_edition_screen.h"
#include "platform/web/web_audio_output.h"
#include "platform/web/web_host.h"
#include "programs/game_session.h"
#include "programs/web_words.h"
#include "textscreen/text_edition_screen.h"

namespace terno {
namespace {

// Where the build puts the help files in the module's own file system.
const std::filesystem::path kHelpDirectory = "/help";

std::unique_ptr<EditionScreen> makeScreen(Edition edition, Console& console,
                                          const GameSettings& settings, GameState& state) {
  if (edition == Edition::kGraphics) {
    return std::make_unique<GraphicsEditionScreen>(console, settings, state);
  }
  return std::make_unique<TextEditionScreen>(console, settings, state);
}

// A game is in progress once a mark stands or a game of the match has been counted: leaving
// the page then loses something.
bool gameInProgress(const GameState& state) {
  return state.gamesWonX + state.gamesWonO + state.catsGames > 0 ||
         std::any_of(state.cells.begin() + 1, state.cells.end(),
                     [](short cell) { return cell != 0; });
}

// The page numbers the levels as the game does, weakest first; anything else is the default.
ComputerLevel computerLevel(int page) {
  constexpr ComputerLevel kLevels[] = {ComputerLevel::kEasy, ComputerLevel::kClassic,
                                       ComputerLevel::kGood, ComputerLevel::kStrong};
  if (page < 0 || page >= static_cast<int>(std::size(kLevels))) return ComputerLevel::kClassic;
  return kLevels[page];
}

// The page's settings panel and the run's records, kept in line: a sound or speed the page
// changed since the last look goes into the settings, one the variables form changed goes to
// the page, which stores it. The computer is the run's from its start; hints and the steady
// cursor follow the page.
// The host calls it every so often while the game runs (WebHost::watchRun).
class PageSettingsLink {
 public:
  PageSettingsLink(WebHost& host, GameSession& session) : host_(host), session_(session) {
    session.context.options.computer = computerLevel(host.pageSetting(PageSetting::kComputer));
    look();
    host.watchRun([this] { look(); });
  }
  ~PageSettingsLink() {
    host_.watchRun(nullptr);
    host_.showGame(view(false));
  }
  PageSettingsLink(const PageSettingsLink&) = delete;
  PageSettingsLink& operator=(const PageSettingsLink&) = delete;

 private:
  void look() {
    GameSettings& settings = session_.settings;
    session_.context.options.hints = host_.pageSetting(PageSetting::kHints) == 1;
    session_.context.options.steadyCursor = host_.pageSetting(PageSetting::kSteadyCursor) == 1;
    takeFromPage(PageSetting::kSound, sound_, settings.soundOn);
    takeFromPage(PageSetting::kSpeed, speed_, settings.speed);
    host_.showGame(view(gameInProgress(session_.state)));
    tellScreenReader();
  }
  // What changed, in words, for the page's live region.
  void tellScreenReader() {
    const std::string words = words_.update(session_.state, host_.display());
    if (!words.empty() && words != said_) host_.announce(words);
    if (!words.empty()) said_ = words;
    std::string screen;
    for (const std::string& line : screenLines(host_.display())) {
      if (!line.empty()) screen += line + '\n';
    }
    screen += boardWords(session_.state);
    host_.setScreenText(screen);
  }
  PageGameView view(bool inProgress) const {
    const GameState& state = session_.state;
    return PageGameView{session_.settings.soundOn, session_.settings.speed, inProgress,
                        state.secondsLeftX,        state.secondsLeftO,      state.moveSecondsLeft};
  }
  void takeFromPage(PageSetting which, int& agreed, short& record) {
    const int page = host_.pageSetting(which);
    if (page >= 0 && page != agreed) record = static_cast<short>(page);
    agreed = record;
  }

  WebHost& host_;
  GameSession& session_;
  GameWords words_;
  std::string said_;
  int sound_ = -1;  // as last agreed between the page and the record
  int speed_ = -1;
};

void runOnce(WebHost& host, Edition edition) {
  GameSession session(edition, host,
                      [edition](Console& console, const GameSettings& settings, GameState& state) {
                        return makeScreen(edition, console, settings, state);
                      },
                      {kHelpDirectory});
  PageSettingsLink link(host, session);
  try {
    session.run();
  } catch (const HostShutdown& shutdown) {
    // Another edition or computer was chosen on the page: the next run is in that one.
    if (shutdown.exitStatus() != 0) throw;
  }
}

}  // namespace
}  // namespace terno

int main() {
  using namespace terno;
  WebHost host(WebAudioOutput::create());
  for (;;) {
    const PageEdition chosen = host.chosenEdition();
    host.startRun(chosen);
    const Edition edition = chosen == PageEdition::kGraphics ? Edition::kGraphics : Edition::kText;
    runProgram(edition == Edition::kGraphics ? "gterno" : "terno", [&] { runOnce(host, edition); });
    if (!host.choiceChanged()) host.waitForNextRun();
  }
}

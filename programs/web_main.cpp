// The web page's game: both editions in one module, the one chosen on the page run in turn.
//
// One module serves both editions because they share all but their screens — the rules, the
// console, the menus, the font — so the page loads the game once and a change of edition
// costs no download. A run ends with "Exit to DOS" (or a fatal error) like a program; the page
// then says the game has ended, and a key or a click starts it again.

#include "graphics/graphics_edition_screen.h"
#include "platform/web/web_audio_output.h"
#include "platform/web/web_host.h"
#include "programs/game_session.h"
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

void runOnce(WebHost& host, Edition edition) {
  GameSession session(edition, host,
                      [edition](Console& console, const GameSettings& settings, GameState& state) {
                        return makeScreen(edition, console, settings, state);
                      },
                      {kHelpDirectory});
  try {
    session.run();
  } catch (const HostShutdown& shutdown) {
    // Another edition was chosen on the page: the next run is in that one.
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
    if (host.chosenEdition() == chosen) host.waitForNextRun();
  }
}

// terno: the text edition, in a terminal.

#include "platform/audio/sdl_audio_output.h"
#include "platform/terminal/terminal_host.h"
#include "programs/game_session.h"
#include "textscreen/text_edition_screen.h"

int main() {
  using namespace terno;
  return runProgram("terno", [] {
    TerminalHost host(openAudioOutput());
    GameSession session(Edition::kText, host,
                        [](Console& console, const GameSettings& settings, GameState& state,
                           Speaker&) -> std::unique_ptr<EditionScreen> {
                          return std::make_unique<TextEditionScreen>(console, settings, state);
                        });
    session.run();
  });
}

// terno: the text edition, in a terminal.

#include "platform/audio/alsa_audio_output.h"
#include "platform/audio/background_audio_output.h"
#include "platform/terminal/terminal_host.h"
#include "programs/game_session.h"
#include "programs/mouse_option.h"
#include "programs/program_start.h"
#include "textscreen/text_edition_screen.h"

// Settles the command line first, then builds a terminal host and a text-edition session inside
// runProgram and plays it; the exit status comes from startProgram or runProgram.
int main(int argc, char** argv) {
  using namespace terno;
  GameOptions options;
  if (const auto status = startProgram(Program::kTerno, argc, argv, options)) return *status;
  const TerminalOptions terminal{.mouse = mouseAskedFor(argc, argv)};
  return runProgram("terno", [&options, terminal] {
    // Declared before the session, so it is destroyed after the session built on it.
    TerminalHost host(openAudioOutputInBackground(&AlsaAudioOutput::openAfterTrial), terminal);
    GameSession session(Edition::kText, host,
                        [](Console& console, const GameSettings& settings,
                           GameState& state) -> std::unique_ptr<EditionScreen> {
                          return std::make_unique<TextEditionScreen>(console, settings, state);
                        });
    // The constructor takes no options, so they must be in place before run().
    session.context.options = options;
    session.run();
  });
}

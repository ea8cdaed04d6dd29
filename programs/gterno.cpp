// gterno: the graphics edition, in a window.

#include "graphics/graphics_edition_screen.h"
#include "platform/audio/background_audio_output.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/window/window_host.h"
#include "programs/game_session.h"
#include "programs/program_start.h"

int main(int argc, char** argv) {
  using namespace terno;
  GameOptions options;
  if (const auto status = startProgram(Program::kGterno, argc, argv, options)) return *status;
  return runProgram("gterno", [&options] {
    // The sound device is looked for once the window is up and the host takes the signals.
    WindowHost host;
    host.takeAudio(openAudioOutputInBackground(&SdlAudioOutput::openAfterTrial));
    // The graphics edition's own start values (speed 40) come with Edition::kGraphics.
    GameSession session(Edition::kGraphics, host,
                        [](Console& console, const GameSettings& settings,
                           GameState& state) -> std::unique_ptr<EditionScreen> {
                          return std::make_unique<GraphicsEditionScreen>(console, settings, state);
                        });
    session.context.options = options;
    try {
      session.run();
    } catch (const HostShutdown& shutdown) {
      // Closing the window is the player's ordinary way out: no message for it.
      if (shutdown.exitStatus() != 0) throw;
    }
  });
}

// The game as a player runs it: the launcher's options and settings, the
// window's and the controllers' set-up, then the engine's own loop with the
// player's pause and the controllers' rumble around it.
#include <cstdio>
#include <string>

#include "actors/hero.h"
#include "game/stage_frame.h"
#include "platform/command_line.h"
#include "platform/events.h"
#include "platform/gamepad.h"
#include "platform/joystick.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "stage/stage_sound.h"
#include "system/entry.h"
#include "system/shell.h"

namespace {

constexpr int kNoDisplay = 1;

// The engine's loop, paused while the player asks: the scene then does not
// advance at all, and the window shows the pause picture.
void Play() {
    int hitPoints = hero.hitPoints;
    while (voSystem::RunMessagesThenFramePass()) {
        while (platform::TakePauseRequest()) voSystem::paused = !voSystem::paused;
        platform::SetPauseShown(voSystem::paused != 0);
        if (voSystem::paused) platform::WaitForMessage();
        if (hero.hitPoints < hitPoints) platform::RumbleGamepads();
        hitPoints = hero.hitPoints;
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::LaunchOptions options;
    const int status = platform::ParseCommandLine(argc, argv, &options);
    if (status >= 0) return status;
    const platform::Settings settings = platform::LoadSettings(platform::SettingsPath());

    std::string failure;
    if (!platform::StartVideo(&failure)) {
        std::fprintf(stderr, "picoratta: no display to open the window on (%s)\n", failure.c_str());
        return kNoDisplay;
    }
    const bool fullscreen = options.fullscreen || (settings.fullscreen && !options.windowed);
    platform::ConfigureWindow(settings.scale, fullscreen, settings.renderer);
    platform::ConfigurePlayerKeys(settings);
    platform::ConfigureGamepads(settings.gamepad, settings.rumble);
    SetStageAudio(settings.sound && !options.mute, settings.music && !options.mute);

    const int words = static_cast<int>(options.engineWords.size()) - 1;
    if (!voSystem::StartUp(words, options.engineWords.data(), true, stageGame)) return 0;
    Play();
    platform::ClosePads();
    return 0;
}

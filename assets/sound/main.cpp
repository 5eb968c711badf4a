// picoratta-sounds: synthesises the stage's sound effects as WAVE files and
// composes its music as MIDI files.
//   picoratta-sounds --out GAME_DIR
// writes GAME_DIR/WAV/*.wav (packed afterwards by picoratta-pack sounds build) and
// GAME_DIR/MIDI/*.mid.
#include <cstdio>
#include <filesystem>
#include <string>

#include "music.h"
#include "sound_effects.h"
#include "synth.h"
#include "wave_writer.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: picoratta-sounds --out GAME_DIR\n");
        return 2;
    }
    const std::string out = argv[2];
    std::error_code failure;
    std::filesystem::create_directories(out + "/WAV", failure);
    std::filesystem::create_directories(out + "/MIDI", failure);
    std::string error;
    for (const sfx::Effect& effect : sfx::Effects()) {
        const std::string path = out + "/WAV/" + effect.name + ".wav";
        if (!wave::WritePcm16(path, synth::kRate, 1, wave::ToPcm16(effect.Render()), &error)) {
            std::fprintf(stderr, "picoratta-sounds: %s\n", error.c_str());
            return 1;
        }
    }
    if (!music::WritePieces(out + "/MIDI", &error)) {
        std::fprintf(stderr, "picoratta-sounds: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Shared by the sound tests: WAVE files built in memory, a scratch folder
// beside the test binary (the program's folder), and the engine started on
// a held mixer that the tests step with MixAudio.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/message_box.h"
#include "sound/sound.h"
#include "sound/sound_internal.h"
#include "system/services.h"

namespace soundtest {

inline void Put16(std::string* out, uint32_t value) {
    out->push_back(static_cast<char>(value & 0xFF));
    out->push_back(static_cast<char>((value >> 8) & 0xFF));
}
inline void Put32(std::string* out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A chunk; declared -1 writes the body's real size.
struct Chunk {
    std::string id;
    std::string body;
    int64_t declared = -1;
};

// The 16 bytes of a format chunk, plus an extra-size field when extra >= 0.
inline std::string FormatBody(int tag, int channels, uint32_t rate, int bits, int extra = -1) {
    std::string body;
    const uint32_t align = static_cast<uint32_t>(channels * bits / 8);
    Put16(&body, static_cast<uint32_t>(tag));
    Put16(&body, static_cast<uint32_t>(channels));
    Put32(&body, rate);
    Put32(&body, rate * align);
    Put16(&body, align);
    Put16(&body, static_cast<uint32_t>(bits));
    if (extra >= 0) {
        Put16(&body, static_cast<uint32_t>(extra));
        body.append(static_cast<size_t>(extra), '\x55');
    }
    return body;
}

// Sub-formats of WAVE_FORMAT_EXTENSIBLE, as their GUIDs are stored.
const std::string kPcmSubFormat("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71",
                                16);
const std::string floatSubFormat("\x03\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71",
                                 16);

// A WAVE_FORMAT_EXTENSIBLE format chunk: the 16 bytes, the extra size (22),
// valid bits, channel mask and sub-format.
inline std::string ExtensibleBody(int channels, uint32_t rate, int bits, int validBits,
                                  const std::string& subFormat = kPcmSubFormat) {
    std::string body = FormatBody(0xFFFE, channels, rate, bits);
    Put16(&body, 22);
    Put16(&body, static_cast<uint32_t>(validBits));
    Put32(&body, channels == 1 ? 0x4 : 0x3);  // front centre; front left and right
    return body + subFormat;
}

// RIFF/WAVE bytes; riffSize -1 writes the real size.
inline std::string Riff(const std::vector<Chunk>& chunks, int64_t riffSize = -1,
                        const std::string& form = "WAVE") {
    std::string body = form;
    for (const Chunk& chunk : chunks) {
        body += chunk.id;
        Put32(&body,
              static_cast<uint32_t>(chunk.declared >= 0 ? chunk.declared
                                                        : static_cast<int64_t>(chunk.body.size())));
        body += chunk.body;
        if (chunk.body.size() % 2 == 1 && chunk.declared < 0) body.push_back('\0');
    }
    std::string out = "RIFF";
    Put32(&out,
          static_cast<uint32_t>(riffSize >= 0 ? riffSize : static_cast<int64_t>(body.size())));
    return out + body;
}

// Sample bytes: frame i of a 16-bit sound holds i * 10 in every channel; an
// 8-bit sound holds 0x80 + i.
inline std::string Samples(int channels, int bits, int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                out.push_back(static_cast<char>(0x80 + i % 100));
            } else {
                Put16(&out, static_cast<uint32_t>(static_cast<uint16_t>(i * 10)));
            }
        }
    }
    return out;
}

inline std::string Wave(int channels, int bits, uint32_t rate, int frames) {
    return Riff(
        {{"fmt ", FormatBody(1, channels, rate, bits)}, {"data", Samples(channels, bits, frames)}});
}

// The engine on a held mixer, and a scratch folder below the program's
// folder, named after the test so that tests may run side by side.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::HoldAudioThread(true);
        // The mix holds only the buffers: no music from an earlier test.
        platform::SetMusicRenderer(nullptr);
        // Named first: a failed set-up still tears down only this folder,
        // never the program's folder itself.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const size_t hash =
            std::hash<std::string>{}(std::string(info->test_suite_name()) + "." + info->name());
        char name[16];
        std::snprintf(name, sizeof name, "s%08x", static_cast<unsigned>(hash));
        folder = name;
        ASSERT_EQ(voSound::Init(), 1);
        voSound::ClearTable();
        std::filesystem::remove_all(Absolute(""));
        std::filesystem::create_directories(Absolute(""));
        platform::SetBoxCapture(&boxes);
    }
    void TearDown() override {
        platform::SetBoxCapture(nullptr);
        voSound::ClearTable();
        voSound::Release();
        platform::HoldAudioThread(false);
        std::filesystem::remove_all(Absolute(""));
    }

    // The engine's name of a file in the scratch folder.
    std::string Name(const std::string& file) const { return folder + "\\" + file; }
    std::string Absolute(const std::string& file) const {
        return std::string(voSystem::ModuleFolder(0)) + folder + "/" + file;
    }
    void Write(const std::string& file, const std::string& bytes) const {
        std::ofstream(Absolute(file), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& file) const {
        std::ifstream in(Absolute(file), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::vector<int16_t> Mix(uint32_t frames) {
        std::vector<int16_t> out(frames * 2);
        platform::MixAudio(out.data(), frames);
        return out;
    }

    static const voSound::SoundObject& Object(int id) { return voSound::soundTable[id]; }

    std::string folder;
    platform::BoxCapture boxes;
};

}  // namespace soundtest

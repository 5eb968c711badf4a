// The RIFF reader: good files of every playable format, and damaged ones.
#include <cstdlib>

#include "platform/files.h"
#include "sound/wave_file.h"
#include "sound_fixture.h"

using namespace soundtest;
using voSound::ParseWave;
using voSound::WaveData;
using voSound::WaveResult;

namespace {

// The string carries raw bytes, so its length comes from size() and embedded zeros, common in
// headers and samples, stay part of the input. An empty string reaches ParseWave with size 0.
WaveResult Parse(const std::string& bytes, WaveData* wave) {
    return ParseWave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), wave);
}

}  // namespace

// Twelve combinations run. The rates 100 and 100000 are the accepted ends of the range; the
// refusal tests use 99 and 100001 just outside it. Seven frames make the 8-bit mono data an odd 7
// bytes.
TEST(WaveFile, ReadsEveryPlayableFormat) {
    for (int channels : {1, 2}) {
        for (int bits : {8, 16}) {
            for (uint32_t rate : {100u, 22050u, 100000u}) {
                WaveData wave;
                ASSERT_EQ(Parse(Wave(channels, bits, rate, 7), &wave), WaveResult::kOk);
                platform::WaveFormat format;
                ASSERT_TRUE(voSound::DecodeFormat(wave.format, &format));
                // The record is held at 18 bytes, the 16 PCM fields plus a two-byte extra size, so
                // code that reads wave.format can count on that field being there.
                EXPECT_EQ(wave.format.size(), 18u);
                EXPECT_EQ(format.channels, channels);
                EXPECT_EQ(format.bitsPerSample, bits);
                EXPECT_EQ(format.samplesPerSec, rate);
                // A block is one sample for each channel: 2 channels of 16 bits give 4 bytes, 1
                // channel of 8 bits gives 1. The clamping cases below cut sample data to multiples
                // of this size.
                EXPECT_EQ(format.blockAlign, channels * bits / 8);
                const std::string samples = Samples(channels, bits, 7);
                EXPECT_EQ(std::string(wave.samples.begin(), wave.samples.end()), samples);
            }
        }
    }
}

// Chunk order is free, so the samples cannot be cut to whole blocks until the format has been
// found as well. The 3-byte "LIST" body is followed by a pad byte; a reader that steps by the bare
// size would look for the next chunk one byte too early.
TEST(WaveFile, FindsChunksPastOthersAndPadding) {
    // An odd-sized chunk before "fmt ", "data" before "fmt ", a trailing chunk.
    const std::string bytes = Riff({{"LIST", "abc"},
                                    {"data", Samples(1, 16, 3)},
                                    {"fmt ", FormatBody(1, 1, 8000, 16)},
                                    {"junk", "zz"}});
    WaveData wave;
    ASSERT_EQ(Parse(bytes, &wave), WaveResult::kOk);
    // Three mono frames of 16 bits are 6 bytes; neither the pad byte nor the neighbouring chunks
    // may leak into them.
    EXPECT_EQ(wave.samples.size(), 6u);
}

// The rule differs by chunk: a "fmt " chunk that claims more than the file holds is refused, while
// an oversized "data" chunk is cut to the bytes present and then to whole blocks. If no whole
// block is left, the file is unreadable.
TEST(WaveFile, DamagedFilesAreRefusedOrClamped) {
    // Stereo at 16 bits makes a block 4 bytes, which the partial cases rely on: 39 bytes keep 36,
    // and 3 bytes keep none.
    const std::string format = FormatBody(1, 2, 22050, 16);
    const std::string samples = Samples(2, 16, 10);  // 40 bytes
    // A number after the chunk list replaces the RIFF size. In 4 + 24 + 8 + 21, the parts are
    // "WAVE", the whole fmt chunk (8 header, 16 body), the data header and 21 sample bytes, of
    // which 20 form whole blocks. In the cut header case, 12 + 24 + 5 leaves only 5 of the 8 bytes
    // of the data header. Sizes near 0xFFFFFFFF would wrap in 32-bit sums, so the bounds check has
    // to withstand them.
    struct Case {
        const char* what;
        std::string bytes;
        // kUnreadable stands for broken structure, kUnsupported for a well-formed record that
        // cannot be played. A tag 2 record with its 4 extra bytes present is unsupported; one that
        // announces 10 but holds 2 is unreadable.
        WaveResult result;
        // Compared only for kOk rows; the zeros in refused rows say nothing about what the reader
        // leaves in the wave.
        size_t sampleBytes;
    } cases[] = {
        {"empty", "", WaveResult::kUnreadable, 0},
        {"not RIFF", "RIFX" + Wave(1, 8, 8000, 4).substr(4), WaveResult::kUnreadable, 0},
        {"not WAVE", Riff({{"fmt ", format}, {"data", samples}}, -1, "AVI "),
         WaveResult::kUnreadable, 0},
        {"no fmt", Riff({{"data", samples}}), WaveResult::kUnreadable, 0},
        {"no data", Riff({{"fmt ", format}}), WaveResult::kUnreadable, 0},
        {"empty data", Riff({{"fmt ", format}, {"data", ""}}), WaveResult::kUnreadable, 0},
        {"fmt of 14 bytes", Riff({{"fmt ", format.substr(0, 14)}, {"data", samples}}),
         WaveResult::kUnreadable, 0},
        {"fmt beyond the file", Riff({{"data", samples}, {"fmt ", format, 4000}}),
         WaveResult::kUnreadable, 0},
        {"data beyond the file", Riff({{"fmt ", format}, {"data", samples, 1000000}}),
         WaveResult::kOk, 40},
        {"data of a huge size", Riff({{"fmt ", format}, {"data", samples, 0xFFFFFFFF}}),
         WaveResult::kOk, 40},
        {"RIFF size beyond the file", Riff({{"fmt ", format}, {"data", samples}}, 0xFFFFFFF0),
         WaveResult::kOk, 40},
        {"RIFF size cutting the data", Riff({{"fmt ", format}, {"data", samples}}, 4 + 24 + 8 + 21),
         WaveResult::kOk, 20},  // 21 bytes held, whole blocks only
        {"RIFF size before fmt", Riff({{"data", samples}, {"fmt ", format}}, 4 + 8 + 40),
         WaveResult::kUnreadable, 0},
        {"partial last block", Riff({{"fmt ", format}, {"data", samples.substr(0, 39)}}),
         WaveResult::kOk, 36},
        {"less than a block", Riff({{"fmt ", format}, {"data", samples.substr(0, 3)}}),
         WaveResult::kUnreadable, 0},
        {"chunk header cut", Riff({{"fmt ", format}, {"data", samples}}).substr(0, 12 + 24 + 5),
         WaveResult::kUnreadable, 0},
        {"extra size beyond fmt",
         Riff({{"fmt ", FormatBody(2, 1, 8000, 8, 10).substr(0, 20)}, {"data", samples}}),
         WaveResult::kUnreadable, 0},
        {"not PCM", Riff({{"fmt ", FormatBody(2, 1, 8000, 8, 4)}, {"data", samples}}),
         WaveResult::kUnsupported, 0},
        {"three channels", Riff({{"fmt ", FormatBody(1, 3, 8000, 16)}, {"data", samples}}),
         WaveResult::kUnsupported, 0},
        {"24 bits", Riff({{"fmt ", FormatBody(1, 1, 8000, 24)}, {"data", samples}}),
         WaveResult::kUnsupported, 0},
        {"99 Hz", Riff({{"fmt ", FormatBody(1, 1, 99, 16)}, {"data", samples}}),
         WaveResult::kUnsupported, 0},
        {"100001 Hz", Riff({{"fmt ", FormatBody(1, 1, 100001, 16)}, {"data", samples}}),
         WaveResult::kUnsupported, 0},
    };
    for (const Case& c : cases) {
        // A fresh wave for each row keeps samples from an earlier success from satisfying a later
        // check.
        WaveData wave;
        EXPECT_EQ(Parse(c.bytes, &wave), c.result) << c.what;
        if (c.result == WaveResult::kOk) {
            EXPECT_EQ(wave.samples.size(), c.sampleBytes) << c.what;
        }
    }
}

// WAVE_FORMAT_EXTENSIBLE with the PCM sub-format plays under the limits of
// format tag 1; its record is kept whole, as packs store it.
TEST(WaveFile, ExtensiblePcmReadsAsPcm) {
    // 40 bytes divide evenly by the block sizes of the accepted rows (4, 2 and 1), so nothing is
    // trimmed and the same samples serve them all.
    const std::string stereo = Samples(2, 16, 10);  // 40 bytes
    struct Case {
        const char* what;
        // ExtensibleBody takes channels, rate, stored bits and valid bits. Valid bits must lie
        // between 1 and the stored bits: 12 of 16 passes, 0 and 17 do not.
        std::string format;
        WaveResult result;
    } cases[] = {
        {"16-bit stereo", ExtensibleBody(2, 44100, 16, 16), WaveResult::kOk},
        {"8-bit mono", ExtensibleBody(1, 11025, 8, 8), WaveResult::kOk},
        {"12 valid bits of 16", ExtensibleBody(2, 22050, 16, 12), WaveResult::kOk},
        {"100000 Hz", ExtensibleBody(1, 100000, 16, 16), WaveResult::kOk},
        {"float sub-format", ExtensibleBody(1, 22050, 32, 32, floatSubFormat),
         WaveResult::kUnsupported},
        {"float sub-format of 16 bits", ExtensibleBody(2, 22050, 16, 16, floatSubFormat),
         WaveResult::kUnsupported},
        {"24 bits", ExtensibleBody(1, 22050, 24, 24), WaveResult::kUnsupported},
        {"three channels", ExtensibleBody(3, 22050, 16, 16), WaveResult::kUnsupported},
        {"99 Hz", ExtensibleBody(2, 99, 16, 16), WaveResult::kUnsupported},
        {"no valid bits", ExtensibleBody(2, 22050, 16, 0), WaveResult::kUnsupported},
        {"more valid bits than stored", ExtensibleBody(2, 22050, 16, 17), WaveResult::kUnsupported},
        {"extra size of 20",
         [] {
             std::string body = ExtensibleBody(2, 22050, 16, 16);
             // Byte 16 is the low byte of the little-endian extra size, normally 22. Cutting the
             // body to 18 + 20 = 38 bytes keeps length and field in agreement, so the row is
             // refused as unsupported, not as unreadable. The next row cuts to 30 without changing
             // the field and gets the other result.
             body[16] = 20;
             return body.substr(0, 38);
         }(),
         WaveResult::kUnsupported},
        {"extra bytes beyond the chunk", ExtensibleBody(2, 22050, 16, 16).substr(0, 30),
         WaveResult::kUnreadable},
    };
    for (const Case& c : cases) {
        WaveData wave;
        ASSERT_EQ(Parse(Riff({{"fmt ", c.format}, {"data", stereo}}), &wave), c.result) << c.what;
        if (c.result != WaveResult::kOk) continue;
        EXPECT_EQ(std::string(wave.format.begin(), wave.format.end()), c.format) << c.what;
        platform::WaveFormat format;
        ASSERT_TRUE(voSound::DecodeFormat(wave.format, &format));
        // DecodeFormat reports tag 1 although the stored bytes, compared above, still carry the
        // extensible tag. Code that needs the playable format must go through DecodeFormat and not
        // read the tag from wave.format.
        EXPECT_EQ(format.formatTag, 1) << c.what;
        EXPECT_TRUE(voSound::FormatPlayable(format)) << c.what;
        EXPECT_EQ(std::string(wave.samples.begin(), wave.samples.end()), stereo) << c.what;
    }
}

// libsndfile writes plain PCM as WAVE_FORMAT_EXTENSIBLE in its WAVEX files:
// the samples read back as the plain file's.
TEST(WaveFile, LibsndfileExtensibleFilesGiveTheSameSamples) {
    const std::string folder = "wavefile_libsndfile";
    std::filesystem::create_directories(folder);
    // The conversion needs the sndfile-convert program on the search path; without it the command
    // returns nonzero and the test fails.
    struct Case {
        int channels, bits;
        uint32_t rate;
        const char* encoding;
    } cases[] = {{2, 16, 44100, "-pcm16"}, {1, 16, 22050, "-pcm16"}, {1, 8, 11025, "-pcmu8"}};
    for (const Case& c : cases) {
        const std::string plain = folder + "/plain.wav";
        const std::string extensible = folder + "/extensible.wavex";
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the converter opens it.
        std::ofstream(plain, std::ios::binary) << Wave(c.channels, c.bits, c.rate, 300);
        const std::string command =
            std::string("sndfile-convert ") + c.encoding + " " + plain + " " + extensible;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(extensible, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GE(bytes.size(), 22u);
        // The tag sits at offset 20, after the 12-byte RIFF header and the 8-byte chunk header,
        // low byte first. Without this check, a converter that wrote plain PCM would let the test
        // pass without reaching the extensible path.
        ASSERT_EQ(bytes.substr(20, 2), "\xfe\xff") << command << ": not extensible";
        WaveData wave;
        ASSERT_EQ(Parse(bytes, &wave), WaveResult::kOk) << command;
        platform::WaveFormat format;
        ASSERT_TRUE(voSound::DecodeFormat(wave.format, &format));
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.bitsPerSample, c.bits);
        EXPECT_EQ(format.samplesPerSec, c.rate);
        EXPECT_EQ(std::string(wave.samples.begin(), wave.samples.end()),
                  Samples(c.channels, c.bits, 300))
            << command;
    }
    std::filesystem::remove_all(folder);
}

TEST(WaveFile, ReadsAFileThroughTheEnginePath) {
    const std::string folder = std::string(voSystem::ModuleFolder(0)) + "wavefile_test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Shot.WAV", std::ios::binary) << Wave(1, 16, 11025, 5);
    WaveData wave;
    // Backslashes and loose case, as engine paths are written.
    const std::string path = std::string(voSystem::ModuleFolder(0)) + "WAVEFILE_TEST\\shot.wav";
    EXPECT_EQ(voSound::ReadWaveFile(path.c_str(), &wave), WaveResult::kOk);
    EXPECT_EQ(wave.samples.size(), 10u);
    const std::string missing = std::string(voSystem::ModuleFolder(0)) + "wavefile_test\\none.wav";
    // A file that cannot be found gives the same result as a damaged one, so callers cannot tell
    // the two apart by it.
    EXPECT_EQ(voSound::ReadWaveFile(missing.c_str(), &wave), WaveResult::kUnreadable);
    std::filesystem::remove_all(folder);
}

namespace {

// A plain PCM file gets the 16-byte format chunk and, for an odd data size,
// its pad byte; any other record is written whole, extra bytes and all.
TEST(WaveFile, WrittenFilesKeepTheirRecordAndSamples) {
    const std::string folder = std::string(voSystem::ModuleFolder(0)) + "WAVEWRITE_TEST";
    std::filesystem::create_directories(folder);
    // FormatBody gives 16 bytes; the two zeros are the extra size that the stored record has and
    // the written chunk leaves out.
    const std::string pcm = FormatBody(1, 1, 8000, 8) + std::string(2, '\0');
    // 18 bytes plus 4 extra make 22, all of which must be written. The file is compared byte for
    // byte and not parsed.
    const std::string other = FormatBody(0xFFFE, 1, 22050, 16, 4);
    const struct {
        const char* name;
        std::string record;
        size_t samples;
        uint32_t formatChunk;
    } cases[] = {
        {"pcm.wav", pcm, 7, 16},
        {"other.wav", other, 8, 22},
    };
    for (const auto& c : cases) {
        WaveData wave;
        wave.format.assign(c.record.begin(), c.record.end());
        // 0x5A is 'Z', the letter the expected file is filled with below.
        wave.samples.assign(c.samples, 0x5A);
        const std::string path = folder + "/" + c.name;
        ASSERT_TRUE(voSound::WriteWaveFile(path.c_str(), wave)) << c.name;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(platform::ReadWholeFile(path.c_str(), 1 << 20, &bytes));
        const std::string file(bytes.begin(), bytes.end());
        const std::string expected = Riff(
            {{"fmt ", c.record.substr(0, c.formatChunk)}, {"data", std::string(c.samples, 'Z')}});
        EXPECT_EQ(file, expected) << c.name;
    }
    // Reading back closes the loop: the 16-byte chunk grows to the 18-byte record again, and the
    // pad byte after 7 samples is not taken for an eighth.
    WaveData back;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::ReadWholeFile((folder + "/pcm.wav").c_str(), 1 << 20, &bytes));
    ASSERT_EQ(ParseWave(bytes.data(), bytes.size(), &back), WaveResult::kOk);
    EXPECT_EQ(back.format, std::vector<uint8_t>(pcm.begin(), pcm.end()));
    EXPECT_EQ(back.samples, std::vector<uint8_t>(7, 0x5A));
    WaveData tooShort;
    // Ten bytes cannot fill the 16-byte format chunk, so the writer must report failure through
    // its return value.
    tooShort.format.assign(10, 0);
    EXPECT_FALSE(voSound::WriteWaveFile((folder + "/short.wav").c_str(), tooShort));
    std::filesystem::remove_all(folder);
}

}  // namespace

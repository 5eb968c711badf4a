// Sound packs: packing folders, finding entries, damaged packs, and streams
// refilled through their ring buffer (the play cursor placed by hand).
#include <cstring>

#include "sound/sound_controls.h"
#include "sound/sound_pack.h"
#include "sound_fixture.h"

using namespace soundtest;

namespace {

constexpr char kPackNotSet[] =  // パックファイル名が指定されていません
    "\x83\x70\x83\x62\x83\x4e\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xaa\x8e\x77\x92\xe8"
    "\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";
constexpr char kCannotRead[] =  // WAVEファイルを読み込めません
    "WAVE\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9"
    "\x82\xf1";
// Pack loads have their own wording for this, shorter than the one LoadObject shows, so the two
// constants must not be swapped.
constexpr char kNameTooLong[] =  // ファイル名が長すぎます
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7";

// The 18-byte format record of a PCM format, with extra bytes when asked.
std::string Record(int channels, int bits, uint32_t rate, int extra = 0) {
    // FormatBody gives 16 bytes and the 16-bit count of extra bytes makes 18. With extra = 32 the
    // record is 50 bytes long and its count field says 32.
    std::string record = FormatBody(1, channels, rate, bits);
    Put16(&record, static_cast<uint32_t>(extra));
    return record + std::string(static_cast<size_t>(extra), '\x33');
}

// Lays out one entry: data size, name with its zero byte, record size, record, data. The data size
// stands before the name, so a reader has to keep it until the record has been passed. A.WAV with
// an 18-byte record and 6 data bytes takes 4 + 6 + 4 + 18 + 6 = 38 bytes.
std::string Entry(const std::string& name, const std::string& record, const std::string& data) {
    std::string out;
    Put32(&out, static_cast<uint32_t>(data.size()));
    out += name;
    out.push_back('\0');
    Put32(&out, static_cast<uint32_t>(record.size()));
    return out + record + data;
}

// Keeps only the size of the format record; a test that needs its bytes cuts them out of the pack
// itself.
struct ParsedEntry {
    std::string name;
    uint32_t formatSize;
    std::string data;
};

// The entries of a pack as written, read here independently of the engine.
std::vector<ParsedEntry> Entries(const std::string& pack) {
    std::vector<ParsedEntry> entries;
    size_t at = 0;
    auto get32 = [&](size_t p) {
        // Goes through uint8_t so that bytes from 0x80 up are not sign-extended, and widens the
        // top byte to unsigned before the shift, where int could overflow.
        return static_cast<uint32_t>(
            static_cast<uint8_t>(pack[p]) | static_cast<uint8_t>(pack[p + 1]) << 8 |
            static_cast<uint8_t>(pack[p + 2]) << 16 |
            static_cast<uint32_t>(static_cast<uint8_t>(pack[p + 3])) << 24);
    };
    // Expects a whole pack: an entry that begins is taken to have its name's end and its sizes.
    // Damaged packs are given to the engine only.
    while (at + 4 <= pack.size()) {
        const uint32_t dataSize = get32(at);
        const size_t nul = pack.find('\0', at + 4);
        ParsedEntry entry{pack.substr(at + 4, nul - at - 4), get32(nul + 1), ""};
        // Skips the zero byte and the 4-byte record size, then the record itself, which leads to
        // the data.
        at = nul + 5 + entry.formatSize;
        entry.data = pack.substr(at, dataSize);
        at += dataSize;
        entries.push_back(entry);
    }
    return entries;
}

// Copies a range out of a playing buffer. A range that runs past the end comes back from the lock
// in two parts, which are joined here so callers can compare it as one string: 12000 bytes at
// 28000 of a 32000-byte ring are 4000 from the end and 8000 from the start.
std::string BufferBytes(platform::SoundBuffer* buffer, uint32_t offset, uint32_t bytes) {
    uint8_t *first, *second;
    uint32_t firstBytes, secondBytes;
    EXPECT_TRUE(platform::LockSoundBuffer(buffer, offset, bytes, &first, &firstBytes, &second,
                                          &secondBytes));
    std::string out(reinterpret_cast<char*>(first), firstBytes);
    if (second != nullptr) out.append(reinterpret_cast<char*>(second), secondBytes);
    // The copy is complete by now; the locked pointers are not used after this.
    platform::UnlockSoundBuffer(buffer);
    return out;
}

// Equal byte strings, or where they first differ.
::testing::AssertionResult Same(const std::string& actual, const std::string& expected) {
    // Reports sizes and a position because the strings compared reach 176400 bytes, far too many
    // to print on a failure.
    if (actual == expected) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                         << ", first difference at byte " << at;
}

}  // namespace

class SoundPack : public SoundTest {
protected:
    // The name is relative to the module folder, which SetPackFile puts in front of it.
    void UsePack(const std::string& file) { voSound::SetPackFile(Name(file).c_str()); }
};

TEST_F(SoundPack, ConvertPacksAFolderUnderUpperCaseNames) {
    std::filesystem::create_directories(Absolute("SE"));
    const std::string a = Wave(1, 16, 22050, 30);
    const std::string b = Wave(2, 8, 11025, 20);
    Write("SE/a.wav", a);
    Write("SE/B.WAV", b);
    Write("SE/notes.txt", "not a sound");
    // The folder was created as "SE" and is asked for as "se", so it must be found regardless of
    // case. The last argument, 1, starts the pack anew instead of appending.
    EXPECT_EQ(voSound::Convert(Name("pack.dat").c_str(), Name("se").c_str(), 1), 1);
    std::vector<ParsedEntry> entries = Entries(Read("pack.dat"));
    // Two entries from three files: the text file is passed over, while both spellings of the
    // extension are taken.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "A.WAV");
    EXPECT_EQ(entries[1].name, "B.WAV");
    // The file carries a 16-byte format chunk; the pack stores it with a 2-byte count of extra
    // bytes, 18 in all.
    EXPECT_EQ(entries[0].formatSize, 18u);
    EXPECT_EQ(entries[0].data, Samples(1, 16, 30));
    EXPECT_EQ(entries[1].data, Samples(2, 8, 20));

    UsePack("pack.dat");
    // Names are matched without regard to case: the entry is stored as A.WAV.
    const int id = voSound::LoadPack("a.wav", 2);
    ASSERT_EQ(id, 0);
    EXPECT_EQ(Object(id).fromPack, 1);
    EXPECT_EQ(Object(id).mixCount, 2);
    EXPECT_EQ(Object(id).echoCount, 0);
    EXPECT_EQ(Object(id).baseFrequency, 22050u);
    // Checks the second of the two buffers, which must hold the sound as well: 30 frames of 2
    // bytes.
    EXPECT_TRUE(Same(BufferBytes(Object(id).buffer[1], 0, 60), Samples(1, 16, 30)));
    // The object keeps the name it was asked for, not the upper-case one in the pack.
    EXPECT_EQ(std::string(Object(id).name), "a.wav");

    // Without deleting first, a second pass appends after the first.
    voSound::Convert(Name("pack.dat").c_str(), Name("se").c_str(), 0);
    EXPECT_EQ(Entries(Read("pack.dat")).size(), 4u);
    voSound::Convert(Name("pack.dat").c_str(), Name("se").c_str(), 1);
    EXPECT_EQ(Entries(Read("pack.dat")).size(), 2u);
    EXPECT_EQ(boxes.count, 0);
}

// An extensible PCM file keeps its whole format record in the pack and
// loads from it as plain PCM.
TEST_F(SoundPack, ExtensiblePcmEntriesLoad) {
    const std::string format = ExtensibleBody(1, 11025, 16, 16);
    Write("X.WAV", Riff({{"fmt ", format}, {"data", Samples(1, 16, 30)}}));
    voSound::AppendWave(Name("pack.dat").c_str(), Name("X.WAV").c_str());
    std::vector<ParsedEntry> entries = Entries(Read("pack.dat"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].formatSize, 40u);
    // Before the format record stand the 4-byte data size, "X.WAV" with its zero byte, and the
    // 4-byte record size: 14 bytes.
    EXPECT_EQ(Read("pack.dat").substr(4 + 6 + 4, 40), format);

    UsePack("pack.dat");
    const int id = voSound::LoadPack("x.wav", 1);
    ASSERT_EQ(id, 0);
    EXPECT_EQ(Object(id).baseFrequency, 11025u);
    EXPECT_TRUE(Same(BufferBytes(Object(id).buffer[0], 0, 60), Samples(1, 16, 30)));
    EXPECT_EQ(boxes.count, 0);
}

TEST_F(SoundPack, AnUnreadableFileGivesAnEmptyEntry) {
    // Begins like a wave file but has no chunks to read.
    Write("broken.wav", "RIFF....");
    voSound::AppendWave(Name("pack.dat").c_str(), Name("broken.wav").c_str());
    // This file is never written. Appending it still adds an entry, so a bad source file leaves a
    // visible gap in the pack and not a missing name.
    voSound::AppendWave(Name("pack.dat").c_str(), Name("missing.wav").c_str());
    std::vector<ParsedEntry> entries = Entries(Read("pack.dat"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "broken.wav");  // the part after the last backslash
    // The name is stored in lower case here: AppendWave keeps it as given, and it is Convert that
    // turns names to upper case.
    EXPECT_EQ(entries[0].formatSize, 0u);
    EXPECT_EQ(entries[0].data, "");
    EXPECT_EQ(entries[1].name, "missing.wav");

    UsePack("pack.dat");
    // The entry is found, but without a format or data it cannot be played, so the load fails with
    // the same message as a damaged one.
    EXPECT_EQ(voSound::LoadPack("broken.wav", 1), -1);
    EXPECT_EQ(boxes.text, std::string("voSound::LoadPack : ") + kCannotRead);
}

TEST_F(SoundPack, EntriesAreFoundPastExtraFormatBytes) {
    const std::string first = Samples(1, 16, 10);
    const std::string second = Samples(2, 16, 5);
    // The first record is 50 bytes long, so NEXT.WAV begins at byte 4 + 9 + 4 + 50 + 20 = 87. A
    // search that assumed 18-byte records would land 32 bytes too early.
    Write("pack.dat", Entry("LONG.WAV", Record(1, 16, 8000, 32), first) +
                          Entry("NEXT.WAV", Record(2, 16, 44100), second));
    UsePack("pack.dat");
    const int next = voSound::LoadPack("Next.Wav", 1);
    ASSERT_EQ(next, 0);
    EXPECT_EQ(Object(next).baseFrequency, 44100u);
    EXPECT_TRUE(Same(BufferBytes(Object(next).buffer[0], 0, 20), second));
    // Asks for the first entry after the second, so a search has to begin at the front of the pack
    // again.
    const int longer = voSound::LoadPack("long.wav", 1);
    ASSERT_EQ(longer, 1);
    EXPECT_TRUE(Same(BufferBytes(Object(longer).buffer[0], 0, 20), first));
    EXPECT_EQ(boxes.count, 0);
}

TEST_F(SoundPack, MissingPacksAndDamagedEntriesAreRefused) {
    const std::string good = Entry("GOOD.WAV", Record(1, 8, 8000), Samples(1, 8, 8));
    std::string cutData = Entry("CUT.WAV", Record(1, 8, 8000), Samples(1, 8, 100));
    // Its size field still says 100 while 90 bytes remain. With another entry behind it, skipping
    // 100 bytes would land 10 bytes inside that entry.
    cutData.resize(cutData.size() - 10);
    std::string noRate = Record(1, 8, 8000);
    // Bytes 8 to 11 of the record are the average bytes per second, the rate by which the length
    // in seconds is worked out.
    noRate[8] = noRate[9] = noRate[10] = noRate[11] = 0;
    std::string bigSkip;
    // A size this close to 2^32 would wrap in 32-bit arithmetic and lead back into the file, where
    // the intact entry behind it might then be found.
    Put32(&bigSkip, 0xFFFFFFF0);
    bigSkip += std::string("HUGE.WAV") + '\0';
    Put32(&bigSkip, 18);
    // Both loaders must refuse each of these packs. In several of them the entry asked for is
    // intact but lies behind a damaged one, and it must not be reached.
    struct Case {
        const char* what;
        std::string pack;
        const char* entry;
    } cases[] = {
        {"no such entry", good, "OTHER.WAV"},
        {"empty pack", "", "GOOD.WAV"},
        {"data cut short", cutData, "CUT.WAV"},
        {"entry after a cut one", cutData + good, "GOOD.WAV"},
        {"name without its end", good + std::string("\x10\0\0\0NAME", 8), "NAME"},
        {"name over 127 bytes", Entry(std::string(128, 'X'), Record(1, 8, 8000), "ab") + good,
         "GOOD.WAV"},
        {"skip beyond the file", bigSkip + good, "GOOD.WAV"},
        {"format record of 17 bytes", Entry("F.WAV", Record(1, 8, 8000).substr(0, 17), "abcd"),
         "F.WAV"},
        {"no byte rate", Entry("R.WAV", noRate, "abcd"), "R.WAV"},
        {"size field cut", good.substr(0, good.size()) + "\x01\x02", "Z.WAV"},
    };
    UsePack("pack.dat");
    for (const Case& c : cases) {
        // The file is replaced under the same path in each round, so the loaders have to read it
        // afresh.
        Write("pack.dat", c.pack);
        boxes.count = 0;
        EXPECT_EQ(voSound::LoadPack(c.entry, 1), -1) << c.what;
        EXPECT_EQ(voSound::LoadStream(c.entry, 0), -1) << c.what;
        // One box from each loader; the text compared next is the later one, from LoadStream.
        EXPECT_EQ(boxes.count, 2) << c.what;
        EXPECT_EQ(boxes.text, std::string("voSound::LoadStream : ") + kCannotRead) << c.what;
    }
    Write("pack.dat", good);
    // The id is 0, so none of the refused loads kept a slot, and the loaders work again once the
    // pack is sound.
    EXPECT_EQ(voSound::LoadPack("good.wav", 1), 0);

    // No pack set, a pack that is missing, a folder.
    for (const std::string& path : {std::string(), Name("none.dat"), std::string(folder)}) {
        // Writes the stored path directly, since SetPackFile would put the module folder in front
        // even of an empty name.
        std::strcpy(voSound::soundPackPath,
                    path.empty() ? "" : (std::string(voSystem::ModuleFolder(0)) + path).c_str());
        EXPECT_EQ(voSound::LoadPack("good.wav", 1), -1) << path;
        EXPECT_EQ(boxes.text, std::string("voSound::LoadPack : ") + kPackNotSet) << path;
    }
    voSound::SetPackFile(std::string(300, 'p').c_str());  // longer than a pack path holds
    EXPECT_EQ(voSound::LoadStream("good.wav", 0), -1);
    EXPECT_EQ(boxes.text, std::string("voSound::LoadStream : ") + kPackNotSet);

    // One byte past the 30 that fit. The pack path is still unusable at this point, so the message
    // also shows that the name is checked before the pack.
    EXPECT_EQ(voSound::LoadPack(std::string(31, 'a').c_str(), 1), -1);
    EXPECT_EQ(boxes.text, std::string("voSound::LoadPack : ") + kNameTooLong);
    EXPECT_EQ(voSound::LoadStream(std::string(31, 'a').c_str(), 0), -1);
    EXPECT_EQ(boxes.text, std::string("voSound::LoadStream : ") + kNameTooLong);
}

TEST_F(SoundPack, ShortSoundsAreNotStreamed) {
    // 22050 Hz, 16-bit stereo: 88200 bytes a second.
    Write("pack.dat", Entry("FOUR.WAV", Record(2, 16, 22050), std::string(4 * 88200, '\1')) +
                          Entry("TEN.WAV", Record(2, 16, 22050), std::string(10 * 88200, '\2')));
    UsePack("pack.dat");
    // Four seconds fit exactly into the four-second ring, so the sound is loaded whole as an
    // ordinary object. A stream data size of 0 is what marks it as not streamed.
    const int four = voSound::LoadStream("four.wav", 0);
    ASSERT_EQ(four, 0);
    EXPECT_EQ(Object(four).stream.dataSize, 0u);
    EXPECT_EQ(Object(four).fromPack, 1);
    EXPECT_EQ(Object(four).mixCount, 1);
    EXPECT_EQ(platform::SoundBufferBytes(Object(four).buffer[0]), 4u * 88200);

    const int ten = voSound::LoadStream("ten.wav", 0);
    ASSERT_EQ(ten, 1);
    const voSound::StreamState& stream = Object(ten).stream;
    EXPECT_EQ(stream.dataSize, 882000u);
    // Four seconds of sound, 4 × 88200 bytes, split into two halves so that one can be refilled
    // while the other plays.
    EXPECT_EQ(stream.bufferSize, 352800u);
    EXPECT_EQ(stream.halfSize, 176400u);
    EXPECT_EQ(platform::SoundBufferBytes(Object(ten).buffer[0]), 352800u);
    EXPECT_EQ(Object(ten).echoCount, -1);
    // Loading fills the first half only.
    EXPECT_EQ(stream.consumed, 176400u);
    EXPECT_TRUE(Same(BufferBytes(Object(ten).buffer[0], 0, 4), std::string(4, '\2')));
    // The second half stays silent until the first call to Streaming, so that call has to come
    // before the cursor gets there.
    EXPECT_TRUE(Same(BufferBytes(Object(ten).buffer[0], 176400, 4), std::string(4, '\0')));
}

TEST_F(SoundPack, StreamsRefillTheRingAsTheCursorMoves) {
    // Ten seconds whose every 4-byte frame holds its own number.
    std::string data;
    // Numbered frames make any 4 bytes of the ring tell where in the data they came from, so a
    // shifted or repeated copy cannot pass as right.
    for (uint32_t frame = 0; frame < 220500; ++frame) Put32(&data, frame);
    // Puts the music behind another entry, so offsets counted from the start of the file and from
    // the start of the data differ.
    const std::string head = Entry("SKIP.WAV", Record(1, 8, 8000), "xyz");
    Write("pack.dat", head + Entry("MUSIC.WAV", Record(2, 16, 22050), data));
    UsePack("pack.dat");
    // 4002 is not a multiple of the 4-byte frame and is rounded down to 4000; a loop that began
    // inside a frame would mix up the channels.
    const int id = voSound::LoadStream("music.wav", 4002);
    ASSERT_EQ(id, 0);
    const voSound::StreamState& stream = Object(id).stream;
    EXPECT_EQ(stream.loopStart - stream.dataStart, 4000u);  // whole frames
    platform::SoundBuffer* ring = Object(id).buffer[0];

    voSound::Play(id, -1);
    // The ring buffer loops even for a single play, since the cursor has to go round it many
    // times. Whether the data repeats is kept apart, in the object's loopFlag.
    EXPECT_EQ(platform::SoundStatus(ring), platform::kStatusPlaying | platform::kStatusLooping);
    // Cursor is where playback is put before the call; writtenAt is an offset in the ring and
    // dataOffset one in the sound. A refill is due only once the cursor has entered the part
    // written last, which leaves the part before it free. The final 176400 bytes come as two
    // pieces of 88200.
    struct Step {
        uint32_t cursor;
        bool refill;
        uint32_t writtenAt, bytes, dataOffset;
    } steps[] = {
        {0, true, 176400, 176400, 176400},  // the second half at once
        {100, false, 0, 0, 0},              // still in the first half
        {176400, true, 0, 176400, 352800},  // the first half is free
        {200000, false, 0, 0, 0},
        {352000, false, 0, 0, 0},
        {400, true, 176400, 176400, 529200},  // wrapped past the end
        {176404, true, 0, 88200, 705600},     // the tail in two halves
        {180000, false, 0, 0, 0},
        {1000, true, 88200, 88200, 793800},
    };
    uint32_t consumed = stream.consumed;
    for (const Step& step : steps) {
        platform::SetSoundPosition(ring, step.cursor);
        ASSERT_EQ(voSound::Streaming(), 1);
        // Once the data is read out, consumed starts again at the loop offset.
        const uint32_t wrapped = stream.consumed < consumed ? 882000 - 4000 : 0;
        const uint32_t read = stream.consumed + wrapped - consumed;
        if (!step.refill) {
            EXPECT_EQ(read, 0u) << step.cursor;
            continue;
        }
        EXPECT_EQ(read, step.bytes) << step.cursor;
        EXPECT_EQ(stream.lastWriteStart, step.writtenAt) << step.cursor;
        EXPECT_TRUE(Same(BufferBytes(ring, step.writtenAt, step.bytes),
                         data.substr(step.dataOffset, step.bytes)))
            << step.cursor;
        consumed = stream.consumed;
    }
    // The data is read out: back to the loop start; Play does not loop it.
    EXPECT_EQ(stream.filePos, stream.loopStart);
    // Two refills are still to come: the first writes silence behind the tail, the second stops
    // the buffer. Stopping at once would cut off data already written but not yet heard.
    EXPECT_EQ(stream.endCountdown, 2);
    // The last piece was written at 88200, so the cursor entering it frees the ring from 176400
    // on.
    platform::SetSoundPosition(ring, 88200);
    voSound::Streaming();  // one refill of silence
    EXPECT_EQ(stream.endCountdown, 1);
    EXPECT_TRUE(Same(BufferBytes(ring, 176400, 176400), std::string(176400, '\0')));
    EXPECT_EQ(platform::SoundStatus(ring), platform::kStatusPlaying | platform::kStatusLooping);
    // The cursor is now in the silence, so the last of the data has been played.
    platform::SetSoundPosition(ring, 176400);
    voSound::Streaming();  // and then it stops
    EXPECT_EQ(platform::SoundStatus(ring), 0u);
    EXPECT_EQ(boxes.count, 0);
}

TEST_F(SoundPack, ALoopingStreamGoesOnAtItsLoopStart) {
    std::string data;
    // The pattern repeats every 251 bytes, which divides neither 8000 nor 16000, so data taken
    // from a wrong block does not look right by chance.
    for (uint32_t frame = 0; frame < 48000; ++frame) data.push_back(static_cast<char>(frame % 251));
    Write("pack.dat", Entry("LOOP.WAV", Record(1, 8, 8000), data));  // 6 s at 8000 bytes a second
    UsePack("pack.dat");
    const int id = voSound::LoadStream("loop.wav", 16000);
    ASSERT_EQ(id, 0);
    const voSound::StreamState& stream = Object(id).stream;
    platform::SoundBuffer* ring = Object(id).buffer[0];
    EXPECT_EQ(stream.bufferSize, 32000u);
    voSound::PlayLoop(id, -1);
    EXPECT_EQ(Object(id).loopFlag, 1);
    // Loaded 16000; then 16000 at 16000, and the tail 16000 as 8000 at 0
    // and 8000 at 8000, which reaches the end and goes back to the loop start.
    for (uint32_t cursor : {0u, 16000u, 0u}) {
        platform::SetSoundPosition(ring, cursor);
        voSound::Streaming();
    }
    // At the end of the data the count goes back to the loop offset, 16000, and not to zero.
    EXPECT_EQ(stream.consumed, 16000u);
    EXPECT_EQ(stream.filePos, stream.loopStart);
    // A looping stream has no ending to count down to, unlike one started with Play.
    EXPECT_EQ(stream.endCountdown, 0);
    EXPECT_TRUE(Same(BufferBytes(ring, 0, 16000), data.substr(32000, 16000)));
    // The last piece lies at 8000, so entering it frees the second half, which takes the data from
    // the loop start on.
    platform::SetSoundPosition(ring, 8000);
    voSound::Streaming();
    EXPECT_TRUE(Same(BufferBytes(ring, 16000, 16000), data.substr(16000, 16000)));
    EXPECT_EQ(platform::SoundStatus(ring), platform::kStatusPlaying | platform::kStatusLooping);

    // Pausing a stream resumes it looping where it stopped.
    platform::SetSoundPosition(ring, 1234);
    voSound::Pause(id, -1);
    EXPECT_EQ(platform::SoundStatus(ring), 0u);
    // The same call resumes a paused buffer; it must set the looping bit again, or the stream
    // would end at the end of the ring.
    voSound::Pause(id, -1);
    EXPECT_EQ(platform::SoundStatus(ring), platform::kStatusPlaying | platform::kStatusLooping);
    EXPECT_EQ(platform::SoundPlayCursor(ring), 1234u);
    // A play rewinds: the ring's start is the data's start again.
    voSound::Play(id, -1);
    // Half the ring has been read anew from the beginning of the data, not from the loop start.
    EXPECT_EQ(stream.consumed, 16000u);
    EXPECT_EQ(Object(id).loopFlag, 0);
    EXPECT_TRUE(Same(BufferBytes(ring, 0, 16000), data.substr(0, 16000)));
    EXPECT_EQ(boxes.count, 0);
}

TEST_F(SoundPack, AnEightBitStreamEndsInItsOwnSilence) {
    // Five seconds: after the first 16000 bytes, 24000 remain. That is less than two halves of
    // 16000, so they are shared out as 12000 and 12000.
    Write("pack.dat", Entry("S.WAV", Record(1, 8, 8000), std::string(40000, '\x10')));
    UsePack("pack.dat");
    const int id = voSound::LoadStream("s.wav", 0);
    platform::SoundBuffer* ring = Object(id).buffer[0];
    voSound::Play(id, -1);
    // 12000 at 16000, the last 12000 at 28000 (wrapping), then silence.
    for (uint32_t cursor : {0u, 16000u, 0u}) {
        platform::SetSoundPosition(ring, cursor);
        voSound::Streaming();
    }
    EXPECT_EQ(Object(id).stream.endCountdown, 1);
    // This range runs over the end of the ring, 4000 bytes before it and 8000 after.
    EXPECT_TRUE(Same(BufferBytes(ring, 28000, 12000), std::string(12000, '\x10')));
    // Silence in unsigned 8-bit sound is 0x80; bytes of zero would be its lowest value and click.
    // It follows the data directly, at 8000.
    EXPECT_TRUE(Same(BufferBytes(ring, 8000, 16000), std::string(16000, '\x80')));
    EXPECT_EQ(platform::SoundStatus(ring), platform::kStatusPlaying | platform::kStatusLooping);
    // Lies within the silence from 8000 to 24000, so the sound has been heard to its end.
    platform::SetSoundPosition(ring, 16000);
    voSound::Streaming();
    EXPECT_EQ(platform::SoundStatus(ring), 0u);
}

TEST_F(SoundPack, AStreamWhosePackFailsIsReportedOnceAndStopped) {
    Write("pack.dat", Entry("S.WAV", Record(1, 8, 8000), std::string(48000, '\x10')));
    UsePack("pack.dat");
    const int id = voSound::LoadStream("s.wav", 0);
    platform::SoundBuffer* ring = Object(id).buffer[0];
    voSound::Play(id, -1);
    // Removed while the stream plays: the next refill opens the pack again and cannot find it.
    std::filesystem::remove(Absolute("pack.dat"));
    EXPECT_EQ(voSound::Streaming(), 0);
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.text, std::string("voSound::Streaming : ") + kPackNotSet);
    EXPECT_EQ(platform::SoundStatus(ring), 0u);
    // The failed stream was stopped, so the next call has nothing to refill. Without that, a
    // program calling Streaming in its main loop would show a box each time.
    EXPECT_EQ(voSound::Streaming(), 1);
    EXPECT_EQ(boxes.count, 1);

    // A pack cut short since: the refill pads with silence and ends the data.
    Write("pack.dat",
          Entry("S.WAV", Record(1, 8, 8000), std::string(48000, '\x10')).substr(0, 30000));
    // Of the 30000 bytes, 32 are the entry's header and 29968 its data. The rewind reads 16000 of
    // them, which leaves 13968 for the next refill.
    voSound::Play(id, -1);
    EXPECT_EQ(Object(id).stream.consumed, 16000u);
    platform::SetSoundPosition(ring, 0);
    voSound::Streaming();
    // A read that comes up short counts as the end of the data, so the stream runs out quietly
    // instead of reporting an error.
    EXPECT_EQ(Object(id).stream.endCountdown, 2);
    const std::string refill = BufferBytes(ring, 16000, 16000);
    EXPECT_EQ(refill.substr(0, 100), std::string(100, '\x10'));
    // The 2032 bytes the pack could not supply are silence.
    EXPECT_EQ(refill.substr(16000 - 100), std::string(100, '\x80'));
    EXPECT_EQ(boxes.count, 1);
}

TEST_F(SoundPack, ReloadsReadEachObjectsOwnPack) {
    Write("one.dat", Entry("A.WAV", Record(1, 16, 11025), Samples(1, 16, 20)));
    Write("two.dat", Entry("B.WAV", Record(1, 8, 8000), std::string(48000, '\x20')));
    UsePack("one.dat");
    const int a = voSound::LoadPack("a.wav", -2);
    UsePack("two.dat");
    const int b = voSound::LoadStream("b.wav", 8000);
    voSound::SetVolumeLevel(b, -3, 0);
    // Names a pack that this test never writes. The reload can succeed only if each object goes
    // back to the pack it was loaded from.
    UsePack("elsewhere.dat");
    voSound::RestoreAll();
    EXPECT_EQ(boxes.count, 0);
    EXPECT_EQ(Object(a).inUse, 1);
    EXPECT_EQ(Object(a).mixCount, 2);
    EXPECT_EQ(Object(a).echoCount, -1);
    EXPECT_TRUE(Same(BufferBytes(Object(a).buffer[1], 0, 40), Samples(1, 16, 20)));
    // The second object comes back as a stream, with its loop offset, and not as an ordinary
    // sound.
    EXPECT_EQ(Object(b).stream.dataSize, 48000u);
    EXPECT_EQ(Object(b).stream.loopStart - Object(b).stream.dataStart, 8000u);
    EXPECT_EQ(Object(b).volume[0], -300);
    // Reading from the objects' own packs must not change which pack the next load uses.
    EXPECT_EQ(std::string(voSound::soundPackPath),
              std::string(voSystem::ModuleFolder(0)) + Name("elsewhere.dat"));
}

namespace {

// The pack tool's readers: the listing in the pack's order, one entry read
// whole, and the outcome told apart for a missing pack, a cut entry, an
// absent name, an empty entry and a record no buffer plays.
TEST_F(SoundPack, ListingAndReadingTellEveryOutcome) {
    const std::string mono = Record(1, 16, 22050);
    // Two extra bytes make this record 20 bytes long, so the comparisons below show whether the
    // extra bytes are kept.
    const std::string stereo = Record(2, 8, 11025, 2);
    // The last entry is complete but has three channels, so it can be listed and yet not played.
    // It stands at the end so that cutting one byte off the pack damages it alone.
    const std::string good = Entry("A.WAV", mono, std::string(6, '\x11')) +
                             Entry("B.WAV", stereo, std::string(5, '\x22')) +
                             Entry("EMPTY.WAV", "", "") +
                             Entry("ODD.WAV", FormatBody(1, 3, 22050, 16) + std::string(2, '\0'),
                                   std::string(6, '\x33'));
    Write("good.pak", good);
    std::vector<voSound::PackSound> sounds;
    ASSERT_EQ(voSound::ListPack(Name("good.pak").c_str(), &sounds), voSound::PackStatus::kOk);
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[0].name, "A.WAV");
    EXPECT_EQ(sounds[0].format, std::vector<uint8_t>(mono.begin(), mono.end()));
    // The listing gives the size as stored, 5 bytes, even though reading the entry yields 4.
    EXPECT_EQ(sounds[1].dataSize, 5u);
    EXPECT_TRUE(sounds[2].format.empty());

    voSound::WaveData wave;
    ASSERT_EQ(voSound::ReadPackEntry(Name("good.pak").c_str(), "b.wav", &wave),
              voSound::PackStatus::kOk);
    EXPECT_EQ(wave.format, std::vector<uint8_t>(stereo.begin(), stereo.end()));
    // Two 8-bit channels make blocks of 2 bytes, so the odd fifth byte is dropped.
    EXPECT_EQ(wave.samples, std::vector<uint8_t>(4, 0x22));  // whole blocks of 2 bytes

    Write("cut.pak", good.substr(0, good.size() - 1));
    // Two stray bytes are too few for a size field. A search for an absent name runs into them and
    // reports damage, while the same name in the intact pack is merely not there.
    Write("tail.pak", good + "\x01\x02");
    // The listing and the read have separate results because listing does not judge the entries:
    // an empty one and one with an unplayable format are listed as fine and refused only when
    // read.
    const struct {
        const char* pack;
        const char* name;
        voSound::PackStatus listed, read;
    } cases[] = {
        {"none.pak", "A.WAV", voSound::PackStatus::kNoPack, voSound::PackStatus::kNoPack},
        {"cut.pak", "ODD.WAV", voSound::PackStatus::kDamaged, voSound::PackStatus::kDamaged},
        {"tail.pak", "C.WAV", voSound::PackStatus::kDamaged, voSound::PackStatus::kDamaged},
        {"good.pak", "C.WAV", voSound::PackStatus::kOk, voSound::PackStatus::kNoEntry},
        {"good.pak", "EMPTY.WAV", voSound::PackStatus::kOk, voSound::PackStatus::kEmptyEntry},
        {"good.pak", "ODD.WAV", voSound::PackStatus::kOk, voSound::PackStatus::kBadFormat},
    };
    for (const auto& c : cases) {
        // The same outputs are passed to each call, so they still hold earlier results; only the
        // status is compared here.
        EXPECT_EQ(voSound::ListPack(Name(c.pack).c_str(), &sounds), c.listed) << c.pack;
        EXPECT_EQ(voSound::ReadPackEntry(Name(c.pack).c_str(), c.name, &wave), c.read)
            << c.pack << " " << c.name;
    }
    // Nothing of this shows an error box: the tool reports for itself.
    EXPECT_EQ(boxes.count, 0);
}

TEST_F(SoundPack, AnEntryWrittenOutReadsBackAsItWasPacked) {
    Write("in.wav", Wave(2, 16, 44100, 100));
    // Packs the scratch folder itself, where the wave file is found and stored as IN.WAV.
    voSound::Convert(Name("x.pak").c_str(), folder.c_str(), 1);
    voSound::WaveData packed, written;
    ASSERT_EQ(voSound::ReadPackEntry(Name("x.pak").c_str(), "IN.WAV", &packed),
              voSound::PackStatus::kOk);
    ASSERT_TRUE(voSound::WriteWaveFile(Absolute("out.wav").c_str(), packed));
    // Plain PCM keeps the 16-byte format chunk such files carry: the file is
    // the one packed, byte for byte.
    EXPECT_TRUE(Same(Read("out.wav"), Read("in.wav")));
    // The file holds a 16-byte format chunk and the pack an 18-byte record. The formats can only
    // be equal because reading a file adds the missing count again.
    ASSERT_EQ(voSound::ReadWaveFile(Absolute("out.wav").c_str(), &written),
              voSound::WaveResult::kOk);
    EXPECT_EQ(written.format, packed.format);
    EXPECT_EQ(written.samples, packed.samples);
}

}  // namespace

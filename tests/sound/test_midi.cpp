// MIDI: the MCI command interpreter, the MIDI file check, a piece rendered
// to its end (the mixer stepped by hand) and the engine's MIDI state.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/events.h"
#include "platform/messages.h"
#include "platform/midi.h"
#include "sound/midi.h"
#include "sound/sound.h"
#include "system/services.h"
#include "system/shell.h"

using platform::MciSendString;

namespace {

// Most significant byte first, as MIDI files store their numbers: 480 becomes 00 00 01 E0. The
// braces build the string from single characters, so zero bytes stay in it.
std::string Big32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The size written is the body's real one; cases that need a false size put the id and Big32
// together by hand.
std::string Chunk(const char* id, const std::string& body) {
    return id + Big32(body.size()) + body;
}

// A header of format 0 with the given track count, 480 ticks a quarter.
std::string Header(int tracks = 1, int division = 480) {
    // The division is split into two bytes: 480 is 01 E0. With the top bit set it means SMPTE time
    // instead, the high byte being the negated frame rate and the low byte the ticks a frame:
    // 0xE728 is E7 = -25 and 28 = 40 ticks.
    return Chunk("MThd",
                 std::string{0, 0, 0, static_cast<char>(tracks), static_cast<char>(division >> 8),
                             static_cast<char>(division & 0xFF)});
}

// Middle C for 240 ticks (a quarter of a second at the default tempo).
const std::string noteTrack = std::string("\x00\x90\x3c\x64", 4) +
                              std::string("\x81\x70\x80\x3c\x00", 5) +
                              std::string("\x00\xff\x2f\x00", 4);
// Must stand below noteTrack, since strings at this level are built from top to bottom. The note's
// end carries the delta 81 70, that is 1 * 128 + 112 = 240 ticks, half a quarter note of half a
// second.
const std::string shortPiece = Header() + Chunk("MTrk", noteTrack);

// Run before each test so that a message left by an earlier one is not counted.
void Drain() {
    platform::Message message;
    while (platform::TakeMessage(&message)) {
    }
}

// The notifications waiting in the queue.
int Notifications() {
    // Counting empties the queue, messages of other kinds included, so a second call reports only
    // what came since the first.
    int count = 0;
    platform::Message message;
    while (platform::TakeMessage(&message)) {
        if (message.message == MM_MCINOTIFY && message.wParam == MCI_NOTIFY_SUCCESSFUL) ++count;
    }
    return count;
}

// Moves the piece on by mixing, not by waiting, so the tests take no real time for it. It goes in
// blocks of 1024 stereo frames and rounds up to a whole block, so it may run slightly past the
// time asked for. The audio thread has to be held, or it would mix as well.
void Render(double seconds) {
    std::vector<int16_t> out(2048);
    for (double done = 0; done < seconds; done += 1024.0 / platform::kDeviceRate) {
        platform::MixAudio(out.data(), 1024);
    }
}

// Puts mode and error into one string so that a test can compare either. On an error the reply is
// not read, as it may not have been filled.
std::string Status() {
    char reply[32];
    const uint32_t error = MciSendString("status midi mode", reply, sizeof reply);
    return error == 0 ? reply : "error " + std::to_string(error);
}

// Holds the audio thread, so a piece advances only through Render, and gives each test a folder
// with a playable piece.mid. The folder lies below the program's folder because the engine takes
// names relative to it, while direct MCI commands use the full path.
class Midi : public ::testing::Test {
protected:
    void SetUp() override {
        platform::HoldAudioThread(true);
        folder = std::string(voSystem::ModuleFolder(0)) + "midi_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        Write("piece.mid", shortPiece);
        Drain();
    }
    void TearDown() override {
        // Comes first: the trace is a local vector of the test body and is gone by now, so the
        // close command below must not be recorded into it.
        platform::SetMciTrace(nullptr);
        // The result is ignored, since many tests end with nothing open. Closing here keeps the
        // alias from being taken when the next test opens a piece.
        MciSendString("close midi", nullptr, 0);
        platform::HoldAudioThread(false);
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& file, const std::string& bytes) {
        std::ofstream(folder + "/" + file, std::ios::binary) << bytes;
    }
    // Only builds the command; the caller sends it. The quotes are part of the syntax, as the
    // interpreter test shows by leaving them out.
    std::string Open(const std::string& file) {
        return "open \"" + folder + "/" + file + "\" type sequencer alias midi";
    }
    // The engine's name for a file, relative to the program's folder.
    std::string Relative(const std::string& file) {
        // Cuts the program's folder off by its length and joins the file name with a backslash,
        // the separator the engine's names use.
        return folder.substr(std::strlen(voSystem::ModuleFolder(0))) + "\\" + file;
    }
    std::string folder;
};

}  // namespace

// Most refused cases spoil one thing in an otherwise good file. The frame rate must be 24, 25, 29
// (for 29.97) or 30, so E9 = -23 fails. A delta has at most four bytes. The track size 0xFFFFFFFF
// catches a check that adds in 32 bits: the body starts at byte 22, and 22 + 0xFFFFFFFF would wrap
// to 21, inside the file.
TEST(MidiFile, OnlyWellFormedFilesPass) {
    const std::string track = Chunk("MTrk", noteTrack);
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"a note", shortPiece, true},
        {"two tracks", Header(2) + track + track, true},
        {"an unknown chunk between", Header(2) + track + Chunk("XFIH", "abc") + track, true},
        {"running status, sysex, meta",
         Header() +
             Chunk("MTrk", std::string("\x00\x90\x3c\x64\x10\x3e\x64\x00\xf0\x02\x7e\xf7"
                                       "\x00\xff\x51\x03\x07\xa1\x20\x00\xc0\x05\x00\xff\x2f\x00",
                                       26)),
         true},
        {"empty", "", false},
        {"not MThd", "MThx" + shortPiece.substr(4), false},
        {"header cut", shortPiece.substr(0, 12), false},
        {"header size beyond the file", "MThd" + Big32(1000) + shortPiece.substr(8), false},
        {"no tracks", Header(0), false},
        {"fewer tracks than announced", Header(2) + track, false},
        {"division 0", Header(1, 0) + track, false},
        {"25 SMPTE frames of 40 ticks", Header(1, 0xE728) + track, true},
        {"29.97 SMPTE frames of 1 tick", Header(1, 0xE301) + track, true},
        {"23 SMPTE frames", Header(1, 0xE928) + track, false},
        {"SMPTE frames of no ticks", Header(1, 0xE800) + track, false},
        {"track size beyond the file", Header() + "MTrk" + Big32(100) + noteTrack, false},
        {"track size of 4 GiB", Header() + "MTrk" + Big32(0xFFFFFFFF) + noteTrack, false},
        {"event cut short", Header() + Chunk("MTrk", std::string("\x00\x90\x3c", 3)), false},
        {"running status without a status",
         Header() + Chunk("MTrk", std::string("\x00\x3c\x64", 3)), false},
        {"data byte with its top bit", Header() + Chunk("MTrk", std::string("\x00\x90\xbc\x64", 4)),
         false},
        {"delta of five bytes",
         Header() + Chunk("MTrk", std::string("\x81\x81\x81\x81\x01\x90\x3c\x64", 8)), false},
        {"meta length beyond the track",
         Header() + Chunk("MTrk", std::string("\x00\xff\x01\x7f\x41", 5)), false},
        {"sysex length beyond the track",
         Header() + Chunk("MTrk", std::string("\x00\xf0\x05\x01", 4)), false},
        {"system common event", Header() + Chunk("MTrk", std::string("\x00\xf2\x00\x00", 4)),
         false},
    };
    for (const Case& c : cases) {
        // The size is passed along because the bytes contain zeros; a length taken from a C string
        // would stop at the first.
        EXPECT_EQ(
            platform::ValidMidi(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()),
            c.valid)
            << c.what;
    }
}

namespace {

// An empty result stands for a file that was refused.
std::string Copy(const std::string& file) {
    const std::vector<uint8_t> copy =
        platform::SequencerCopy(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    return {copy.begin(), copy.end()};
}

// A tempo event at delta 0 with its three bytes, highest first: 1000000 microseconds a quarter
// note is 0F 42 40. Values must fit in 24 bits.
std::string Tempo(uint32_t microseconds) {
    return std::string("\x00\xff\x51\x03", 4) + static_cast<char>(microseconds >> 16) +
           static_cast<char>(microseconds >> 8) + static_cast<char>(microseconds);
}

}  // namespace

// The sequencer reads a header of 6 bytes and the tracks it announces, and
// only divisions in ticks a quarter note.
TEST(MidiFile, TheSequencerGetsHeaderAndTracksOnly) {
    const std::string track = Chunk("MTrk", noteTrack);
    const std::string second = Chunk("MTrk", std::string("\x00\xff\x2f\x00", 4));
    // A tempo change inside a track, running status across it.
    const std::string tempoInside = std::string("\x00\x90\x3c\x64", 4) + Tempo(250000) +
                                    std::string("\x10\x3c\x00", 3) +
                                    std::string("\x00\xff\x2f\x00", 4);
    // The header declares 8 bytes: format 1, two tracks, 96 ticks, then two extra bytes. The copy
    // must drop the extra ones and declare 6, yet the tracks have to be looked for after all 8.
    const std::string eightByteHeader = Chunk("MThd", std::string{0, 1, 0, 2, 0, 96, 0x55, 0x55});
    // SMPTE time is turned into quarter notes of one second: 25 frames of 40 ticks become a
    // division of 1000, with a tempo of 1000000 put at the start of the first track only. For
    // 29.97 frames of 100 ticks the division is 30 * 100 = 3000 and the quarter lasts 1001000
    // microseconds. Tempo events already in such a file would upset this, so their type byte 51,
    // at index 6 of tempoInside, becomes 01, a text event of the same length.
    struct Case {
        const char* what;
        std::string file;
        std::string copy;
    } cases[] = {
        {"a plain file", shortPiece, shortPiece},
        {"unknown chunks between, before and after the tracks",
         Header(2) + Chunk("XFIH", "abc") + track + Chunk("XFIH", "") + second + Chunk("junk", "z"),
         Header(2) + track + second},
        {"more tracks than announced", Header(1) + track + second, Header(1) + track},
        {"a header of 8 bytes", eightByteHeader + track + second,
         Chunk("MThd", std::string{0, 1, 0, 2, 0, 96}) + track + second},
        {"25 frames of 40 ticks: 1000 ticks a second", Header(2, 0xE728) + track + second,
         Header(2, 1000) + Chunk("MTrk", Tempo(1000000) + noteTrack) + second},
        {"24 frames of 1 tick", Header(1, 0xE801) + track,
         Header(1, 24) + Chunk("MTrk", Tempo(1000000) + noteTrack)},
        {"30 frames of 80 ticks", Header(1, 0xE250) + track,
         Header(1, 2400) + Chunk("MTrk", Tempo(1000000) + noteTrack)},
        {"29.97 frames of 100 ticks", Header(1, 0xE364) + track,
         Header(1, 3000) + Chunk("MTrk", Tempo(1001000) + noteTrack)},
        {"tempo events of an SMPTE file become text",
         Header(2, 0xE728) + second + Chunk("MTrk", tempoInside),
         Header(2, 1000) + Chunk("MTrk", Tempo(1000000) + second.substr(8)) +
             Chunk("MTrk", tempoInside.substr(0, 6) + "\x01" + tempoInside.substr(7))},
        {"tempo events of a quarter-note file stay", Header(1) + Chunk("MTrk", tempoInside),
         Header(1) + Chunk("MTrk", tempoInside)},
        {"not valid", Header(2) + track, ""},
        {"SMPTE of 23 frames", Header(1, 0xE928) + track, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Copy(c.file), c.copy) << c.what;
        // What the copy produces must itself pass the check; the empty result of a refused file
        // would not.
        if (!c.copy.empty()) {
            EXPECT_TRUE(
                platform::ValidMidi(reinterpret_cast<const uint8_t*>(c.copy.data()), c.copy.size()))
                << c.what;
        }
    }
}

TEST_F(Midi, InterpreterAnswersEachCommand) {
    // The header is complete but announces no tracks and a division of 0, so the file is found and
    // then refused as invalid.
    Write("bad.mid", "MThd" + Big32(6) + std::string(6, '\0'));
    // The steps run in order on one device, each starting from the state the last one left: the
    // second open fails only because the first succeeded. Commands must match exactly, so a
    // doubled blank, capitals or another alias are refused and leave the mode as it was.
    struct Step {
        std::string command;
        uint32_t result;
        const char* status;  // the mode afterwards; null: not open
    } steps[] = {
        {"play midi notify", platform::MCIERR_INVALID_DEVICE_NAME, nullptr},
        {"stop midi", platform::MCIERR_INVALID_DEVICE_NAME, nullptr},
        {"close midi", platform::MCIERR_INVALID_DEVICE_NAME, nullptr},
        {"seek midi to start", platform::MCIERR_INVALID_DEVICE_NAME, nullptr},
        {Open("none.mid"), platform::MCIERR_FILE_NOT_FOUND, nullptr},
        {Open("bad.mid"), platform::MCIERR_INVALID_FILE, nullptr},
        {"open " + folder + "/piece.mid type sequencer alias midi",
         platform::MCIERR_UNRECOGNIZED_COMMAND, nullptr},
        {Open("piece.mid") + " wait", platform::MCIERR_UNRECOGNIZED_COMMAND, nullptr},
        {"open \"" + folder + "/piece.mid", platform::MCIERR_UNRECOGNIZED_COMMAND, nullptr},
        {Open("piece.mid"), 0, "stopped"},
        {Open("piece.mid"), platform::MCIERR_DUPLICATE_ALIAS, "stopped"},
        {"play midi", 0, "playing"},
        {"stop midi", 0, "stopped"},
        {"play midi notify", 0, "playing"},
        {"seek midi to start", 0, "stopped"},
        {"play midi  notify", platform::MCIERR_UNRECOGNIZED_COMMAND, "stopped"},
        {"PLAY MIDI", platform::MCIERR_UNRECOGNIZED_COMMAND, "stopped"},
        {"play music", platform::MCIERR_UNRECOGNIZED_COMMAND, "stopped"},
        {"status midi length", platform::MCIERR_UNRECOGNIZED_COMMAND, "stopped"},
        {"", platform::MCIERR_UNRECOGNIZED_COMMAND, "stopped"},
        {"close midi", 0, nullptr},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(MciSendString(step.command.c_str(), nullptr, 0), step.result) << step.command;
        const std::string expected =
            step.status ? step.status
                        : "error " + std::to_string(platform::MCIERR_INVALID_DEVICE_NAME);
        EXPECT_EQ(Status(), expected) << step.command;
    }
    // A reply is cut to its buffer.
    ASSERT_EQ(MciSendString(Open("piece.mid").c_str(), nullptr, 0), 0u);
    // Filled beforehand, so an unwritten reply would show. Four bytes hold "sto" and the closing
    // zero of "stopped", and the command still succeeds.
    char reply[4] = "xxx";
    EXPECT_EQ(MciSendString("status midi mode", reply, sizeof reply), 0u);
    EXPECT_STREQ(reply, "sto");
}

TEST_F(Midi, APiecePlaysToItsEndAndNotifiesOnce) {
    ASSERT_EQ(MciSendString(Open("piece.mid").c_str(), nullptr, 0), 0u);
    ASSERT_EQ(MciSendString("play midi notify", nullptr, 0), 0u);
    // The piece lasts 0.25 s: 0.15 s ends inside it, and the 0.2 s below carries it to 0.35 s,
    // past its end.
    Render(0.15);
    EXPECT_EQ(Status(), "playing");
    EXPECT_EQ(Notifications(), 0);
    Render(0.2);  // the last tick comes at 0.25 s
    EXPECT_EQ(Status(), "stopped");
    EXPECT_EQ(Notifications(), 1);
    Render(0.5);
    // The count above emptied the queue, so anything found here would be a second notice for the
    // same end.
    EXPECT_EQ(Notifications(), 0);

    // Again from the start, and without notify: no message.
    ASSERT_EQ(MciSendString("seek midi to start", nullptr, 0), 0u);
    ASSERT_EQ(MciSendString("play midi", nullptr, 0), 0u);
    Render(0.15);
    EXPECT_EQ(Status(), "playing");
    Render(0.2);
    EXPECT_EQ(Status(), "stopped");
    // The notify of the first play must not carry over to a play without it.
    EXPECT_EQ(Notifications(), 0);

    // A stop before the end cancels the notification.
    ASSERT_EQ(MciSendString("seek midi to start", nullptr, 0), 0u);
    ASSERT_EQ(MciSendString("play midi notify", nullptr, 0), 0u);
    Render(0.1);
    ASSERT_EQ(MciSendString("stop midi", nullptr, 0), 0u);
    // Longer than the whole piece, so a notice still pending after the stop would have arrived.
    Render(0.5);
    EXPECT_EQ(Notifications(), 0);
}

// Pieces FluidSynth cannot read as they are play for as long as their
// events last, and notify once at their end.
TEST_F(Midi, SmpteAndUnknownChunkPiecesPlayToTheirEnd) {
    // Middle C held for `ticks`, then the end of the track.
    const auto note = [](uint32_t ticks) {
        // Writes the delta in two bytes, which serves up to 16383 ticks: 500 is 3 * 128 + 116, so
        // 83 74. Small values get a leading 80, as 60 does with 80 3C, which is still valid.
        return std::string("\x00\x90\x3c\x64", 4) + static_cast<char>(0x80 | ticks >> 7) +
               static_cast<char>(ticks & 0x7F) + std::string("\x80\x3c\x00\x00\xff\x2f\x00", 7);
    };
    const std::string quarter = Chunk("MTrk", noteTrack);  // a quarter of a second
    // Ticks divided by ticks a second: 120 / (24 * 10), 500 / (25 * 40) and 1200 / (30 * 80) are
    // each 0.5 s; 60 ticks at 29.97 * 4 are 0.5005 s. If the 2 s tempo of the second case counted,
    // its 500 ticks would last 1 s and it would still play at the check after 0.6 s. The last two
    // cases end with their longer track, not the first.
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        // Half a second each.
        {"24 frames of 10 ticks", Header(1, 0xE80A) + Chunk("MTrk", note(120))},
        {"25 frames of 40 ticks, a tempo event that does not count",
         Header(1, 0xE728) + Chunk("MTrk", Tempo(2000000) + note(500))},
        {"29.97 frames of 4 ticks", Header(1, 0xE304) + Chunk("MTrk", note(60))},
        {"30 frames of 80 ticks, a shorter track first",
         Header(2, 0xE250) + quarter + Chunk("MTrk", note(1200))},
        {"an unknown chunk before the longer track",
         Header(2) + quarter + Chunk("XFIH", "abc") + Chunk("MTrk", note(480))},
    };
    for (const Case& c : cases) {
        Write("piece.mid", c.file);
        ASSERT_EQ(MciSendString(Open("piece.mid").c_str(), nullptr, 0), 0u) << c.what;
        ASSERT_EQ(MciSendString("play midi notify", nullptr, 0), 0u);
        Render(0.4);
        EXPECT_EQ(Status(), "playing") << c.what;
        EXPECT_EQ(Notifications(), 0) << c.what;
        Render(0.2);
        EXPECT_EQ(Status(), "stopped") << c.what;
        EXPECT_EQ(Notifications(), 1) << c.what;
        // Without this the next open would fail, because the alias is still in use.
        ASSERT_EQ(MciSendString("close midi", nullptr, 0), 0u);
    }
}

TEST_F(Midi, EnginePlaysRepeatsAndCloses) {
    Write("a piece.mid", shortPiece);
    std::vector<std::string> trace;
    platform::SetMciTrace(&trace);
    MidiInit();
    EXPECT_EQ(midiRepeat, 1);

    MidiStop();  // nothing open: nothing sent
    EXPECT_TRUE(trace.empty());

    // A blank in the name: the path stands in quotes.
    EXPECT_EQ(MidiPlay(Relative("a piece.mid").c_str(), 1), 0);
    EXPECT_EQ(midiOpen, 1);
    EXPECT_EQ(Status(), "playing");
    const std::string path = std::string(voSystem::ModuleFolder(0)) + Relative("a piece.mid");
    // Three commands come from MidiPlay; the fourth is the status query that Status() sent just
    // above, which is traced too.
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0], "open \"" + path + "\" type sequencer alias midi");
    EXPECT_EQ(trace[1], "seek midi to start");
    EXPECT_EQ(trace[2], "play midi notify");

    // The end reaches the window procedure, which restarts the piece.
    Render(0.35);
    platform::Message message;
    // Taken by hand and not through Notifications(), which would throw the message away, while
    // WindowProc needs its parameters below.
    ASSERT_TRUE(platform::TakeMessage(&message));
    EXPECT_EQ(message.message, MM_MCINOTIFY);
    trace.clear();
    voSystem::WindowProc(message.message, message.wParam, message.lParam);
    EXPECT_EQ(midiEnded, 1);
    EXPECT_EQ(midiOpen, 1);
    // Only the last two commands are fixed here: back to the start, then play with a new notify,
    // without which the next end would go unnoticed.
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[trace.size() - 2], "seek midi to start");
    EXPECT_EQ(trace.back(), "play midi notify");
    EXPECT_EQ(Status(), "playing");

    // Repeat off: the next end stops and closes it.
    MidiRepeatOff();
    Render(0.35);
    ASSERT_TRUE(platform::TakeMessage(&message));
    trace.clear();
    // The same message as before, but with repeat off it leads to a close, so the alias is no
    // longer known afterwards.
    voSystem::WindowProc(message.message, message.wParam, message.lParam);
    EXPECT_EQ(midiOpen, 0);
    EXPECT_EQ(trace.back(), "close midi");
    EXPECT_EQ(Status(), "error " + std::to_string(platform::MCIERR_INVALID_DEVICE_NAME));

    // A new piece while one plays: the old one is stopped and closed first.
    ASSERT_EQ(MidiPlay(Relative("piece.mid").c_str(), 0), 0);
    trace.clear();
    // Set by hand to show that starting a piece clears the mark of an earlier end.
    midiEnded = 1;
    ASSERT_EQ(MidiPlay(Relative("a piece.mid").c_str(), 0), 0);
    EXPECT_EQ(midiEnded, 0);
    EXPECT_EQ(midiRepeat, 0);
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[0], "stop midi");
    EXPECT_EQ(trace[1], "close midi");
    EXPECT_TRUE(trace[2].starts_with("open \""));

    // MidiClose sends both commands and leaves the flag.
    trace.clear();
    MidiClose();
    EXPECT_EQ(trace, (std::vector<std::string>{"stop midi", "close midi"}));
    EXPECT_EQ(midiOpen, 1);
    // The variable outlives this test, and MidiClose left it at 1, so it is reset by hand before
    // another test meets it with no device open.
    midiOpen = 0;
}

TEST_F(Midi, UnplayableNamesAreRefusedWithoutACommand) {
    std::vector<std::string> trace;
    platform::SetMciTrace(&trace);
    MidiInit();
    const std::string longName(300, 'a');
    // A quote inside the name would end the quoted path of the open command early, and the other
    // name has 300 characters. Both must fail before anything is sent, as the empty trace shows.
    for (const std::string& name : {std::string("a\"b.mid"), longName}) {
        EXPECT_NE(MidiPlay(name.c_str(), 1), 0);
        EXPECT_EQ(midiOpen, 0);
    }
    EXPECT_TRUE(trace.empty());
    // A file that is no MIDI file: the play command fails, nothing plays.
    Write("text.mid", "not a piece");
    // The open is refused too, but with another code; the code returned is the one a play gets
    // when the alias does not exist.
    EXPECT_EQ(MidiPlay(Relative("text.mid").c_str(), 1),
              static_cast<int>(platform::MCIERR_INVALID_DEVICE_NAME));
    Render(0.1);
    EXPECT_EQ(Notifications(), 0);
    MidiStop();
}

TEST_F(Midi, WithoutADeviceThePieceStillEnds) {
    // SDL knows no driver of this name, so opening the audio device fails, as on a machine without
    // sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(voSound::Init(), 0);  // the mixer runs on its silent clock
    // Undoes the hold from SetUp: here the piece has to advance by itself in real time, with no
    // Render call.
    platform::HoldAudioThread(false);
    MidiInit();
    ASSERT_EQ(MidiPlay(Relative("piece.mid").c_str(), 0), 0);
    // The piece lasts a quarter of a second; allow a loaded machine plenty.
    bool ended = false;
    // Up to 500 waits of 10 ms, at least 5 s in all, and the loop ends with the first notice. Each
    // look empties the queue, so the result is kept in `ended`.
    for (int i = 0; i < 500 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ended = Notifications() == 1;
    }
    EXPECT_TRUE(ended);
    voSound::Release();
    // Puts a working driver name back for tests that run later in the same process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

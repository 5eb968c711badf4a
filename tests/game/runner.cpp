/*
 * Runs the game as a separate process in a folder of its own and turns the state dump it leaves
 * into a Json tree. RunGame builds a shell command, then collects exit status, error text and dump
 * from files in that folder. Parser reads the dump by recursive descent, and the Json operators
 * look values up, recording a test failure when one is missing.
 */
#include "game/runner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "system/services.h"

namespace {

// Holds a reference, so the text must outlive the parser. The index at marks the next unread
// character.
struct Parser {
    const std::string& text;
    size_t at = 0;

    void Skip() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }
    // Leaves a character that does not match unread, so callers can try one alternative after
    // another.
    bool Take(char c) {
        Skip();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool Value(Json* value, int depth) {
        // Bounds the recursion: the outermost value has depth 0, and nesting beyond 16 is
        // rejected.
        if (depth > 16) return false;
        Skip();
        if (Take('{')) {
            value->kind = Json::kObject;
            if (Take('}')) return true;
            do {
                std::string key;
                if (!Take('"')) return false;
                while (at < text.size() && text[at] != '"') key += text[at++];
                if (!Take('"') || !Take(':') || !Value(&value->fields[key], depth + 1))
                    return false;
            } while (Take(','));
            return Take('}');
        }
        if (Take('[')) {
            value->kind = Json::kArray;
            if (Take(']')) return true;
            do {
                // The pointer to the new element stays valid during the call, because nested
                // values grow their own vectors, not this one.
                value->items.emplace_back();
                if (!Value(&value->items.back(), depth + 1)) return false;
            } while (Take(','));
            return Take(']');
        }
        const char* start = text.c_str() + at;
        char* end = nullptr;
        value->kind = Json::kNumber;
        value->number = std::strtod(start, &end);
        // Nothing consumed means no number here, which also rejects strings, true and null.
        if (end == start) return false;
        at += end - start;
        return true;
    }
};

// Returned by reference for failed lookups, so a chain of lookups carries on and ends in the
// number 0.
const Json kMissing;

}  // namespace

const Json& Json::operator[](const char* key) const {
    auto found = fields.find(key);
    if (kind != kObject || found == fields.end()) {
        ADD_FAILURE() << "the dump has no key " << key;
        return kMissing;
    }
    return found->second;
}

const Json& Json::operator[](size_t index) const {
    if (kind != kArray || index >= items.size()) {
        ADD_FAILURE() << "the dump has no element " << index;
        return kMissing;
    }
    return items[index];
}

bool ParseJson(const std::string& text, Json* value) {
    Parser parser{text};
    if (!parser.Value(value, 0)) return false;
    parser.Skip();
    // Text left over is an error: "1 2" stops at index 2 of 3.
    return parser.at == text.size();
}

std::string MakeFolder(const std::string& name) {
    // Beside the test program, so that test runs of other builds never meet it.
    std::filesystem::path folder =
        std::filesystem::path(voSystem::ModuleFolder(0)) / ("run_" + name);
    // Clears out earlier runs, so an old dump cannot pass for a new one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

void WriteText(const std::string& folder, const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written before the
    // game starts.
    std::ofstream(std::filesystem::path(folder) / name) << text;
}

std::string GameFolder() {
    const char* game = std::getenv("VO_GAME_DIR");
    return game ? game : "";
}

RunResult RunGame(const std::string& folder, const std::string& arguments,
                  const std::string& keys) {
    RunResult result;
    std::string command = "cd '" + folder + "' && '" + GameFolder() + "/picoratta-run' " +
                          arguments + " --dump dump.json";
    if (!keys.empty()) {
        WriteText(folder, "keys.txt", keys);
        command += " --keys keys.txt";
    }
    // The closing echo makes the shell itself succeed even when the game fails; the game's own
    // status travels through status.txt.
    command += " 2> errors.txt; echo $? > status.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream(std::filesystem::path(folder) / "status.txt") >> result.exitCode;
    // Two streams, because inserting an empty file sets the fail bit, and a run without errors
    // would then block reading the dump.
    std::stringstream errors, dump;
    errors << std::ifstream(std::filesystem::path(folder) / "errors.txt").rdbuf();
    result.errors = errors.str();
    dump << std::ifstream(std::filesystem::path(folder) / "dump.json").rdbuf();
    EXPECT_TRUE(ParseJson(dump.str(), &result.dump)) << "not a dump: " << dump.str();
    return result;
}

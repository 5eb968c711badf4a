// Game-level tests run the real game headless through picoratta-run and read
// its state dump: a small JSON reader and a way to run the runner in a folder.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

// One JSON value of the dump: numbers, arrays and objects (the dump has no
// strings, booleans or nulls).
struct Json {
    enum Kind { kNumber, kArray, kObject } kind = kNumber;
    double number = 0;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    // Fails the current test (and gives a number 0) for a missing key.
    const Json& operator[](const char* key) const;
    const Json& operator[](size_t index) const;
    size_t size() const { return kind == kArray ? items.size() : fields.size(); }
    double operator()() const { return number; }
};

// Parses text; false on anything that is not a JSON value of the kinds above.
bool ParseJson(const std::string& text, Json* value);

struct RunResult {
    int exitCode = -1;
    std::string errors;  // what the runner wrote to standard error
    Json dump;
};

// A fresh empty folder beside the test program.
std::string MakeFolder(const std::string& name);
// Writes text to folder/name.
void WriteText(const std::string& folder, const std::string& name, const std::string& text);
// The generated game folder (VO_GAME_DIR).
std::string GameFolder();

// Runs picoratta-run in `folder` (its stage files are read from there) with
// `arguments` and, when keys is not empty, that key script; reads the dump.
RunResult RunGame(const std::string& folder, const std::string& arguments,
                  const std::string& keys = "");

// Holds the documented key table (doc/keys.tsv, built into the tests) to the
// line editor: every key a row names does what the row says, and a key no row
// names beeps.
#include "documented_keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/editor/edit_command.hpp"
#include "core/keys/key_name.hpp"
#include "core/keys/key_table.hpp"

namespace tasvenko {
namespace {

struct Row {
    std::string keys;
    std::string meaning;
    std::string mode;  // "ends", "switches" or "keeps"
};

// A row with too few fields keeps the missing ones empty. An empty mode then fails the comparison
// in the first test, as modeOf never returns an empty text.
std::vector<Row> documentedRows() {
    std::vector<Row> rows;
    std::istringstream table(documentedKeys);
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Row row;
        std::getline(fields, row.keys, '\t');
        std::getline(fields, row.meaning, '\t');
        std::getline(fields, row.mode, '\t');
        rows.push_back(row);
    }
    return rows;
}

// Only a comma followed by a blank separates names. Text without that pair comes back whole as one
// name, and empty text as one empty name.
std::vector<std::string> splitNames(const std::string& keys) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t comma; (comma = keys.find(", ", start)) != std::string::npos;) {
        names.push_back(keys.substr(start, comma - start));
        start = comma + 2;
    }
    names.push_back(keys.substr(start));
    return names;
}

std::optional<KeyCode> codeNamed(const std::string& name) {
    for (int code = 0; code < keyCodeCount; ++code) {
        if (keyCodeName(static_cast<KeyCode>(code)) == name) return static_cast<KeyCode>(code);
    }
    return std::nullopt;
}

// The keys one name of the table stands for; empty for a name nothing knows.
std::vector<Key> keysNamed(const std::string& name) {
    static const std::map<std::string, std::uint8_t> characterKeys{
        {"Enter", 13}, {"Backspace", 8},   {"Tab", 9},
        {"Esc", 27},   {"Ctrl-Enter", 10}, {"Ctrl-Backspace", 127}};
    std::smatch match;
    // The pattern is tied to the start only, so wording may follow the second number. Both ends of
    // the range count: "codes 32 to 34" would give three keys.
    if (std::regex_search(name, match, std::regex("^a character \\(codes (\\d+) to (\\d+)"))) {
        std::vector<Key> keys;
        for (int c = std::stoi(match[1]); c <= std::stoi(match[2]); ++c) {
            keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
        }
        return keys;
    }
    // A range of named keys relies on the numeric order of KeyCode: it takes in every code between
    // the two ends, so reordering the enumeration changes what such a row covers.
    if (std::regex_match(name, match, std::regex("(\\S+) to (\\S+)"))) {
        const std::optional<KeyCode> first = codeNamed(match[1]);
        const std::optional<KeyCode> last = codeNamed(match[2]);
        // One unknown end makes the whole range unknown, and the caller reports the empty result.
        if (!first || !last) return {};
        std::vector<Key> keys;
        for (int code = static_cast<int>(*first); code <= static_cast<int>(*last); ++code) {
            keys.push_back(Key::of(static_cast<KeyCode>(code)));
        }
        return keys;
    }
    if (name == "Alt combinations" || name == "every other key without a character") {
        return {Key::of(KeyCode::noCharacter)};
    }
    if (const auto found = characterKeys.find(name); found != characterKeys.end()) {
        return {Key::character(found->second)};
    }
    // Covers Ctrl-@ to Ctrl-_, codes 0 to 31, by subtracting '@' (64): Ctrl-M is 77 - 64 = 13, the
    // same key as Enter. Longer names such as Ctrl-Enter have been found in the map above.
    const bool controlCharacter =
        name.size() == 6 && name.substr(0, 5) == "Ctrl-" && name[5] >= '@' && name[5] <= '_';
    if (controlCharacter) return {Key::character(static_cast<std::uint8_t>(name[5] - '@'))};
    if (const std::optional<KeyCode> code = codeNamed(name)) return {Key::of(*code)};
    return {};
}

// The toggle is asked for first because endsInsertMode can only answer yes or no.
std::string modeOf(EditCommand command) {
    if (command == EditCommand::toggleMode) return "switches";
    return endsInsertMode(command) ? "ends" : "keeps";
}

TEST(DocumentedKeys, EveryRowAgreesWithTheEditor) {
    const std::vector<Row> rows = documentedRows();
    ASSERT_GT(rows.size(), 10u);
    std::map<EditCommand, std::string> rowOfCommand;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        // Set by the first key of the row; every later key of the row has to give the same
        // command.
        std::optional<EditCommand> rowCommand;
        for (const std::string& name : splitNames(row.keys)) {
            const std::vector<Key> keys = keysNamed(name);
            EXPECT_FALSE(keys.empty()) << "no key is named \"" << name << "\"";
            for (Key key : keys) {
                const EditCommand command = commandFor(key);
                if (!rowCommand) rowCommand = command;
                EXPECT_EQ(command, *rowCommand) << keyName(key) << " (" << name << ")";
                EXPECT_EQ(modeOf(command), row.mode) << keyName(key);
            }
        }
        // No name of this row gave a key. That has been reported above, and there is no command to
        // go on with.
        if (!rowCommand) continue;
        if (row.meaning == "beep") {
            EXPECT_EQ(*rowCommand, EditCommand::beep);
        }
        if (row.meaning.rfind("typed", 0) == 0) {
            EXPECT_EQ(*rowCommand, EditCommand::type);
            continue;  // the typed characters share their command over two rows
        }
        // emplace does not replace an entry, so when two rows share a command, "other" still
        // points to the earlier row and the message can name it.
        const auto [other, added] = rowOfCommand.emplace(*rowCommand, row.keys);
        EXPECT_TRUE(added) << "does what the row \"" << other->second << "\" does";
    }
}

TEST(DocumentedKeys, EveryKeyOfNoRowBeeps) {
    std::vector<Key> documented;
    for (const Row& row : documentedRows()) {
        // Repeats are removed within a row but not between rows, so the count taken below is the
        // number of rows that name a key.
        std::vector<Key> rowKeys;  // two names of a row may be one key (Enter, Ctrl-M)
        for (const std::string& name : splitNames(row.keys)) {
            for (Key key : keysNamed(name)) {
                if (std::find(rowKeys.begin(), rowKeys.end(), key) == rowKeys.end()) {
                    rowKeys.push_back(key);
                }
            }
        }
        documented.insert(documented.end(), rowKeys.begin(), rowKeys.end());
    }
    std::vector<Key> all;
    for (int c = 0; c < 256; ++c) all.push_back(Key::character(static_cast<std::uint8_t>(c)));
    // Characters were added with their codes just above, so this loop starts at code 1. It ends
    // before endOfInput.
    for (int code = 1; code < static_cast<int>(KeyCode::endOfInput); ++code) {
        all.push_back(Key::of(static_cast<KeyCode>(code)));
    }
    for (Key key : all) {
        const auto rows = std::count(documented.begin(), documented.end(), key);
        EXPECT_LE(rows, 1) << keyName(key) << " is named in more than one row";
        if (rows == 0) {
            EXPECT_EQ(commandFor(key), EditCommand::beep) << keyName(key);
        }
    }
}

}  // namespace
}  // namespace tasvenko

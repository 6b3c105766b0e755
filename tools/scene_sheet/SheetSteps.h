#pragma once
// SheetSteps: which moments of a scenario get a contact sheet, picked on the
// command line as a comma-separated list:
//   start     when a level's room first shows
//   captions  before the command after each `#` caption line (a walkthrough's steps)
//   middle    after the action halfway through the scenario's actions
//   end       when the room finishes (its exit), or after the last command
//   every     after every action (expectations only look, so they get none)
//   N         before the first command on or after line N
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sheets {

class SheetSteps {
public:
    // Parses the list; nullopt, with why in `error`, for an unknown word.
    static std::optional<SheetSteps> parse(const std::string& list, std::string& error);

    bool start() const { return _start; }
    bool captions() const { return _captions; }
    bool middle() const { return _middle; }
    bool end() const { return _end; }
    bool every() const { return _every; }
    // The lines asked for by number that lie after `afterLine` and on or before `line`.
    std::vector<int> linesUpTo(int afterLine, int line) const;

private:
    bool _start = false, _captions = false, _middle = false, _end = false, _every = false;
    std::set<int> _lines;
};

// The caption lines of a scenario: line number -> text after the `#`, trimmed;
// a bare `#` is no caption.
std::map<int, std::string> captionLines(const std::string& scenarioText);

// A caption made fit for a file name: lower case letters, digits and '-', at most `length` long.
std::string fileSlug(const std::string& caption, std::size_t length = 32);

}  // namespace sheets

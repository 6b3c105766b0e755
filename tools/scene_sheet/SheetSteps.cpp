/*
 * Turns the text given on the command line and the scenario's own text into the data that decides
 * when sheets are made and what they are called. All line numbers count from 1, so those asked for
 * and those of captions can be compared with the lines of commands. Nothing here touches the game.
 */
#include "SheetSteps.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace sheets {

namespace {

std::string trimmed(const std::string& s) {
    std::size_t from = s.find_first_not_of(" \t\r");
    if (from == std::string::npos) return {};
    std::size_t to = s.find_last_not_of(" \t\r");
    return s.substr(from, to - from + 1);
}

}  // namespace

std::optional<SheetSteps> SheetSteps::parse(const std::string& list, std::string& error) {
    SheetSteps steps;
    std::stringstream words(list);
    std::string word;
    while (std::getline(words, word, ',')) {
        word = trimmed(word);
        int line = 0;
        // Tried on each word before the names are compared; for a name the result is simply not
        // used. A number must fill the whole word, so "12a", "0" and "-3" are refused, as is one
        // too large for an int.
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), line);
        if (word == "start") steps._start = true;
        else if (word == "captions") steps._captions = true;
        else if (word == "middle") steps._middle = true;
        else if (word == "end") steps._end = true;
        else if (word == "every") steps._every = true;
        else if (!word.empty() && ec == std::errc() && end == word.data() + word.size() && line > 0)
            steps._lines.insert(line);
        else {
            // An empty word between commas ends up here too, while an empty list has no words and
            // gives no steps.
            error = "unknown step \"" + word + "\" (start, captions, middle, end, every or a line number)";
            return std::nullopt;
        }
    }
    return steps;
}

std::vector<int> SheetSteps::linesUpTo(int afterLine, int line) const {
    return {_lines.upper_bound(afterLine), _lines.upper_bound(line)};
}

std::map<int, std::string> captionLines(const std::string& scenarioText) {
    std::map<int, std::string> captions;
    std::stringstream lines(scenarioText);
    std::string text;
    for (int number = 1; std::getline(lines, text); ++number) {
        text = trimmed(text);
        if (text.empty() || text[0] != '#') continue;
        // Skips a run of marks, so "## Open the box" gives "Open the box".
        std::size_t words = text.find_first_not_of('#');
        std::string caption = words == std::string::npos ? "" : trimmed(text.substr(words));
        if (!caption.empty()) captions[number] = caption;
    }
    return captions;
}

std::string fileSlug(const std::string& caption, std::size_t length) {
    std::string slug;
    for (char c : caption) {
        if (slug.size() >= length) break;
        // The cast matters: a negative char passed to these functions is undefined behaviour.
        if (std::isalnum(static_cast<unsigned char>(c))) slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!slug.empty() && slug.back() != '-') slug += '-';
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug;
}

}  // namespace sheets

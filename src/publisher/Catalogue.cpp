/*
 * Reads a game catalogue from XML into plain records and judges whether it is fit to download
 * from. Parsing is lenient: it throws only for text that is not well-formed XML or has no root,
 * and leaves absent elements as empty strings. The stricter rules on ids and links sit in a
 * separate check that the caller runs on the parsed result, and which reports the first problem as
 * text. Version comparison is independent of both.
 */
#include "publisher/Catalogue.h"

#include "publisher/IconCache.h"

#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <sstream>

namespace publisher {

namespace {

std::string trim(std::string_view s) {
    const char* ws = " \t\r\n";
    std::size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

// pugixml reports a byte offset; people read lines.
int lineOf(const std::string& text, std::ptrdiff_t offset) {
    if (offset < 0) return 1;
    auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

// A missing element and a missing or blank link attribute all give an empty string, which is why
// parse records separately whether Icon and Title exist.
std::string linkOf(const pugi::xml_node& game, const char* element) {
    return trim(game.child(element).attribute("link").as_string());
}

// Ids keep their document order and any duplicates, and are not matched against the games.
std::vector<std::string> idList(const pugi::xml_node& root, const char* listName) {
    std::vector<std::string> out;
    for (pugi::xml_node g : root.child(listName).children("Game")) out.push_back(trim(g.child_value()));
    return out;
}

// Explicit ASCII ranges keep the answer independent of the locale, and bytes of non-ASCII UTF-8
// characters are refused.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

}  // namespace

Catalogue Catalogue::parse(const std::string& text, const std::string& source) {
    pugi::xml_document doc;
    // Default parsing drops comments and the declaration.
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw CatalogueError(source + " line " + std::to_string(lineOf(text, result.offset)) +
                             ": not a well-formed catalogue: " + result.description());
    pugi::xml_node root = doc.document_element();
    if (!root) throw CatalogueError(source + ": not a catalogue: no document element");

    Catalogue c;
    c._version = trim(root.child("Version").child_value());
    for (pugi::xml_node g : root.child("Games").children("Game")) {
        CatalogueGame game;
        game.id = trim(g.attribute("Id").as_string());
        game.hasIcon = bool(g.child("Icon"));
        game.iconLink = linkOf(g, "Icon");
        game.hasTitle = bool(g.child("Title"));
        game.titleLink = linkOf(g, "Title");
        game.appStore = linkOf(g, "AppStore");
        game.googlePlay = linkOf(g, "GooglePlay");
        game.amazon = linkOf(g, "Amazon");
        c._games.push_back(std::move(game));
    }
    c._moreGames = idList(root, "MoreGames");
    c._featuredGames = idList(root, "FeaturedGames");

    // The kept XML is written out again from the parsed tree, so it has no declaration, comments
    // or indentation and is not byte for byte the input.
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    c._xml = out.str();
    return c;
}

// Returns the first match, or null. The pointer refers into this catalogue's own list and must not
// outlive it.
const CatalogueGame* Catalogue::find(const std::string& id) const {
    for (const auto& g : _games)
        if (g.id == id) return &g;
    return nullptr;
}

// Returns an empty string when nothing is wrong. The store links and the two id lists are not
// examined here.
std::string Catalogue::downloadProblem(std::size_t maxGames) const {
    if (_version.empty()) return "it has no Version";
    if (_games.empty()) return "its Games holds no Game";
    // Checked before the loop, so an oversized list costs no work per game.
    if (_games.size() > maxGames)
        return "it lists " + std::to_string(_games.size()) + " games, more than the limit of " + std::to_string(maxGames);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < _games.size(); ++i) {
        const CatalogueGame& g = _games[i];
        const std::string which = "game " + std::to_string(i + 1) + " (Id \"" + g.id + "\")";
        if (!isPlainName(g.id)) return which + ": the Id is not a plain name";
        // Such an id passes the plain-name test, but would collide with the download directory's
        // own entries.
        if (IconCache::isOwnName(g.id)) return which + ": the Id is a name the download directory needs for itself";
        if (!seen.insert(g.id).second) return which + ": the Id comes twice";
        if (!g.hasIcon) return which + ": no Icon";
        if (!isRelativeLink(g.iconLink)) return which + ": the Icon link \"" + g.iconLink + "\" is not a relative path";
        // Title is optional, but one that is present must have a usable link.
        if (g.hasTitle && !isRelativeLink(g.titleLink))
            return which + ": the Title link \"" + g.titleLink + "\" is not a relative path";
    }
    return {};
}

// The two dot names consist of permitted characters, so they need their own test: as a path they
// would mean the current or parent directory.
bool Catalogue::isPlainName(std::string_view name) {
    if (name.empty() || name.size() > MAX_ID_LENGTH || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), isNameChar);
}

// Tests the link one slash-separated segment at a time. "icons/a.png" passes; "/a.png", "a//b" and
// "a/" each contain an empty segment and fail, as does "../a". A scheme such as "http:" fails on
// its colon.
bool Catalogue::isRelativeLink(std::string_view link) {
    if (link.empty() || link.size() > MAX_LINK_LENGTH) return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = link.find('/', start);
        std::string_view segment = link.substr(start, slash == std::string_view::npos ? link.npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment)
            if (!isNameChar(c) && c != '~') return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Returns -1, 0 or 1. Two all-digit versions compare by value, so "10" is above "9" and "007"
// equals "7"; if either has another character or is empty, both compare as text.
int Catalogue::compareVersions(std::string_view a, std::string_view b) {
    auto whole = [](std::string_view s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole(a) && whole(b)) {
        // By value without overflow: drop leading zeros, then the longer is larger.
        auto strip = [](std::string_view s) {
            std::size_t i = s.find_first_not_of('0');
            // A string of zeros becomes empty, so "0" and "000" are equal and below every other
            // number.
            return i == std::string_view::npos ? std::string_view() : s.substr(i);
        };
        a = strip(a);
        b = strip(b);
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    }
    // For numbers of equal length, text order is also numeric order, so this line serves both
    // cases.
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace publisher

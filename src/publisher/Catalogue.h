#pragma once
// publisher::Catalogue: one parsed game catalogue ("Zelkor.xml").
//
//   <Zelkor>                                  any root name
//     <Version>3</Version>
//     <Games>
//       <Game Id="emberhall">
//         <Icon link="emberhall/Icon.jpg"/>    required
//         <Title link="emberhall/Title.png"/>  optional
//         <AppStore link="https://..."/> <GooglePlay link="..."/> <Amazon link="..."/>
//       </Game>
//     </Games>
//     <MoreGames><Game>emberhall</Game></MoreGames>
//     <FeaturedGames><Game>emberhall</Game></FeaturedGames>
//   </Zelkor>
//
// Rules of use:
//  - parse() accepts any well-formed XML and throws CatalogueError, naming the
//    source and the line, when the text is not. It keeps what it finds;
//    whether the content may be used is a separate question:
//  - downloadProblem() says why a catalogue from the server must not be used
//    at all (empty when it may): no Game in Games, more games than the cap, a
//    Game without an Icon, an Id that is not a plain name, is one of the
//    download directory's own names (IconCache::isOwnName) or comes twice, a
//    picture link that is not a plain relative path. A catalogue that fails
//    is rejected whole.
//  - Comments and the XML declaration are dropped; text is trimmed. xml() is
//    written without indentation (indenting deep nesting grows quadratically).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace publisher {

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CatalogueGame {
    std::string id;
    std::string iconLink;   // "" when the game has no Icon element
    bool hasIcon = false;
    std::string titleLink;  // "" when the game has no Title element
    bool hasTitle = false;
    std::string appStore;   // store links: "" when the element or its link is missing
    std::string googlePlay;
    std::string amazon;
};

class Catalogue {
public:
    // Longest Id used as a directory name.
    static constexpr std::size_t MAX_ID_LENGTH = 100;
    static constexpr std::size_t MAX_LINK_LENGTH = 1000;
    // Most games a downloaded catalogue may list.
    static constexpr std::size_t MAX_DOWNLOAD_GAMES = 64;

    static Catalogue parse(const std::string& text, const std::string& source);

    const std::string& version() const { return _version; }
    const std::vector<CatalogueGame>& games() const { return _games; }
    const std::vector<std::string>& moreGames() const { return _moreGames; }
    const std::vector<std::string>& featuredGames() const { return _featuredGames; }
    // The first game with that Id, or null.
    const CatalogueGame* find(const std::string& id) const;
    // The catalogue as XML text (UTF-8, no declaration, no comments).
    const std::string& xml() const { return _xml; }

    std::string downloadProblem(std::size_t maxGames = MAX_DOWNLOAD_GAMES) const;

    // Letters, digits, '-', '_', '.'; not empty, not "." or "..", at most MAX_ID_LENGTH.
    static bool isPlainName(std::string_view name);
    // Segments of letters, digits, '-', '_', '.', '~' separated by single '/':
    // no scheme, no leading '/', no "." or ".." segment, nothing to escape.
    static bool isRelativeLink(std::string_view link);
    // < 0, 0, > 0. Both whole numbers: by value; otherwise by text, byte by byte.
    static int compareVersions(std::string_view a, std::string_view b);

private:
    std::string _version;
    std::vector<CatalogueGame> _games;
    std::vector<std::string> _moreGames;
    std::vector<std::string> _featuredGames;
    std::string _xml;
};

}  // namespace publisher

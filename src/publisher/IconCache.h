#pragma once
// publisher::IconCache: the two "IconsForOtherGames" directories and which of
// their files counts.
//
//   preinstalled  <install dir>/IconsForOtherGames/   read only, shipped
//   downloaded    <storage dir>/IconsForOtherGames/    written by a synchronisation
//
// Each holds "Zelkor.xml" and, per game, a directory named by its Id with
// "Icon.jpg" and, where the game has a title, "Title.png".
//
// Rules of use:
//  - The current catalogue is the downloaded "Zelkor.xml" if it exists, else
//    the preinstalled one. Pictures are chosen file by file: the downloaded
//    file if it exists, else the preinstalled one, else none. Only a plain
//    name (Catalogue::isPlainName) is ever looked up or used as a directory.
//  - The download directory's own names (isOwnName: the catalogue file and
//    anything starting with its name, anything starting with '.', such as
//    IconStaging's work directories) are never a game's directory.
//  - A synchronisation writes only through IconStaging, which replaces the
//    download directory's content as a whole.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/Catalogue.h"

namespace publisher {

class IconCache {
public:
    static constexpr const char* ICONS_DIRECTORY_NAME = "IconsForOtherGames";
    static constexpr const char* ICONS_DOWNLOAD_DIRECTORY_NAME = "IconsForOtherGames";
    static constexpr const char* ICONS_XML_FILE_NAME = "Zelkor.xml";
    static constexpr const char* ICON_FILE_NAME = "Icon.jpg";
    static constexpr const char* TITLE_FILE_NAME = "Title.png";
    // A catalogue file larger than this is not read.
    static constexpr std::uintmax_t MAX_CATALOGUE_FILE_BYTES = 1u << 20;

    // From the install and private storage directories (not their IconsForOtherGames).
    IconCache(const std::filesystem::path& installDir, const std::filesystem::path& storageDir);

    const std::filesystem::path& preinstalledDirectory() const { return _installed; }
    const std::filesystem::path& downloadDirectory() const { return _downloaded; }

    bool hasDownloadedCatalogue() const;
    std::filesystem::path currentCatalogueFile() const;
    // The current catalogue, read and parsed afresh (getIconsXML). Throws
    // CatalogueError or std::runtime_error naming the file.
    Catalogue getIconsXML() const;

    std::optional<std::filesystem::path> getGameIconFile(const std::string& id) const;
    std::optional<std::filesystem::path> getGameTitleFile(const std::string& id) const;

    // A name the download directory needs for itself, whatever its case.
    static bool isOwnName(std::string_view name);
    // Reads and parses one catalogue file (refused above MAX_CATALOGUE_FILE_BYTES).
    static Catalogue readCatalogue(const std::filesystem::path& file);

private:
    std::optional<std::filesystem::path> pictureFile(const std::string& id, const char* fileName) const;

    std::filesystem::path _installed;
    std::filesystem::path _downloaded;
};

}  // namespace publisher

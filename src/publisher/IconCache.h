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
//  - removeOldIconsIfExist and saveDownloadedIcons write and remove only
//    inside the download directory: an Id that is not a plain name is skipped
//    (logged), a symbolic link in the way (the download directory itself
//    included) is removed as a link, never followed.
//  - saveDownloadedIcons writes the catalogue last, so a download directory
//    without "Zelkor.xml" never counts as current. A write failure throws
//    std::runtime_error naming the file.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "publisher/DownloadedIcons.h"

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

    using Log = std::function<void(const std::string&)>;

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

    void removeOldIconsIfExist(const Log& log) const;
    void saveDownloadedIcons(const DownloadedIcons& icons, const Log& log) const;

private:
    std::optional<std::filesystem::path> pictureFile(const std::string& id, const char* fileName) const;

    std::filesystem::path _installed;
    std::filesystem::path _downloaded;
};

}  // namespace publisher

/*
 * Finds the catalogue and the picture files in two directories, the downloaded cache and the one
 * installed with the game. A downloaded catalogue hides the installed one as a whole, while
 * pictures are looked up file by file in both. Each lookup goes to the disk again, so a swapped-in
 * cache is seen at once.
 */
#include "publisher/IconCache.h"

#include <cctype>
#include <stdexcept>
#include <system_error>

#include "platform/MenuUtility.h"

namespace fs = std::filesystem;

namespace publisher {

namespace {

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A catalogue file, refused when it is larger than any catalogue we write.
std::string readCatalogueFile(const fs::path& file) {
    std::error_code ec;
    // Measured before reading, so an oversized file is not loaded into memory.
    const auto size = fs::file_size(file, ec);
    if (ec) throw std::runtime_error("cannot read " + file.string() + ": " + ec.message());
    if (size > IconCache::MAX_CATALOGUE_FILE_BYTES)
        throw std::runtime_error(file.string() + ": " + std::to_string(size) + " bytes, larger than the limit of " +
                                 std::to_string(IconCache::MAX_CATALOGUE_FILE_BYTES));
    return menuAssets::Utility::readTextFromFile(file);
}

}  // namespace

IconCache::IconCache(const fs::path& installDir, const fs::path& storageDir)
    : _installed(installDir / ICONS_DIRECTORY_NAME), _downloaded(storageDir / ICONS_DOWNLOAD_DIRECTORY_NAME) {}

bool IconCache::hasDownloadedCatalogue() const { return isFile(_downloaded / ICONS_XML_FILE_NAME); }

fs::path IconCache::currentCatalogueFile() const {
    return (hasDownloadedCatalogue() ? _downloaded : _installed) / ICONS_XML_FILE_NAME;
}

Catalogue IconCache::getIconsXML() const { return readCatalogue(currentCatalogueFile()); }

std::optional<fs::path> IconCache::pictureFile(const std::string& id, const char* fileName) const {
    // The id becomes part of a path, so this test runs before any path is built from it.
    if (!Catalogue::isPlainName(id) || isOwnName(id)) return std::nullopt;
    // Downloaded first; a game whose title exists only among the installed files still gets it.
    for (const fs::path& dir : {_downloaded, _installed}) {
        fs::path p = dir / id / fileName;
        if (isFile(p)) return p;
    }
    return std::nullopt;
}

std::optional<fs::path> IconCache::getGameIconFile(const std::string& id) const {
    return pictureFile(id, ICON_FILE_NAME);
}

std::optional<fs::path> IconCache::getGameTitleFile(const std::string& id) const {
    return pictureFile(id, TITLE_FILE_NAME);
}

// True for an empty name, a leading dot, or a name that begins with the catalogue's file name in
// any letter case: "zelkor.xml.old" is taken, "emberhall" is too short to match.
bool IconCache::isOwnName(std::string_view name) {
    const std::string_view xml = ICONS_XML_FILE_NAME;
    if (name.empty() || name.front() == '.') return true;
    if (name.size() < xml.size()) return false;
    for (std::size_t i = 0; i < xml.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(xml[i])))
            return false;
    return true;
}

Catalogue IconCache::readCatalogue(const fs::path& file) {
    return Catalogue::parse(readCatalogueFile(file), file.string());
}

}  // namespace publisher

#include "publisher/IconCache.h"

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

bool isLink(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

// A symbolic link where we are about to write is removed, not followed.
void clearLink(const fs::path& p) {
    if (!isLink(p)) return;
    std::error_code ec;
    fs::remove(p, ec);
    if (ec) throw std::runtime_error("cannot remove the link " + p.string() + ": " + ec.message());
}

// A catalogue file, refused when it is larger than any catalogue we write.
std::string readCatalogueFile(const fs::path& file) {
    std::error_code ec;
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

Catalogue IconCache::getIconsXML() const {
    const fs::path file = currentCatalogueFile();
    return Catalogue::parse(readCatalogueFile(file), file.string());
}

std::optional<fs::path> IconCache::pictureFile(const std::string& id, const char* fileName) const {
    if (!Catalogue::isPlainName(id)) return std::nullopt;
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

void IconCache::removeOldIconsIfExist(const Log& log) const {
    if (!hasDownloadedCatalogue()) return;
    log("Removing old content...");
    if (isLink(_downloaded)) {
        // What it points at is not ours: the link goes, nothing behind it.
        clearLink(_downloaded);
        log("Removed the link " + _downloaded.string() + ".");
        log("Removing complete!");
        log("---");
        return;
    }
    const fs::path xml = _downloaded / ICONS_XML_FILE_NAME;
    std::vector<std::string> ids;
    try {
        Catalogue old = Catalogue::parse(readCatalogueFile(xml), xml.string());
        for (const auto& g : old.games()) ids.push_back(g.id);
    } catch (const std::exception& e) {
        // A damaged old catalogue names nothing to remove; its file still goes.
        log(e.what());
    }
    for (const std::string& id : ids) {
        if (!Catalogue::isPlainName(id)) {
            log("Skipped \"" + id + "\": not a plain directory name.");
            continue;
        }
        const fs::path dir = _downloaded / id;
        if (dir.parent_path() != _downloaded) continue;  // never anything but a direct child
        std::error_code ec;
        if (isLink(dir)) {
            fs::remove(dir, ec);  // the link only, never what it points at
        } else if (fs::is_directory(dir, ec)) {
            fs::remove_all(dir, ec);
        } else {
            continue;
        }
        if (ec) {
            log("Cannot remove " + dir.string() + ": " + ec.message());
            continue;
        }
        log("Removed contents of " + id + " directory.");
    }
    std::error_code ec;
    fs::remove(xml, ec);
    if (ec)
        log("Cannot remove " + xml.string() + ": " + ec.message());
    else
        log(std::string("Removed ") + ICONS_XML_FILE_NAME + ".");
    log("Removing complete!");
    log("---");
}

void IconCache::saveDownloadedIcons(const DownloadedIcons& icons, const Log& log) const {
    log("Saving downloaded content...");
    std::error_code ec;
    if (isLink(_downloaded)) clearLink(_downloaded);
    fs::create_directories(_downloaded, ec);
    if (ec) throw std::runtime_error("cannot create " + _downloaded.string() + ": " + ec.message());
    for (const IconDirectory& d : icons.iconDirectories) {
        if (!Catalogue::isPlainName(d.directoryName))
            throw std::runtime_error("refusing to save pictures under \"" + d.directoryName + "\": not a plain name");
        const fs::path dir = _downloaded / d.directoryName;
        clearLink(dir);
        auto save = [&](const std::vector<std::uint8_t>& bytes, const char* fileName) {
            const fs::path file = dir / fileName;
            clearLink(file);
            menuAssets::Utility::writeBytesToFile(std::span<const std::uint8_t>(bytes), file);
            log("Saved " + d.directoryName + "/" + fileName + ".");
        };
        save(d.iconData, ICON_FILE_NAME);
        if (d.titleData) save(*d.titleData, TITLE_FILE_NAME);
    }
    const fs::path xml = _downloaded / ICONS_XML_FILE_NAME;
    clearLink(xml);
    menuAssets::Utility::writeTextToFile(icons.iconsXML.xml(), xml);
    log(std::string("Saved ") + ICONS_XML_FILE_NAME + ".");
    log("Saving complete!");
    log("---");
}

}  // namespace publisher

#include "publisher/IconStaging.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <system_error>

#include "platform/MenuUtility.h"
#include "publisher/IconCache.h"

namespace fs = std::filesystem;

namespace publisher {

namespace {

bool entryExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool isLink(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

bool isRealDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec));
}

// Links are removed as links (remove_all never follows them).
bool removeEntry(const fs::path& p, const IconStaging::Log& log) {
    std::error_code ec;
    fs::remove_all(p, ec);
    if (ec) log("Cannot remove " + p.string() + ": " + ec.message());
    return !ec;
}

bool isWorkDirectory(const std::string& name) {
    return name == IconStaging::STAGING_DIRECTORY_NAME || name == IconStaging::INCOMING_DIRECTORY_NAME ||
           name == IconStaging::PREVIOUS_DIRECTORY_NAME;
}

// The entries of a directory by name, sorted so that every run moves them alike.
std::vector<std::string> entriesOf(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec) throw std::runtime_error("cannot list " + dir.string() + ": " + ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

void renameEntry(const fs::path& from, const fs::path& to) { fs::rename(from, to); }

// Moves back what the swap had set aside, best effort (recovery has nobody to throw to).
void restorePrevious(const fs::path& dir, const IconStaging::Log& log) {
    const fs::path previous = dir / IconStaging::PREVIOUS_DIRECTORY_NAME;
    std::vector<std::string> names;
    try {
        names = entriesOf(previous);
    } catch (const std::exception& e) {
        log(e.what());
    }
    for (const std::string& name : names) {
        std::error_code ec;
        fs::rename(previous / name, dir / name, ec);
        if (ec) log("Cannot restore " + (dir / name).string() + ": " + ec.message());
    }
}

}  // namespace

IconStaging::IconStaging(fs::path downloadDirectory, Rename rename)
    : _dir(std::move(downloadDirectory)), _rename(rename ? std::move(rename) : Rename(renameEntry)) {}

void IconStaging::recover(const fs::path& dir, const Log& log) {
    if (!isRealDirectory(dir)) return;  // nothing of ours there (a link is not followed)
    const fs::path staging = dir / STAGING_DIRECTORY_NAME;
    const fs::path incoming = dir / INCOMING_DIRECTORY_NAME;
    const fs::path previous = dir / PREVIOUS_DIRECTORY_NAME;
    if (entryExists(incoming)) {
        if (entryExists(incoming / IconCache::ICONS_XML_FILE_NAME)) {
            // Not committed: the old cache was set aside whole, so what stands in
            // the directory now came from the new one.
            log("An update of " + dir.string() + " was interrupted; restoring the previous content.");
            std::vector<std::string> names;
            try {
                names = entriesOf(dir);
            } catch (const std::exception& e) {
                log(e.what());
                return;  // nothing is removed that cannot be put back
            }
            for (const std::string& name : names)
                if (!isWorkDirectory(name)) removeEntry(dir / name, log);
            restorePrevious(dir, log);
        }
        // The marker goes last: while .incoming stands, .previous is never put back.
        if (!removeEntry(previous, log)) return;
        removeEntry(incoming, log);
    } else if (entryExists(previous)) {
        log("An update of " + dir.string() + " was interrupted while setting the old content aside; restoring it.");
        restorePrevious(dir, log);
        removeEntry(previous, log);
    }
    if (entryExists(staging)) {
        log("Removed an unfinished download in " + dir.string() + ".");
        removeEntry(staging, log);
    }
}

void IconStaging::begin(const Log& log) {
    recover(_dir, log);
    std::error_code ec;
    if (isLink(_dir)) {
        // What it points at is not ours: the link goes, nothing behind it.
        fs::remove(_dir, ec);
        if (ec) throw std::runtime_error("cannot remove the link " + _dir.string() + ": " + ec.message());
        log("Removed the link " + _dir.string() + ".");
    }
    fs::create_directories(_dir, ec);
    if (ec) throw std::runtime_error("cannot create " + _dir.string() + ": " + ec.message());
    for (const char* name : {STAGING_DIRECTORY_NAME, INCOMING_DIRECTORY_NAME, PREVIOUS_DIRECTORY_NAME})
        if (entryExists(_dir / name)) throw std::runtime_error("cannot clear " + (_dir / name).string());
    const fs::path staging = _dir / STAGING_DIRECTORY_NAME;
    fs::create_directory(staging, ec);
    if (ec) throw std::runtime_error("cannot create " + staging.string() + ": " + ec.message());
    _stagedBytes = 0;
}

void IconStaging::stagePicture(const std::string& id, const char* fileName, const std::vector<std::uint8_t>& bytes) {
    if (!Catalogue::isPlainName(id) || IconCache::isOwnName(id))
        throw std::runtime_error("refusing to save pictures under \"" + id + "\": not a plain game name");
    const fs::path dir = _dir / STAGING_DIRECTORY_NAME / id;
    if (isLink(dir)) throw std::runtime_error("refusing to write through the link " + dir.string());
    menuAssets::Utility::writeBytesToFile(std::span<const std::uint8_t>(bytes), dir / fileName);
    _stagedBytes += bytes.size();
}

void IconStaging::stageCatalogue(const Catalogue& catalogue) {
    menuAssets::Utility::writeTextToFile(catalogue.xml(), _dir / STAGING_DIRECTORY_NAME / IconCache::ICONS_XML_FILE_NAME);
    _stagedBytes += catalogue.xml().size();
}

void IconStaging::discard() const {
    removeEntry(_dir / STAGING_DIRECTORY_NAME, [](const std::string&) {});
}

void IconStaging::swapIn(const Log& log) {
    const fs::path staging = _dir / STAGING_DIRECTORY_NAME;
    const fs::path incoming = _dir / INCOMING_DIRECTORY_NAME;
    const fs::path previous = _dir / PREVIOUS_DIRECTORY_NAME;
    const fs::path xml = _dir / IconCache::ICONS_XML_FILE_NAME;

    // The old catalogue only names what the log reports; everything of the old
    // cache is set aside, whatever it holds.
    const bool hadCatalogue = entryExists(xml);
    std::vector<std::string> oldIds;
    if (hadCatalogue) {
        log("Removing old content...");
        try {
            const Catalogue old = IconCache::readCatalogue(xml);
            for (const auto& g : old.games()) {
                if (Catalogue::isPlainName(g.id) && !IconCache::isOwnName(g.id))
                    oldIds.push_back(g.id);
                else
                    log("Skipped \"" + g.id + "\": not a plain directory name.");
            }
        } catch (const std::exception& e) {
            log(e.what());  // a damaged old catalogue names nothing; its content still goes
        }
    }
    try {
        fs::create_directory(previous);
        for (const std::string& name : entriesOf(_dir))
            if (!isWorkDirectory(name)) _rename(_dir / name, previous / name);
        if (hadCatalogue) {
            for (const std::string& id : oldIds)
                if (entryExists(previous / id)) log("Removed contents of " + id + " directory.");
            log(std::string("Removed ") + IconCache::ICONS_XML_FILE_NAME + ".");
            log("Removing complete!");
            log("---");
        }
        log("Saving downloaded content...");
        _rename(staging, incoming);
        for (const std::string& name : entriesOf(incoming))
            if (name != IconCache::ICONS_XML_FILE_NAME) _rename(incoming / name, _dir / name);
        _rename(incoming / IconCache::ICONS_XML_FILE_NAME, xml);  // the commit
    } catch (const std::exception& e) {
        recover(_dir, log);
        throw std::runtime_error(e.what());
    }
    log(std::string("Saved ") + IconCache::ICONS_XML_FILE_NAME + ".");
    log("Saving complete!");
    log("---");
    // What is left is the old content; a failure here is finished at the next start.
    if (removeEntry(previous, log)) removeEntry(incoming, log);
}

}  // namespace publisher

#pragma once
// publisher::IconStaging: a new download cache written beside the old one and
// swapped in with renames, so that a failure or a kill at any moment leaves a
// whole cache: the old one, or once the swap has committed, the new one.
//
// Inside the download directory (never anywhere else):
//   .staging/    the new pictures as they arrive, then "Zelkor.xml" last
//   .previous/   the old cache, set aside during the swap
//   .incoming/   .staging renamed once the old cache is set aside; its
//                "Zelkor.xml" moving into place is the commit
//
// Rules of use:
//  - begin() first: it finishes what an earlier run left (recover()) and
//    makes a fresh, empty .staging in a real download directory.
//  - stagePicture() per picture as it arrives, stageCatalogue() last, then
//    swapIn(). Every failure throws std::runtime_error naming the file;
//    swapIn() has put the old cache back by then. discard() drops the staging.
//  - recover() (each start) reads only what lies on disk: a swap that had not
//    committed is rolled back, leftovers of one that had are removed, and a
//    staging that never reached the swap is dropped.
//  - Ids are plain names that are none of the cache's own names
//    (IconCache::isOwnName), so no game directory can stand in for these.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "publisher/Catalogue.h"

namespace publisher {

class IconStaging {
public:
    static constexpr const char* STAGING_DIRECTORY_NAME = ".staging";
    static constexpr const char* INCOMING_DIRECTORY_NAME = ".incoming";
    static constexpr const char* PREVIOUS_DIRECTORY_NAME = ".previous";

    using Log = std::function<void(const std::string&)>;
    // Moves one directory entry; throws on failure. Tests put failures here.
    using Rename = std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;

    explicit IconStaging(std::filesystem::path downloadDirectory, Rename rename = {});

    void begin(const Log& log);
    void stagePicture(const std::string& id, const char* fileName, const std::vector<std::uint8_t>& bytes);
    void stageCatalogue(const Catalogue& catalogue);
    // Bytes of the files staged so far: the size of the cache to be on disk.
    std::uintmax_t stagedBytes() const { return _stagedBytes; }
    void swapIn(const Log& log);
    void discard() const;

    static void recover(const std::filesystem::path& downloadDirectory, const Log& log);

private:
    std::filesystem::path _dir;
    Rename _rename;
    std::uintmax_t _stagedBytes = 0;
};

}  // namespace publisher

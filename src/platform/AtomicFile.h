#pragma once
// platform::AtomicFile: replacing a whole file so that a crash at any moment
// leaves either the old contents or the new ones on disk, never a mix.
//
//   write(target, bytes):
//     1. a temporary "<target>.tmp-XXXXXX" is created in the target's directory
//        (same file system, so the rename below is atomic), mode 0600;
//     2. the bytes are written and fsync'ed;
//     3. the temporary is renamed over the target;
//     4. the directory is fsync'ed, so the rename itself is on disk.
//   Any failure removes the temporary and is returned as a message (no
//   exception); the target is then untouched.
//
// A process killed between steps 1 and 3 leaves its temporary behind;
// removeLeftovers() deletes those for one target (the progress store calls it
// when it loads).
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
public:
    AtomicFile() = delete;

    struct Result {
        bool ok = false;
        std::string error;  // what failed, naming the file; empty when ok
    };

    static constexpr const char* TEMP_INFIX = ".tmp-";

    // The target's directory must exist (callers create it first).
    static Result write(const std::filesystem::path& target, std::string_view bytes);

    // Deletes "<target>.tmp-*" left by writes that never finished; returns how
    // many were removed.
    static int removeLeftovers(const std::filesystem::path& target);
};

}  // namespace platform

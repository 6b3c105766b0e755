#pragma once
// menuAssets::Utility: what the menu screens and the catalogue need from the
// platform: opening a link, whole-file reads and writes, and decoding a picture
// file into a bitmap node.
//
// Rules of use:
//  - Files are paths in the install or private storage directory (the caller
//    chooses). Read and write errors are thrown as std::runtime_error naming the
//    path; writes create missing directories and replace the whole file.
//  - readBitmapFromFile returns at once; its callback runs later on the game
//    thread (when the main-thread queue is drained), and never if the file
//    cannot be read or decoded. Callers that must learn of failures use
//    platform::ImageDecoder::decodeFileAsync.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace runtime {
class Bitmap;
}

namespace menuAssets {

class Utility {
public:
    using BitmapCallback = std::function<void(std::shared_ptr<runtime::Bitmap>)>;

    // Opens the address in the system browser; failures are swallowed.
    static void openLink(const std::string& url);

    // The whole file as UTF-8 text (bytes as stored).
    static std::string readTextFromFile(const std::filesystem::path& path);
    // Writes the text as UTF-8, no byte-order mark, replacing the file.
    static void writeTextToFile(const std::string& text, const std::filesystem::path& path);
    static void writeBytesToFile(std::span<const std::uint8_t> bytes, const std::filesystem::path& path);
    static void writeBytesToFile(std::span<const char> bytes, const std::filesystem::path& path);

    static void readBitmapFromFile(const std::filesystem::path& path, BitmapCallback callback);
};

}  // namespace menuAssets

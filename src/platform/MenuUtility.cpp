/*
 * Gives the menus whole-file reads and writes, link opening and picture loading. The text and byte
 * writers all end in writeWhole(), so they share its directory creation and error reporting. File
 * errors leave as exceptions, while openLink() and readBitmapFromFile() keep failures from their
 * caller.
 */
#include "platform/MenuUtility.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "platform/ImageDecoder.h"
#include "platform/LinkOpener.h"
#include "platform/Services.h"
#include "runtime/Bitmap.h"

namespace menuAssets {

namespace {

void writeWhole(const char* data, std::size_t size, const std::filesystem::path& path) {
    const auto parent = path.parent_path();
    // A bare file name such as "a.txt" has an empty parent path, so there is no directory to
    // create.
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            throw std::runtime_error("cannot create directory " + parent.string() + " for " + path.string() + ": " +
                                     ec.message());
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot open " + path.string() + " for writing");
    out.write(data, static_cast<std::streamsize>(size));
    // Closing flushes the buffer. A write that fails only at that point, for example on a full
    // disk, shows in the stream state tested next, which the destructor would have hidden.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void Utility::openLink(const std::string& url) {
    auto* links = platform::services().links;
    if (!links) return;
    try {
        links->open(url);
    } catch (...) {
        // A browser that cannot be started is not the player's problem.
    }
}

std::string Utility::readTextFromFile(const std::filesystem::path& path) {
    std::error_code ec;
    // On Linux a directory can be opened for reading and fails only at the read, so it is turned
    // away first. A missing path gives false here and is reported by the open below.
    if (std::filesystem::is_directory(path, ec)) throw std::runtime_error("cannot read " + path.string() + ": is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string() + " for reading: " + std::strerror(errno));
    // An empty file gives an empty string, not an error. The braces matter: with parentheses this
    // line could be parsed as a function declaration.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return text;
}

void Utility::writeTextToFile(const std::string& text, const std::filesystem::path& path) {
    writeWhole(text.data(), text.size(), path);
}

void Utility::writeBytesToFile(std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
    writeWhole(reinterpret_cast<const char*>(bytes.data()), bytes.size(), path);
}

void Utility::writeBytesToFile(std::span<const char> bytes, const std::filesystem::path& path) {
    writeWhole(bytes.data(), bytes.size(), path);
}

void Utility::readBitmapFromFile(const std::filesystem::path& path, BitmapCallback callback) {
    // The callback is moved into the lambda because the decode finishes after this call has
    // returned.
    platform::ImageDecoder::decodeFileAsync(path, [callback = std::move(callback)](platform::ImageDecodeResult result) {
        // No failure path for this caller: a picture that does not decode shows nothing.
        if (!result.ok() || !callback) return;
        // The decoded pixels are already the picture drawn over transparent white
        // (alpha 0): in premultiplied form that background contributes nothing.
        callback(std::make_shared<runtime::Bitmap>(std::move(result.bitmap)));
    });
}

}  // namespace menuAssets

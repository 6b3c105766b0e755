#pragma once
// Small file helpers of the publisher tests (inside their own temporary folders).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace cataloguetest {

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Every file under `root` with its content, and every directory.
inline std::map<std::string, std::string> tree(const std::filesystem::path& root) {
    std::map<std::string, std::string> out;
    if (!std::filesystem::exists(root)) return out;
    for (auto& e : std::filesystem::recursive_directory_iterator(root)) {
        std::string rel = std::filesystem::relative(e.path(), root).string();
        out[rel] = e.is_regular_file() ? readFile(e.path()) : std::string("<dir>");
    }
    return out;
}

}  // namespace cataloguetest

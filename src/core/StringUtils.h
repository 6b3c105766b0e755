#pragma once
// Core::StringUtils: a prefix test that accepts a missing text, and capitalisation
// (level 14 turns control names into field names with it: "sun" -> "Sun").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Core {

class StringUtils {
public:
    // False when there is no text; otherwise whether it starts with `prefix`
    // (an empty prefix is a prefix of every text).
    static bool beginsWith(const std::optional<std::string>& text, std::string_view prefix);
    static bool beginsWith(const std::string* text, std::string_view prefix);
    static bool beginsWith(std::nullptr_t, std::string_view) { return false; }

    // Drops leading white space, then upper-cases the first character if it is a
    // word character (A-Z, a-z, 0-9, "_"); the rest is kept as it is.
    static std::string capitalize(std::string_view text);
};

}  // namespace Core

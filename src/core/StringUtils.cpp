/*
 * Tests prefixes on texts that may be missing and tidies names: capitalize turns "  sun" into
 * "Sun", and a text of blanks alone into an empty string.
 */
#include "core/StringUtils.h"

namespace Core {

namespace {

// A fixed set of six characters, so the result does not depend on the locale as std::isspace
// would.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

bool StringUtils::beginsWith(const std::optional<std::string>& text, std::string_view prefix) {
    return text && std::string_view(*text).starts_with(prefix);
}

bool StringUtils::beginsWith(const std::string* text, std::string_view prefix) {
    return text && std::string_view(*text).starts_with(prefix);
}

std::string StringUtils::capitalize(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    std::string out(text.substr(start));
    // Only a-z has an upper-case form among the word characters; digits and "_" stay.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

}  // namespace Core

/*
 * Turns the text of a colour into an RGBA value with channels from 0 to 1, or into no value when
 * the text fits none of the known forms. The text is trimmed, then the forms are tried in turn: a
 * leading '#' for hex digits, a leading "rgb" for a component list, then the keyword table. Once a
 * form is recognised by its start, a mistake inside it ends the parse with no value and the later
 * forms are not tried. The code keeps no state between calls: the table is constant and the
 * results are returned by value.
 */
#include "art/SvgColor.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "art/SvgPath.h"

namespace art::svg {

namespace {

// One keyword and its colour packed as 0xRRGGBB. Names must be lower case and stay in byte order,
// since the lookup lower-cases its key and searches by halves; an entry out of order could be
// missed or hide others.
struct Named {
    const char* name;
    unsigned rgb;
};

// The CSS colour keywords, sorted by name for binary search.
constexpr Named NAMED[] = {
    {"aliceblue", 0xf0f8ff}, {"antiquewhite", 0xfaebd7}, {"aqua", 0x00ffff}, {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff}, {"beige", 0xf5f5dc}, {"bisque", 0xffe4c4}, {"black", 0x000000},
    {"blanchedalmond", 0xffebcd}, {"blue", 0x0000ff}, {"blueviolet", 0x8a2be2}, {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887}, {"cadetblue", 0x5f9ea0}, {"chartreuse", 0x7fff00}, {"chocolate", 0xd2691e},
    {"coral", 0xff7f50}, {"cornflowerblue", 0x6495ed}, {"cornsilk", 0xfff8dc}, {"crimson", 0xdc143c},
    {"cyan", 0x00ffff}, {"darkblue", 0x00008b}, {"darkcyan", 0x008b8b}, {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9}, {"darkgreen", 0x006400}, {"darkgrey", 0xa9a9a9}, {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b}, {"darkolivegreen", 0x556b2f}, {"darkorange", 0xff8c00}, {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000}, {"darksalmon", 0xe9967a}, {"darkseagreen", 0x8fbc8f}, {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f}, {"darkslategrey", 0x2f4f4f}, {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3}, {"deeppink", 0xff1493}, {"deepskyblue", 0x00bfff}, {"dimgray", 0x696969},
    {"dimgrey", 0x696969}, {"dodgerblue", 0x1e90ff}, {"firebrick", 0xb22222}, {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22}, {"fuchsia", 0xff00ff}, {"gainsboro", 0xdcdcdc}, {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700}, {"goldenrod", 0xdaa520}, {"gray", 0x808080}, {"green", 0x008000},
    {"greenyellow", 0xadff2f}, {"grey", 0x808080}, {"honeydew", 0xf0fff0}, {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c}, {"indigo", 0x4b0082}, {"ivory", 0xfffff0}, {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa}, {"lavenderblush", 0xfff0f5}, {"lawngreen", 0x7cfc00}, {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6}, {"lightcoral", 0xf08080}, {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2}, {"lightgray", 0xd3d3d3}, {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3}, {"lightpink", 0xffb6c1}, {"lightsalmon", 0xffa07a}, {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de}, {"lightyellow", 0xffffe0}, {"lime", 0x00ff00}, {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6}, {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd}, {"mediumorchid", 0xba55d3}, {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371}, {"mediumslateblue", 0x7b68ee}, {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc}, {"mediumvioletred", 0xc71585}, {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa}, {"mistyrose", 0xffe4e1}, {"moccasin", 0xffe4b5}, {"navajowhite", 0xffdead},
    {"navy", 0x000080}, {"oldlace", 0xfdf5e6}, {"olive", 0x808000}, {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500}, {"orangered", 0xff4500}, {"orchid", 0xda70d6}, {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98}, {"paleturquoise", 0xafeeee}, {"palevioletred", 0xdb7093}, {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9}, {"peru", 0xcd853f}, {"pink", 0xffc0cb}, {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6}, {"purple", 0x800080}, {"rebeccapurple", 0x663399}, {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f}, {"royalblue", 0x4169e1}, {"saddlebrown", 0x8b4513}, {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460}, {"seagreen", 0x2e8b57}, {"seashell", 0xfff5ee}, {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0}, {"skyblue", 0x87ceeb}, {"slateblue", 0x6a5acd}, {"slategray", 0x708090},
    {"slategrey", 0x708090}, {"snow", 0xfffafa}, {"springgreen", 0x00ff7f}, {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c}, {"teal", 0x008080}, {"thistle", 0xd8bfd8}, {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0}, {"violet", 0xee82ee}, {"wheat", 0xf5deb3}, {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5}, {"yellow", 0xffff00}, {"yellowgreen", 0x9acd32},
};

// Unpacks a byte per channel and scales it by 255: 0xffa500 gives 255, 165, 0, so about 1, 0.647,
// 0.
runtime::Color fromRgb(unsigned rgb, double a = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

// Accepts both cases because hex text is parsed before any lower-casing; -1 marks a character that
// is no digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Returns a view into the caller's characters, so the text must outlive the result. The casts
// matter because std::isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<runtime::Color> parseColor(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty()) return std::nullopt;
    if (s[0] == '#') {
        s.remove_prefix(1);
        int d[8];
        // This check also keeps the loop below within the eight slots of d.
        if (s.size() != 3 && s.size() != 4 && s.size() != 6 && s.size() != 8) return std::nullopt;
        for (std::size_t i = 0; i < s.size(); ++i)
            if ((d[i] = hexDigit(s[i])) < 0) return std::nullopt;
        // Short forms pass the same digit twice: #f80 becomes ff, 88, 00, that is 255, 136, 0
        // before the division.
        auto ch = [&](int hi, int lo) { return (hi * 16 + lo) / 255.0; };
        if (s.size() <= 4)
            return runtime::Color{ch(d[0], d[0]), ch(d[1], d[1]), ch(d[2], d[2]), s.size() == 4 ? ch(d[3], d[3]) : 1};
        return runtime::Color{ch(d[0], d[1]), ch(d[2], d[3]), ch(d[4], d[5]), s.size() == 8 ? ch(d[6], d[7]) : 1};
    }
    std::string lower(s);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.rfind("rgb", 0) == 0) {
        auto open = lower.find('('), close = lower.rfind(')');
        // With ")" before "(" the length computed below would wrap round, as the positions are
        // unsigned.
        if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
        std::string_view inner = std::string_view(lower).substr(open + 1, close - open - 1);
        // Alpha starts at 1, so three components give an opaque colour.
        double v[4] = {0, 0, 0, 1};
        int n = 0;
        std::size_t pos = 0;
        // pos may equal the size: after a trailing comma one more, empty part is read and refused,
        // as in "rgb(1,2,3,)".
        while (pos <= inner.size() && n < 5) {
            std::size_t next = inner.find_first_of(",/", pos);
            std::string_view part = trim(inner.substr(pos, next == std::string_view::npos ? inner.npos : next - pos));
            if (part.empty()) return std::nullopt;
            // Space-separated syntax "rgb(1 2 3)" has no commas at all.
            if (next == std::string_view::npos && n == 0 && part.find(' ') != part.npos) {
                std::string spaced(part);
                for (auto& c : spaced)
                    if (c == ' ') c = ',';
                // Runs at most one level deep, since the rewritten text has no spaces left. "1 2
                // 3" becomes "1,2,3"; two spaces in a row make an empty part, which is refused.
                return parseColor("rgb(" + spaced + ")");
            }
            if (n >= 4) return std::nullopt;
            bool pct = part.back() == '%';
            if (pct) part.remove_suffix(1);
            auto num = parseNumber(part);
            if (!num) return std::nullopt;
            // Colour components are kept on a 0 to 255 scale and alpha on 0 to 1, so 50% becomes
            // 127.5 for a colour but 0.5 for alpha.
            v[n] = (n == 3) ? (pct ? *num / 100 : *num) : (pct ? *num * 2.55 : *num);
            ++n;
            if (next == std::string_view::npos) break;
            pos = next + 1;
        }
        if (n < 3) return std::nullopt;
        // Out-of-range numbers are clamped, not refused: 300 counts as 255 and -5 as 0.
        auto c01 = [](double x) { return std::clamp(x, 0.0, 255.0) / 255.0; };
        return runtime::Color{c01(v[0]), c01(v[1]), c01(v[2]), std::clamp(v[3], 0.0, 1.0)};
    }
    // Handled apart because table entries carry no alpha.
    if (lower == "transparent") return runtime::Color{0, 0, 0, 0};
    auto it = std::lower_bound(std::begin(NAMED), std::end(NAMED), lower,
                               [](const Named& n, const std::string& key) { return key.compare(n.name) > 0; });
    // The search gives the first name not less than the key, so equality must still be checked:
    // "bluish" lands on "brown", and a key after "yellowgreen" lands on the end.
    if (it != std::end(NAMED) && lower == it->name) return fromRgb(it->rgb);
    return std::nullopt;
}

}  // namespace art::svg

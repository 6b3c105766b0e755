/*
 * Turns SVG text into an AssetDef, a tree of NodeDefs, and builds live display nodes from such a
 * tree. A Builder walks the XML once: an element becomes a node of its own or adds drawing
 * operations to the picture that is open at that point, so the order of painting is kept.
 * Transforms and a copied Style travel down the recursion, while the id index, the view size, the
 * cached answers and the running limits are shared in the Builder. The ids and the view size must
 * be set before any style or geometry is read, because references and percentages depend on them.
 * A file that cannot be used ends in an ArtError; a finished definition can be instantiated many
 * times.
 */
#include "art/SvgLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "art/SvgColor.h"
#include "runtime/Clip.h"
#include "runtime/Shape.h"

namespace art {

using runtime::Color;
using runtime::DrawOp;
using runtime::Drawing;
using runtime::Matrix;
using runtime::Paint;
using runtime::Path;
using runtime::PathCommand;
using runtime::Point;
using runtime::Rect;
using runtime::StrokeStyle;
using runtime::TextRun;

namespace {

// Deeper nesting than any drawing needs; it bounds recursion on hostile files.
constexpr int MAX_DEPTH = 256;
// How many <use> references may nest inside each other.
constexpr int MAX_USE_DEPTH = 16;
// Drawing operations one file may make; <use> of <use> could otherwise multiply without end.
constexpr std::size_t MAX_OPS = 200000;

// Returns a view into the same characters, so the caller's buffer must outlive the result. The
// cast matters: isspace is undefined for the negative values a plain char may have for non-ASCII
// UTF-8 bytes.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Case matters: "TRUE" is false. A missing attribute reads as an empty string in pugixml and so
// counts as false.
bool isTrue(std::string_view v) {
    v = trim(v);
    return v == "true" || v == "1" || v == "yes";
}

// The local part of an element name ("svg:g" -> "g"); foreign prefixes are
// kept so sodipodi/inkscape elements are not mistaken for drawing.
std::string_view tagOf(const pugi::xml_node& n) {
    // The view points at the name stored in the document, so it lives only as long as the document
    // does.
    std::string_view t = n.name();
    if (t.rfind("svg:", 0) == 0) t.remove_prefix(4);
    return t;
}

// A fill or stroke as written: none, a colour, currentColor or a url() reference.
struct PaintSpec {
    // None is the default, so a PaintSpec nobody fills in paints nothing; Style relies on this for
    // its initial stroke.
    enum class Kind { None, Color, Current, Url } kind = Kind::None;
    Color color;
    // The whole "url(#id)" text. byUrl unwraps it when the paint is resolved.
    std::string url;
    // The colour written after the url(), used when the reference gives no usable gradient.
    std::optional<Color> fallback;
    bool fallbackNone = false;
};

// Presentation properties that children inherit.
struct Style {
    // SVG's initial values: black fill and no stroke. An element starts from a copy of its
    // parent's Style and changes only what it declares.
    PaintSpec fill{PaintSpec::Kind::Color, {0, 0, 0, 1}, {}, {}, false};
    PaintSpec stroke;
    // Kept apart from the colours because each inherits by itself; they are multiplied into the
    // alpha only when a paint is resolved.
    double fillOpacity = 1, strokeOpacity = 1;
    StrokeStyle strokeStyle;
    bool evenOdd = false;
    // Looked up when a shape is drawn, not when fill is read, so a child that sets only "color"
    // also changes an inherited fill of currentColor.
    Color currentColor{0, 0, 0, 1};
    std::string fontFamily = "DejaVu Sans";
    double fontSize = 16;
    bool bold = false, italic = false;
    TextRun::Anchor anchor = TextRun::Anchor::Start;
    bool hidden = false;  // visibility: hidden (inherited)
};

// "'Courier New', serif" gives "DejaVu Sans Mono": only the first family is looked at, so the
// serif after the comma plays no part.
std::string mapFontFamily(std::string_view list) {
    // The first family in the list, without quotes; only Debian's DejaVu fonts ship.
    std::string first(trim(list.substr(0, list.find(','))));
    first.erase(std::remove(first.begin(), first.end(), '\''), first.end());
    first.erase(std::remove(first.begin(), first.end(), '"'), first.end());
    std::string lower = first;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // A DejaVu family is returned as written, with its own capitals; the lower-case copy serves
    // only for the comparisons.
    if (lower.rfind("dejavu", 0) == 0) return first;
    if (lower.find("mono") != std::string::npos || lower.find("courier") != std::string::npos)
        return "DejaVu Sans Mono";
    // "sans-serif" contains "serif" too, so the test for "sans" is what keeps it from becoming the
    // serif font.
    if (lower.find("serif") != std::string::npos && lower.find("sans") == std::string::npos) return "DejaVu Serif";
    if (lower.find("times") != std::string::npos || lower.find("georgia") != std::string::npos) return "DejaVu Serif";
    return "DejaVu Sans";
}

// Builds one definition from one text. It holds a view of the text and a reference to the
// resolver, so both must outlive it. Use a new Builder for each file: the id index, the cache and
// the counters are never reset.
class Builder {
public:
    Builder(std::string_view text, std::string file, const SvgLoader::AssetResolver& resolver)
        : _text(text), _file(std::move(file)), _resolver(resolver) {}

    // The steps depend on each other: parse, index the ids, fix the view size, read the root's
    // style, and only then build the children.
    std::shared_ptr<AssetDef> run(const std::string& className) {
        // load_buffer works on its own copy, so _text stays unchanged for counting lines. With the
        // encoding fixed to UTF-8, the parser's offsets are byte offsets into _text. Text made
        // only of white space is dropped unless it is the sole content of its element.
        pugi::xml_parse_result res =
            _doc.load_buffer(_text.data(), _text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                             pugi::encoding_utf8);
        if (!res) throw ArtError(_file + ":" + std::to_string(lineAt(res.offset)) + ": malformed SVG: " +
                                 res.description());
        pugi::xml_node svg = _doc.document_element();
        if (!svg || tagOf(svg) != "svg")
            throw ArtError(_file + ":" + std::to_string(lineAt(svg ? svg.offset_debug() : 0)) +
                           ": not an SVG file (the top element is not <svg>)");
        // Done before any building so that a url() or href can point to an element further down
        // the file.
        indexIds(svg);

        auto def = std::make_shared<AssetDef>();
        def->className = className;
        def->file = _file;

        // The file's coordinate space: the viewBox when there is one (its
        // units are stage units whatever width and height say), else width/height.
        Matrix content;
        double w = 0, h = 0;
        if (auto vb = svg.attribute("viewBox")) {
            auto nums = svg::parseNumberList(vb.value());
            // A width or height of zero is accepted here; only negative ones are refused.
            if (!nums || nums->size() != 4 || (*nums)[2] < 0 || (*nums)[3] < 0)
                fail(svg, "viewBox \"" + std::string(vb.value()) + "\" is not four numbers");
            w = (*nums)[2];
            h = (*nums)[3];
            // The origin is moved but nothing is scaled. With viewBox "10 20 100 50" a shape at
            // (10, 20) lands on (0, 0) and the area is 100 by 50.
            content = Matrix::translation(-(*nums)[0], -(*nums)[1]);
        } else {
            // There is no view yet to take a percentage of, so the base handed over is 0.
            w = lengthAttr(svg, "width", 0, 0);
            h = lengthAttr(svg, "height", 0, 0);
        }
        // Set before applyStyle below, which already needs the view size for a percentage
        // stroke-width on the root.
        _viewW = w;
        _viewH = h;
        def->area = {0, 0, w, h};

        Style style;
        applyStyle(svg, style);
        NodeDef& root = def->root;
        root.className = className;
        // A data-class on the root replaces the class name in the root node; def->className keeps
        // the one the caller gave.
        readNodeFlags(svg, root);
        if (isTrue(svg.attribute("data-clip").value())) {
            root.kind = NodeDef::Kind::Clip;
            buildFrames(svg, content, style, root, 1);
        } else {
            root.kind = NodeDef::Kind::Container;
            buildSequence(svg, content, style, root.children, 1);
        }
        return def;
    }

private:
    // --- messages ---------------------------------------------------------
    int lineAt(std::ptrdiff_t offset) const {
        if (offset < 0) offset = 0;
        std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(offset), _text.size());
        return 1 + static_cast<int>(std::count(_text.begin(), _text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    }
    // Never returns, so callers may use a value straight after "if (!v) fail(...)" without another
    // branch.
    [[noreturn]] void fail(const pugi::xml_node& el, const std::string& why) const {
        throw ArtError(_file + ":" + std::to_string(lineAt(el.offset_debug())) + ": <" + std::string(tagOf(el)) +
                       ">: " + why);
    }

    // --- ids --------------------------------------------------------------
    void indexIds(const pugi::xml_node& root) {
        // Iterative walk: a hostile file may nest far deeper than the stack allows.
        std::vector<pugi::xml_node> stack{root};
        while (!stack.empty()) {
            pugi::xml_node n = stack.back();
            stack.pop_back();
            // emplace keeps the entry already there, so of two elements with the same id the first
            // in the file wins.
            if (auto id = n.attribute("id")) _ids.emplace(id.value(), n);
            // Pushed from last to first so that they are popped in document order; the rule for
            // duplicate ids depends on this.
            for (auto c = n.last_child(); c; c = c.previous_sibling())
                if (c.type() == pugi::node_element) stack.push_back(c);
        }
    }
    // Gives an empty node for anything that is not a reference inside this file, such as
    // "other.svg#a", and for an unknown id. "url('#a')" is cut to "'#a'", then to "#a", and "a" is
    // looked up.
    pugi::xml_node byUrl(std::string_view ref) const {
        // "url(#id)" or "#id"
        ref = trim(ref);
        if (ref.rfind("url(", 0) == 0) {
            auto close = ref.find(')');
            ref = trim(ref.substr(4, close == ref.npos ? ref.npos : close - 4));
            if (!ref.empty() && (ref.front() == '\'' || ref.front() == '"')) ref = ref.substr(1, ref.size() - 2);
        }
        if (ref.empty() || ref[0] != '#') return {};
        auto it = _ids.find(std::string(ref.substr(1)));
        return it == _ids.end() ? pugi::xml_node() : it->second;
    }
    // A plain href wins over xlink:href. With neither the result is an empty string, for which
    // byUrl finds nothing.
    static std::string_view hrefOf(const pugi::xml_node& el) {
        if (auto a = el.attribute("href")) return a.value();
        return el.attribute("xlink:href").value();
    }

    // --- properties -------------------------------------------------------
    // The properties an element declares, read once: its presentation
    // attributes, then its style attribute's declarations (which win).
    struct Declarations {
        // Names and values are views into the document, so the list must not outlive it.
        std::vector<std::pair<std::string_view, std::string_view>> items;
        explicit Declarations(const pugi::xml_node& el) {
            // Held back until the attribute loop ends, so that its declarations come last in the
            // list wherever the style attribute stands in the tag.
            std::string_view style;
            for (auto a : el.attributes()) {
                std::string_view n = a.name();
                if (n == "style") style = a.value();
                else items.emplace_back(n, trim(a.value()));
            }
            std::size_t pos = 0;
            while (pos < style.size()) {
                std::size_t end = style.find(';', pos);
                std::string_view decl = style.substr(pos, end == style.npos ? style.npos : end - pos);
                pos = end == style.npos ? style.size() : end + 1;
                auto colon = decl.find(':');
                // Skips a piece without a colon, such as the empty one between two semicolons.
                if (colon == decl.npos) continue;
                std::string_view v = trim(decl.substr(colon + 1));
                // The marker is cut off the value but gives no extra rank: the order of the list
                // alone decides.
                if (auto imp = v.find("!important"); imp != v.npos) v = trim(v.substr(0, imp));
                items.emplace_back(trim(decl.substr(0, colon)), v);
            }
        }
        // The last declaration of the name wins; "inherit" and empty mean none.
        std::optional<std::string> get(std::string_view name) const {
            // Searched from the back, so style declarations are met before attributes. The first
            // match ends the search even when it says "inherit": fill="red" with
            // style="fill:inherit" yields nothing, and the parent's fill stays.
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                if (it->first != name) continue;
                if (it->second.empty() || it->second == "inherit") return std::nullopt;
                return std::string(it->second);
            }
            return std::nullopt;
        }
    };

    // A property from the style attribute (which wins) or the presentation attribute.
    std::optional<std::string> prop(const pugi::xml_node& el, std::string_view name) const {
        // Finds the same value as Declarations::get, without building a list. It suits the few
        // properties that are asked for one at a time, such as display and opacity.
        std::string_view style = el.attribute("style").value();
        std::optional<std::string> found;
        std::size_t pos = 0;
        while (pos < style.size()) {
            std::size_t end = style.find(';', pos);
            std::string_view decl = style.substr(pos, end == style.npos ? style.npos : end - pos);
            pos = end == style.npos ? style.size() : end + 1;
            auto colon = decl.find(':');
            if (colon == decl.npos) continue;
            if (trim(decl.substr(0, colon)) == name) {
                std::string_view v = trim(decl.substr(colon + 1));
                if (auto imp = v.find("!important"); imp != v.npos) v = trim(v.substr(0, imp));
                // Overwritten by later matches, so the last declaration in the style wins.
                found = std::string(v);
            }
        }
        // The attribute is read only when the style does not mention the property; an empty or
        // "inherit" value in the style still hides it.
        if (!found) {
            // attribute() needs a zero-terminated name, which a string_view does not promise.
            std::string key(name);
            if (auto a = el.attribute(key.c_str())) found = std::string(trim(a.value()));
        }
        if (found && (*found == "inherit" || found->empty())) return std::nullopt;
        return found;
    }

    double number(const pugi::xml_node& el, std::string_view what, std::string_view text) const {
        auto v = svg::parseNumber(text);
        if (!v) fail(el, std::string(what) + ": bad number \"" + std::string(text) + "\"");
        return *v;
    }
    // The default is for a missing attribute only. One that is present but malformed stops the
    // load with its line number.
    double lengthAttr(const pugi::xml_node& el, const char* name, double dflt, double percentOf) const {
        auto a = el.attribute(name);
        if (!a) return dflt;
        auto v = svg::parseLength(a.value(), percentOf);
        if (!v) fail(el, std::string(name) + ": bad length \"" + a.value() + "\"");
        return *v;
    }
    // The first number of an attribute that may hold a list (text x and y).
    double firstNumberAttr(const pugi::xml_node& el, const char* name, double dflt) const {
        auto a = el.attribute(name);
        if (!a) return dflt;
        std::string_view v = trim(a.value());
        if (v.empty()) return dflt;
        // Cut at the first space or comma, so "10 20 30" gives 10. When neither is found, min
        // turns npos into the whole length.
        std::string_view first = v.substr(0, std::min(v.find_first_of(" ,"), v.size()));
        auto num = svg::parseLength(first, _viewW);
        if (!num) fail(el, std::string(name) + ": bad number \"" + a.value() + "\"");
        return *num;
    }

    // A reference is stored as text and not looked up here: a gradient may depend on the box of
    // the shape that uses it, and the fill may be inherited by many shapes.
    PaintSpec parsePaint(const pugi::xml_node& el, std::string_view what, std::string_view v) const {
        PaintSpec p;
        v = trim(v);
        if (v == "none") return p;
        if (v == "currentColor") {
            p.kind = PaintSpec::Kind::Current;
            return p;
        }
        if (v.rfind("url(", 0) == 0) {
            auto close = v.find(')');
            if (close == v.npos) fail(el, std::string(what) + ": bad paint \"" + std::string(v) + "\"");
            p.kind = PaintSpec::Kind::Url;
            // The closing bracket is kept. "url(#a) red" gives the url "url(#a)" and red as the
            // fallback.
            p.url = std::string(v.substr(0, close + 1));
            std::string_view rest = trim(v.substr(close + 1));
            if (rest == "none") p.fallbackNone = true;
            else if (!rest.empty()) p.fallback = svg::parseColor(rest);
            return p;
        }
        auto c = svg::parseColor(v);
        if (!c) fail(el, std::string(what) + ": unknown colour \"" + std::string(v) + "\"");
        p.kind = PaintSpec::Kind::Color;
        p.color = *c;
        return p;
    }

    // "40%" gives 0.4, and a value outside the range is clamped: "1.7" gives 1. A percent sign
    // with no number before it goes to number as an empty text.
    double opacityValue(const pugi::xml_node& el, std::string_view what, const std::string& v) const {
        std::string_view s = trim(v);
        bool pct = !s.empty() && s.back() == '%';
        if (pct) s.remove_suffix(1);
        double d = number(el, what, s);
        return std::clamp(pct ? d / 100 : d, 0.0, 1.0);
    }

    // Applies the element's own inherited properties on top of its parent's.
    void applyStyle(const pugi::xml_node& el, Style& s) const {
        // On entry s still holds the parent's values; a property that is absent, empty or
        // "inherit" leaves them as they are.
        const Declarations decls(el);
        if (auto v = decls.get("color")) {
            // An unreadable "color" is passed over and the inherited one stays, unlike a bad fill
            // or stroke, which fails.
            if (auto c = svg::parseColor(*v)) s.currentColor = *c;
        }
        if (auto v = decls.get("fill")) s.fill = parsePaint(el, "fill", *v);
        if (auto v = decls.get("stroke")) s.stroke = parsePaint(el, "stroke", *v);
        if (auto v = decls.get("fill-opacity")) s.fillOpacity = opacityValue(el, "fill-opacity", *v);
        if (auto v = decls.get("stroke-opacity")) s.strokeOpacity = opacityValue(el, "stroke-opacity", *v);
        if (auto v = decls.get("fill-rule")) s.evenOdd = (*v == "evenodd");
        if (auto v = decls.get("stroke-width")) {
            // SVG measures such percentages against the diagonal divided by the square root of 2.
            // A view of 100 by 100 gives a base of 100; 300 by 400 gives 500 / 1.414, about 353.6.
            auto w = svg::parseLength(*v, std::hypot(_viewW, _viewH) / std::sqrt(2.0));
            if (!w) fail(el, "stroke-width: bad length \"" + *v + "\"");
            s.strokeStyle.width = *w;
        }
        // A keyword that is not known gives Butt, not the inherited cap; the joins below treat
        // Miter the same way.
        if (auto v = decls.get("stroke-linecap"))
            s.strokeStyle.cap = *v == "round"    ? StrokeStyle::Cap::Round
                                : *v == "square" ? StrokeStyle::Cap::Square
                                                 : StrokeStyle::Cap::Butt;
        if (auto v = decls.get("stroke-linejoin"))
            s.strokeStyle.join = *v == "round"   ? StrokeStyle::Join::Round
                                 : *v == "bevel" ? StrokeStyle::Join::Bevel
                                                 : StrokeStyle::Join::Miter;
        // Values below 1 are raised to 1: the ratio of miter length to stroke width cannot be
        // smaller.
        if (auto v = decls.get("stroke-miterlimit"))
            s.strokeStyle.miterLimit = std::max(1.0, number(el, "stroke-miterlimit", *v));
        if (auto v = decls.get("stroke-dasharray")) {
            // Cleared first, so that "none" and unusable lists give a solid line instead of the
            // parent's dashes.
            s.strokeStyle.dashes.clear();
            if (*v != "none") {
                std::string spaced = *v;
                auto list = svg::parseNumberList(spaced);
                // A list such as "5px, 3px" is not a plain number list, so it is split at commas,
                // then at white space, and each word is read as a length.
                if (!list) {
                    // Lengths with units: take each item as a length.
                    std::vector<double> items;
                    std::stringstream ss(spaced);
                    std::string item;
                    while (std::getline(ss, item, ',')) {
                        std::stringstream inner(item);
                        std::string word;
                        while (inner >> word) {
                            auto l = svg::parseLength(word, _viewW);
                            if (!l) fail(el, "stroke-dasharray: bad list \"" + *v + "\"");
                            items.push_back(*l);
                        }
                    }
                    list = items;
                }
                // A negative entry, or a list with nothing above zero, leaves the line solid; a
                // pattern of zero length could never advance along the path.
                bool valid = true, anyPositive = false;
                for (double d : *list) {
                    if (d < 0) valid = false;
                    if (d > 0) anyPositive = true;
                }
                if (valid && anyPositive) {
                    s.strokeStyle.dashes = *list;
                    // An odd list is written twice so that dashes and gaps alternate evenly: 5 3 2
                    // becomes 5 3 2 5 3 2. It is copied from *list because a vector may not insert
                    // a range of itself.
                    if (list->size() % 2 == 1)
                        s.strokeStyle.dashes.insert(s.strokeStyle.dashes.end(), list->begin(), list->end());
                }
            }
        }
        if (auto v = decls.get("stroke-dashoffset")) {
            auto l = svg::parseLength(*v, _viewW);
            if (!l) fail(el, "stroke-dashoffset: bad length \"" + *v + "\"");
            s.strokeStyle.dashOffset = *l;
        }
        if (auto v = decls.get("font-family")) s.fontFamily = mapFontFamily(*v);
        if (auto v = decls.get("font-size")) {
            // The base for percentages is the parent's size, which s.fontSize still holds here:
            // 150% of 16 gives 24.
            auto l = svg::parseLength(*v, s.fontSize);
            if (!l || *l < 0) fail(el, "font-size: bad length \"" + *v + "\"");
            s.fontSize = *l;
        }
        if (auto v = decls.get("font-weight")) {
            // "bolder" and "lighter" are taken as plain on and off. Numbers are bold from 600 up,
            // so 500 is not. Anything else leaves the inherited weight.
            if (*v == "bold" || *v == "bolder") s.bold = true;
            else if (*v == "normal" || *v == "lighter") s.bold = false;
            else if (auto n = svg::parseNumber(*v)) s.bold = *n >= 600;
        }
        if (auto v = decls.get("font-style")) s.italic = (*v == "italic" || *v == "oblique");
        if (auto v = decls.get("text-anchor"))
            s.anchor = *v == "middle" ? TextRun::Anchor::Middle
                       : *v == "end"  ? TextRun::Anchor::End
                                      : TextRun::Anchor::Start;
        // "visible" sets this back to false, so a child can show itself inside a hidden group.
        if (auto v = decls.get("visibility")) s.hidden = (*v == "hidden" || *v == "collapse");
    }

    // Not part of Style because display does not inherit. It still removes a whole subtree of
    // plain content, as emitContent returns before it reaches the children.
    bool displayNone(const pugi::xml_node& el) const {
        auto v = prop(el, "display");
        return v && *v == "none";
    }
    // Kept out of Style because opacity applies to an element with its content as one picture;
    // inherited, it would be multiplied again at each level.
    double opacityOf(const pugi::xml_node& el) const {
        auto v = prop(el, "opacity");
        return v ? opacityValue(el, "opacity", *v) : 1.0;
    }
    Matrix transformOf(const pugi::xml_node& el) const {
        Matrix m;
        if (auto t = el.attribute("transform")) {
            std::string why;
            if (!svg::parseTransform(t.value(), m, &why)) fail(el, "transform: " + why);
        }
        if (tagOf(el) == "use") {
            double x = lengthAttr(el, "x", 0, _viewW), y = lengthAttr(el, "y", 0, _viewH);
            // The offset stands on the right, so it applies to points before the transform does:
            // with scale(2) and x="10", a point at 0 moves to 10 and ends at 20.
            m = m * Matrix::translation(x, y);
        }
        return m;
    }

    // --- what becomes a node ---------------------------------------------
    static bool ignoredTag(std::string_view tag) {
        // Elements that draw nothing where they stand. Gradients, clip paths and symbols are
        // reached through references instead. tagOf has already removed "svg:", so a colon that is
        // left marks a foreign namespace.
        return tag == "defs" || tag == "title" || tag == "desc" || tag == "metadata" || tag == "style" ||
               tag == "script" || tag == "clipPath" || tag == "mask" || tag == "linearGradient" ||
               tag == "radialGradient" || tag == "pattern" || tag == "symbol" || tag == "marker" ||
               tag == "filter" || tag.find(':') != std::string_view::npos;
    }

    // Ids an editor makes up by itself ("path1234", "rect5-3", "g12", "layer1")
    // do not name anything; the artist names a child with a real word.
    // Plain scanning: an id may be as long as the file, and a backtracking
    // matcher recurses once per "-digits" group.
    static bool automaticId(std::string_view id) {
        // A prefix match alone proves nothing: "gear" begins with "g", but what is left, "ear", is
        // not digits, so it stays a real name.
        static constexpr std::string_view WORDS[] = {"path", "rect", "circle", "ellipse", "line",
                                                     "polyline", "polygon", "text", "tspan", "g",
                                                     "use", "image", "layer", "svg", "flowRoot"};
        // An empty piece is not digits. So the bare word "path" counts as a name the artist gave,
        // and so does "path12-" with nothing after its dash.
        auto digits = [](std::string_view s) {
            return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        for (std::string_view word : WORDS) {
            if (id.substr(0, word.size()) != word) continue;
            // The word, then digits, then any number of "-digits".
            std::string_view rest = id.substr(word.size());
            bool ok = true;
            while (ok) {
                // "rect5-3" leaves "5-3": "5" passes, then "3" passes and the missing dash ends
                // the loop with ok still true. "rect5-left" fails at "left". Without a dash,
                // substr takes all that is left.
                std::size_t dash = rest.find('-');
                ok = digits(rest.substr(0, dash));
                if (dash == rest.npos) break;
                rest.remove_prefix(dash + 1);
            }
            if (ok) return true;
        }
        return false;
    }
    static std::string nameOf(const pugi::xml_node& el) {
        // data-name is used even when it is empty or looks automatic, so data-name="" leaves an
        // element unnamed although it has an id that references may need.
        if (auto n = el.attribute("data-name")) return n.value();
        std::string id = el.attribute("id").value();
        if (id.empty() || automaticId(id)) return {};
        return id;
    }
    static bool isField(const pugi::xml_node& el) {
        return tagOf(el) == "text" && isTrue(el.attribute("data-field").value());
    }
    // An element that must be a node of its own.
    static bool nodeByItself(const pugi::xml_node& el) {
        // data-asset and data-class count by being present, whatever they hold; data-container and
        // data-clip need a true value.
        return !nameOf(el).empty() || isTrue(el.attribute("data-container").value()) ||
               isTrue(el.attribute("data-clip").value()) || el.attribute("data-asset") || isField(el) ||
               el.attribute("data-class");
    }
    bool isNode(const pugi::xml_node& el) {
        std::string_view tag = tagOf(el);
        if (ignoredTag(tag)) return false;
        if (nodeByItself(el)) return true;
        // A plain group becomes a node only when something in it must be one, since a flattened
        // group could not hold that node. Other groups are merged into the surrounding picture.
        return (tag == "g" || tag == "svg" || tag == "a" || tag == "switch") && hasNodeDescendants(el, 0);
    }
    bool hasNodeDescendants(const pugi::xml_node& el, int depth) {
        // Too deep to look at: say yes, and the build reports the nesting.
        if (depth > MAX_DEPTH) return true;
        auto key = el.internal_object();
        // The cache keeps nested groups cheap. Without it isNode would walk the whole subtree
        // again at each level on the way down.
        if (auto it = _nodeBelow.find(key); it != _nodeBelow.end()) return it->second;
        bool any = false;
        // Stops at the first hit; one node below is enough for the answer.
        for (auto c = el.first_child(); c && !any; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || ignoredTag(tagOf(c)) || tagOf(c) == "use") continue;
            any = nodeByItself(c) || hasNodeDescendants(c, depth + 1);
        }
        // Keyed by pugixml's internal node pointer, which stays valid because the document is not
        // changed after loading.
        _nodeBelow[key] = any;
        return any;
    }

    // Moves opacity and visibility onto the node, where code can change them, so the content must
    // not apply them again; see the self flag of emitContent. Only the element's own visibility is
    // read, not an inherited one.
    void readNodeFlags(const pugi::xml_node& el, NodeDef& def) const {
        def.name = nameOf(el);
        if (auto c = el.attribute("data-class")) def.className = c.value();
        def.alpha = opacityOf(el);
        auto vis = prop(el, "visibility");
        def.visible = !displayNone(el) && !(vis && (*vis == "hidden" || *vis == "collapse"));
    }

    // --- sequences of nodes and picture content ----------------------------
    struct Sequence {
        // A reference to the owner's list of children, which must outlive the Sequence.
        std::vector<NodeDef>& out;
        // The picture that plain content is being added to; null when the next plain element has
        // to start a new one.
        std::shared_ptr<Drawing> open;
        // Turns the open picture into a Shape node. Call it before adding another node to out, to
        // keep the painting order, and once at the end, or the last picture is lost. The bounds
        // are computed here because the operations are complete only now.
        void flush() {
            if (open && !open->ops.empty()) {
                open->computeBounds();
                NodeDef shape;
                shape.kind = NodeDef::Kind::Shape;
                shape.drawing = open;
                out.push_back(std::move(shape));
            }
            // Dropped even when it was empty, so that content after the next node goes into a new
            // Shape above it.
            open.reset();
        }
        // Made on first use. Do not hold the reference across a flush, which lets the picture go.
        Drawing& drawing() {
            if (!open) open = std::make_shared<Drawing>();
            return *open;
        }
    };

    void checkDepth(const pugi::xml_node& el, int depth) const {
        // A depth of exactly 256 is accepted; 257 is the first to fail.
        if (depth > MAX_DEPTH) fail(el, "elements nested deeper than " + std::to_string(MAX_DEPTH));
    }

    // The children of `parent` in order: nodes where the conventions say so,
    // runs of plain content merged into one Shape between them.
    void buildSequence(const pugi::xml_node& parent, const Matrix& m, const Style& style,
                       std::vector<NodeDef>& out, int depth) {
        // A rect, a named group and a circle give three children: a Shape with the rect, the
        // group's node, and a Shape with the circle.
        Sequence seq{out, nullptr};
        for (auto c = parent.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            buildElement(c, m, style, seq, depth + 1);
        }
        // Writes out the content that follows the last node.
        seq.flush();
    }

    void buildElement(const pugi::xml_node& el, const Matrix& parentM, const Style& parentStyle, Sequence& seq,
                      int depth) {
        checkDepth(el, depth);
        if (ignoredTag(tagOf(el))) return;
        if (!isNode(el)) {
            // emitContent gets the parent's matrix and style because it applies the element's own
            // transform and properties itself.
            emitContent(el, parentM, parentStyle, seq.drawing(), depth, 0, false);
            return;
        }
        // The content before this element must lie beneath it, so its Shape is added first; the
        // node itself is pushed at the very end.
        seq.flush();
        NodeDef def;
        Style style = parentStyle;
        applyStyle(el, style);
        style.hidden = false;  // a hidden node keeps its content: code may show it
        readNodeFlags(el, def);
        Matrix m = parentM * transformOf(el);
        Matrix inner;
        // The transform goes to exactly one place, the node or its content; in both it would be
        // applied twice. When it can be split into position, rotation and scale, inner stays the
        // identity.
        if (auto p = svg::decompose(m)) {
            def.place = *p;
        } else {
            inner = m;  // skew: the node stays at identity and its content carries the transform
        }

        // The tests are in order of rank: an element with both data-asset and data-clip becomes an
        // asset.
        if (auto a = el.attribute("data-asset")) {
            def.kind = NodeDef::Kind::Asset;
            std::string cls(trim(a.value()));
            try {
                def.asset = _resolver ? _resolver(cls) : nullptr;
            } catch (const ArtError& e) {
                // The resolver's error is thrown again with this file's name and the line of the
                // reference, which the embedded asset could not know.
                fail(el, "data-asset \"" + cls + "\": " + e.what());
            }
            if (!def.asset) fail(el, "data-asset \"" + cls + "\": unknown art class");
            // Replaces a data-class that readNodeFlags may have set above.
            def.className = cls;
            // inner differs from the identity only when decompose failed. The embedded definition
            // is built elsewhere, so there is no content here that could carry the matrix.
            if (!inner.sameLinearPart(Matrix()) || inner.tx != 0 || inner.ty != 0)
                fail(el, "data-asset \"" + cls + "\": an embedded asset cannot be skewed");
        } else if (isField(el)) {
            buildField(el, inner, style, def);
        } else if (isTrue(el.attribute("data-clip").value())) {
            def.kind = NodeDef::Kind::Clip;
            buildFrames(el, inner, style, def, depth);
        } else {
            def.kind = NodeDef::Kind::Container;
            std::string_view tag = tagOf(el);
            if (tag == "g" || tag == "svg" || tag == "a" || tag == "switch") {
                // style already has the element's own properties applied, so the children inherit
                // directly from it.
                buildSequence(el, inner, style, def.children, depth);
            } else {
                // A named drawing (a rect, a path, a use...): a container holding its picture,
                // so it can be clicked as a named child. Its opacity is the node's alpha.
                Sequence inside{def.children, nullptr};
                // Given parentStyle, not style, because emitContent applies the element's
                // properties again. Doing that on top of style would compound relative values: a
                // font-size of 150% would take 16 to 24 and then to 36.
                emitContent(el, inner, parentStyle, inside.drawing(), depth, 0, true);
                inside.flush();
            }
        }
        seq.out.push_back(std::move(def));
    }

    void buildFrames(const pugi::xml_node& clipEl, const Matrix& m, const Style& style, NodeDef& def, int depth) {
        // Looks through all the children first, because a single data-frame, even an empty one,
        // changes how the others are treated.
        bool anyFrame = false;
        for (auto c = clipEl.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && c.attribute("data-frame")) anyFrame = true;
        if (!anyFrame) {
            // A clip drawn without frames is a clip of one frame.
            NodeDef::Frame f;
            buildSequence(clipEl, m, style, f.content, depth);
            def.frames.push_back(std::move(f));
            return;
        }
        for (auto c = clipEl.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (!c.attribute("data-frame")) {
                if (ignoredTag(tagOf(c))) continue;
                // With frames present, a loose drawing would belong to none of them, so it is an
                // error; definitions such as gradients may still stand beside the frames.
                fail(c, "a clip's content must be inside its data-frame groups");
            }
            checkDepth(c, depth + 1);
            NodeDef::Frame f;
            f.label = std::string(trim(c.attribute("data-frame").value()));
            // Each frame starts again from the clip's style, so one frame's properties do not
            // reach the next.
            Style fs = style;
            applyStyle(c, fs);
            // A frame has no placement of its own, so its transform is passed into its content.
            buildSequence(c, m * transformOf(c), fs, f.content, depth + 1);
            def.frames.push_back(std::move(f));
        }
    }

    void buildField(const pugi::xml_node& el, const Matrix& inner, const Style& style, NodeDef& def) const {
        def.kind = NodeDef::Kind::TextField;
        auto& f = def.format;
        f.fontFamily = style.fontFamily;
        f.fontSize = style.fontSize;
        f.bold = style.bold;
        f.italic = style.italic;
        // A text field has a single colour, so a gradient fill is reduced to one by solidOf.
        f.color = solidOf(style.fill, style, style.fillOpacity);
        f.align = style.anchor == TextRun::Anchor::Middle ? runtime::TextField::Align::Center
                  : style.anchor == TextRun::Anchor::End  ? runtime::TextField::Align::Right
                                                          : runtime::TextField::Align::Left;
        // The text it starts with: its character data, tspans as lines.
        std::string text;
        int lines = 1;
        for (auto c = el.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                text += c.value();
            } else if (c.type() == pugi::node_element && tagOf(c) == "tspan") {
                // A placed tspan starts a new line, except when there is no text yet, which avoids
                // an empty first line. Two tspans "a" and "b" with dy give "a\nb" and two lines.
                if (!text.empty() && (c.attribute("x") || c.attribute("y") || c.attribute("dy"))) {
                    text += "\n";
                    ++lines;
                }
                text += c.text().get();
            }
        }
        def.text = collapseSpace(text, /*keepNewlines=*/true);
        double x = firstNumberAttr(el, "x", 0), y = firstNumberAttr(el, "y", 0);
        bool hasWidth = el.attribute("data-width");
        // Without data-width the box is simply very wide and does not wrap, so the alignment
        // decides where the text appears.
        double w = hasWidth ? lengthAttr(el, "data-width", 0, _viewW) : 2000;
        f.wrap = hasWidth;
        // An explicit data-wrap overrides the choice made from data-width, in either direction.
        if (auto wrap = el.attribute("data-wrap")) f.wrap = isTrue(wrap.value());
        double lineH = 1.17 * f.fontSize;
        // The default height is 1.17 font sizes a line plus 0.2 for spare: two lines at size 20
        // give 46.8 + 4 = 50.8.
        double h = el.attribute("data-height") ? lengthAttr(el, "data-height", 0, _viewH) : lineH * lines + 0.2 * f.fontSize;
        // x is the anchor point, not always the left edge. Centred at x = 100 with the default
        // width of 2000 the box starts at -900, so its middle is still at 100.
        double left = x;
        if (f.align == runtime::TextField::Align::Center) left = x - w / 2;
        if (f.align == runtime::TextField::Align::Right) left = x - w;
        // SVG places text by its first baseline; a field's box starts at the line's top.
        Rect box{left, y - 0.93 * f.fontSize, w, h};
        // inner is the identity unless the transform could not be decomposed; then the box has to
        // carry it.
        def.box = inner.mapRect(box);
    }

    static std::string collapseSpace(const std::string& in, bool keepNewlines) {
        std::string out;
        // A space seen but not yet written. It is written only when a visible character follows,
        // so "  a \t b  " becomes "a b" without spaces at either end.
        bool space = false;
        for (char c : in) {
            if (c == '\n' && keepNewlines) {
                while (!out.empty() && out.back() == ' ') out.pop_back();
                out += '\n';
                // Forgets a pending space, and the test further down refuses one straight after a
                // newline, so "a \n b" becomes "a\nb".
                space = false;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                space = true;
                continue;
            }
            if (space && !out.empty() && out.back() != '\n') out += ' ';
            space = false;
            out += c;
        }
        return out;
    }

    // --- picture content ---------------------------------------------------
    Color solidOf(const PaintSpec& p, const Style& s, double opacity) const {
        // Transparent black is the answer for "none" and for a reference that has neither stops
        // nor a fallback.
        Color c{0, 0, 0, 0};
        if (p.kind == PaintSpec::Kind::Color) c = p.color;
        else if (p.kind == PaintSpec::Kind::Current) c = s.currentColor;
        else if (p.kind == PaintSpec::Kind::Url) {
            pugi::xml_node g = byUrl(p.url);
            auto stops = g ? gradientStops(g) : std::vector<runtime::GradientStop>{};
            // A gradient is stood for by its first stop, whose alpha already includes its
            // stop-opacity.
            if (!stops.empty()) c = stops.front().color;
            else if (p.fallback) c = *p.fallback;
        }
        c.a *= opacity;
        return c;
    }

    // An attribute of a gradient, looked up through its href chain.
    pugi::xml_attribute gradientAttr(pugi::xml_node g, const char* name) const {
        // The nearest gradient that has the attribute wins. The limit of 16 steps ends a chain
        // that loops, such as a to b and back to a. With no match the empty attribute reads as "",
        // which callers can compare directly.
        for (int hop = 0; g && hop < 16; ++hop) {
            if (auto a = g.attribute(name)) return a;
            g = byUrl(hrefOf(g));
        }
        return {};
    }
    std::vector<runtime::GradientStop> gradientStops(pugi::xml_node g) const {
        // The stops come whole from the first gradient in the chain that has any; lists from two
        // gradients are never merged.
        for (int hop = 0; g && hop < 16; ++hop) {
            std::vector<runtime::GradientStop> stops;
            double last = 0;
            for (auto s = g.child("stop"); s; s = s.next_sibling("stop")) {
                runtime::GradientStop st;
                std::string_view off = trim(s.attribute("offset").value());
                double o = 0;
                if (!off.empty()) {
                    bool pct = off.back() == '%';
                    if (pct) off.remove_suffix(1);
                    o = number(s, "offset", off) / (pct ? 100 : 1);
                }
                o = std::clamp(o, 0.0, 1.0);
                // Offsets may not go back: after 0.6 an offset of 0.4 is raised to 0.6.
                st.offset = std::max(o, last);
                last = st.offset;
                Color c{0, 0, 0, 1};
                if (auto v = prop(s, "stop-color")) {
                    if (*v != "currentColor") {
                        auto pc = svg::parseColor(*v);
                        if (!pc) fail(s, "stop-color: unknown colour \"" + *v + "\"");
                        c = *pc;
                    }
                }
                if (auto v = prop(s, "stop-opacity")) c.a *= opacityValue(s, "stop-opacity", *v);
                st.color = c;
                stops.push_back(st);
            }
            if (!stops.empty()) return stops;
            g = byUrl(hrefOf(g));
        }
        return {};
    }

    // A gradient coordinate: a number or percentage; in bounding-box units a
    // percentage is a fraction, in user space a fraction of the view.
    double gradientCoord(pugi::xml_node g, const char* name, double dflt, bool bbox, double viewExtent) const {
        // "50%" is 0.5 in box units, but 200 in user space with a view 400 wide. The default is
        // returned as it is, so it must already be in the right units.
        auto a = gradientAttr(g, name);
        if (!a) return dflt;
        std::string_view v = trim(a.value());
        bool pct = !v.empty() && v.back() == '%';
        if (pct) v.remove_suffix(1);
        double n = number(g, name, v);
        if (!pct) return n;
        return bbox ? n / 100 : n / 100 * viewExtent;
    }

    // Resolves a paint for one op, whose geometry has this bounding box in op space.
    Paint resolvePaint(const PaintSpec& spec, const Style& s, double opacity, const Rect& bbox,
                       const pugi::xml_node& user) const {
        Paint p;
        switch (spec.kind) {
            case PaintSpec::Kind::None:
                return p;
            case PaintSpec::Kind::Color:
            case PaintSpec::Kind::Current:
                p.kind = Paint::Kind::Solid;
                // Here currentColor takes its value, from the style of the element being drawn and
                // not of the one that declared the fill.
                p.color = spec.kind == PaintSpec::Kind::Color ? spec.color : s.currentColor;
                p.color.a *= opacity;
                return p;
            case PaintSpec::Kind::Url:
                break;
        }
        pugi::xml_node g = byUrl(spec.url);
        std::string_view tag = g ? tagOf(g) : std::string_view();
        // Without a fallback colour this is an empty Paint, so the broken reference paints
        // nothing.
        auto fallback = [&] {
            Paint f;
            if (spec.fallback) {
                f.kind = Paint::Kind::Solid;
                f.color = *spec.fallback;
                f.color.a *= opacity;
            }
            return f;
        };
        // Any other element, a pattern for example, is treated like a missing reference.
        if (tag != "linearGradient" && tag != "radialGradient") return fallback();
        p.stops = gradientStops(g);
        if (p.stops.empty()) return p;  // a gradient without stops paints nothing
        // A gradient has no single alpha to multiply, so the opacity goes into each stop.
        for (auto& st : p.stops) st.color.a *= opacity;
        // One stop is a flat colour. This is decided before the box is checked, so it works for
        // flat shapes too.
        if (p.stops.size() == 1) {
            p.kind = Paint::Kind::Solid;
            p.color = p.stops[0].color;
            return p;
        }
        // Box units are the default, so a missing attribute counts as them; only the exact word
        // userSpaceOnUse changes that.
        bool bboxUnits = std::string_view(gradientAttr(g, "gradientUnits").value()) != "userSpaceOnUse";
        Matrix gt;
        if (auto t = gradientAttr(g, "gradientTransform")) {
            std::string why;
            if (!svg::parseTransform(t.value(), gt, &why)) fail(g, "gradientTransform: " + why);
        }
        if (bboxUnits) {
            if (bbox.w <= 0 || bbox.h <= 0) return fallback();  // a flat shape has no box to fill
            // Maps the unit square onto the shape's box after gradientTransform has been applied:
            // in a box with x = 10 and w = 100, a coordinate of 0.5 lands on 60.
            gt = Matrix{bbox.w, 0, 0, bbox.h, bbox.x, bbox.y} * gt;
        }
        p.gradientMatrix = gt;
        std::string_view spread = gradientAttr(g, "spreadMethod").value();
        p.spread = spread == "reflect" ? Paint::Spread::Reflect
                   : spread == "repeat" ? Paint::Spread::Repeat
                                        : Paint::Spread::Pad;
        if (tag == "linearGradient") {
            p.kind = Paint::Kind::Linear;
            // The defaults run from left to right across the whole box, or across the whole view
            // in user space.
            p.x1 = gradientCoord(g, "x1", 0, bboxUnits, _viewW);
            p.y1 = gradientCoord(g, "y1", 0, bboxUnits, _viewH);
            p.x2 = gradientCoord(g, "x2", bboxUnits ? 1 : _viewW, bboxUnits, _viewW);
            p.y2 = gradientCoord(g, "y2", 0, bboxUnits, _viewH);
        } else {
            p.kind = Paint::Kind::Radial;
            double diag = std::hypot(_viewW, _viewH) / std::sqrt(2.0);
            p.cx = gradientCoord(g, "cx", bboxUnits ? 0.5 : _viewW / 2, bboxUnits, _viewW);
            p.cy = gradientCoord(g, "cy", bboxUnits ? 0.5 : _viewH / 2, bboxUnits, _viewH);
            p.r = gradientCoord(g, "r", bboxUnits ? 0.5 : diag / 2, bboxUnits, diag);
            // The focus defaults to the centre, so cx and cy must be resolved first.
            p.fx = gradientCoord(g, "fx", p.cx, bboxUnits, _viewW);
            p.fy = gradientCoord(g, "fy", p.cy, bboxUnits, _viewH);
            if (p.r <= 0) return fallback();
        }
        (void)user;
        return p;
    }

    // The path of a basic shape or <path>, in the element's own space; false when it draws nothing.
    bool shapePath(const pugi::xml_node& el, Path& path) {
        // Adds to path, which callers pass in empty. The result is false for tags that are not
        // shapes, such as text or g, and for shapes without size; malformed values throw.
        std::string_view tag = tagOf(el);
        using Op = PathCommand::Op;
        auto move = [&](double x, double y) { path.push_back({Op::MoveTo, {x, y}}); };
        auto line = [&](double x, double y) { path.push_back({Op::LineTo, {x, y}}); };
        auto close = [&] { path.push_back({Op::Close, {}}); };
        if (tag == "path") {
            std::string why;
            if (!svg::parsePathData(el.attribute("d").value(), path, &why)) fail(el, "d: " + why);
        } else if (tag == "rect") {
            double x = lengthAttr(el, "x", 0, _viewW), y = lengthAttr(el, "y", 0, _viewH);
            double w = lengthAttr(el, "width", 0, _viewW), h = lengthAttr(el, "height", 0, _viewH);
            if (w <= 0 || h <= 0) return false;
            bool hasRx = el.attribute("rx"), hasRy = el.attribute("ry");
            double rx = lengthAttr(el, "rx", 0, _viewW), ry = lengthAttr(el, "ry", 0, _viewH);
            // One radius alone stands for both, and only then is each limited to half its side: a
            // rect of 100 by 20 with rx="30" gets ry 30, which is clamped to 10.
            if (hasRx && !hasRy) ry = rx;
            if (hasRy && !hasRx) rx = ry;
            rx = std::clamp(rx, 0.0, w / 2);
            ry = std::clamp(ry, 0.0, h / 2);
            // A corner needs both radii; if either is zero the plain rectangle is drawn.
            if (rx <= 0 || ry <= 0) {
                move(x, y), line(x + w, y), line(x + w, y + h), line(x, y + h), close();
            } else {
                // Goes clockwise on screen from the left end of the top edge. Each side stops one
                // radius short of its corner, exactly where the next arc begins.
                move(x + rx, y);
                line(x + w - rx, y);
                svg::appendArc(path, {x + w - rx, y}, rx, ry, 0, false, true, {x + w, y + ry});
                line(x + w, y + h - ry);
                svg::appendArc(path, {x + w, y + h - ry}, rx, ry, 0, false, true, {x + w - rx, y + h});
                line(x + rx, y + h);
                svg::appendArc(path, {x + rx, y + h}, rx, ry, 0, false, true, {x, y + h - ry});
                line(x, y + ry);
                svg::appendArc(path, {x, y + ry}, rx, ry, 0, false, true, {x + rx, y});
                close();
            }
        } else if (tag == "circle" || tag == "ellipse") {
            double cx = lengthAttr(el, "cx", 0, _viewW), cy = lengthAttr(el, "cy", 0, _viewH);
            double rx, ry;
            if (tag == "circle") {
                rx = ry = lengthAttr(el, "r", 0, std::hypot(_viewW, _viewH) / std::sqrt(2.0));
            } else {
                rx = lengthAttr(el, "rx", 0, _viewW);
                ry = lengthAttr(el, "ry", 0, _viewH);
                if (el.attribute("rx") && !el.attribute("ry")) ry = rx;
                if (el.attribute("ry") && !el.attribute("rx")) rx = ry;
            }
            if (rx <= 0 || ry <= 0) return false;
            // Four quarter arcs starting at the right-hand point. A single arc cannot draw the
            // whole outline, because in SVG an arc whose two ends coincide draws nothing.
            move(cx + rx, cy);
            svg::appendArc(path, {cx + rx, cy}, rx, ry, 0, false, true, {cx, cy + ry});
            svg::appendArc(path, {cx, cy + ry}, rx, ry, 0, false, true, {cx - rx, cy});
            svg::appendArc(path, {cx - rx, cy}, rx, ry, 0, false, true, {cx, cy - ry});
            svg::appendArc(path, {cx, cy - ry}, rx, ry, 0, false, true, {cx + rx, cy});
            close();
        } else if (tag == "line") {
            move(lengthAttr(el, "x1", 0, _viewW), lengthAttr(el, "y1", 0, _viewH));
            line(lengthAttr(el, "x2", 0, _viewW), lengthAttr(el, "y2", 0, _viewH));
        } else if (tag == "polyline" || tag == "polygon") {
            auto nums = svg::parseNumberList(el.attribute("points").value());
            if (!nums) fail(el, "points: bad number list \"" + std::string(el.attribute("points").value()) + "\"");
            // Takes the numbers in pairs and drops an odd one at the end: "0,0 10,0 10" gives two
            // points. Writing i + 1 < size avoids the wrap-around that size - 1 would have on an
            // empty list.
            for (std::size_t i = 0; i + 1 < nums->size(); i += 2) {
                if (i == 0) move((*nums)[i], (*nums)[i + 1]);
                else line((*nums)[i], (*nums)[i + 1]);
            }
            // Checked before closing, since a lone Close command would make the path look as if it
            // had content.
            if (path.empty()) return false;
            if (tag == "polygon") close();
        } else {
            return false;
        }
        countSegments(el, path);
        return !path.empty();
    }

    // Filling costs grow faster than the segments; hostile paths would take minutes.
    void countSegments(const pugi::xml_node& el, const Path& path) {
        if (path.size() > SvgLoader::MAX_PATH_SEGMENTS)
            fail(el, "more than " + std::to_string(SvgLoader::MAX_PATH_SEGMENTS) + " path segments");
        // Counts segments as they are drawn, not as they are written: a path of 1000 segments
        // reached through ten <use> elements adds 10000. Shapes inside clip paths count as well.
        _segments += path.size();
        if (_segments > SvgLoader::MAX_FILE_SEGMENTS)
            fail(el, "more than " + std::to_string(SvgLoader::MAX_FILE_SEGMENTS) + " path segments in the file");
    }

    // Operations up to the matching endGroup are treated as one picture. They carry their full
    // matrices themselves, so m only places the clip. An empty clip path stands for no clip. Each
    // call needs an endGroup on the same way out.
    static void beginGroup(Drawing& d, const Matrix& m, double opacity, Path clip, bool clipEvenOdd) {
        DrawOp op;
        op.kind = DrawOp::Kind::BeginGroup;
        op.transform = m;
        op.opacity = opacity;
        op.path = std::move(clip);
        op.evenOddFill = clipEvenOdd;
        d.ops.push_back(std::move(op));
    }
    static void endGroup(Drawing& d) {
        DrawOp op;
        op.kind = DrawOp::Kind::EndGroup;
        d.ops.push_back(std::move(op));
    }

    // The union of a clipPath's shapes, in the space of the element that uses it.
    std::optional<Path> clipPathOf(const pugi::xml_node& el, bool& evenOdd) {
        // An empty result means "draw unclipped"; that is also the answer for a reference that
        // does not lead to a clipPath. evenOdd is left alone unless a shape sets clip-rule, and
        // then the last one decides for the whole union.
        auto v = prop(el, "clip-path");
        if (!v || *v == "none") return std::nullopt;
        pugi::xml_node cp = byUrl(*v);
        if (!cp || tagOf(cp) != "clipPath") return std::nullopt;
        bool bboxUnits = std::string_view(cp.attribute("clipPathUnits").value()) == "objectBoundingBox";
        Matrix cpm = transformOf(cp);
        Path out;
        for (auto c = cp.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            Path p;
            // Takes only shapes that are direct children; groups and text give no path here.
            if (!shapePath(c, p)) continue;
            Matrix m = cpm * transformOf(c);
            for (auto& cmd : p) {
                // How many points the command keeps in p: three for a curve, none for Close, one
                // for a move or a line. They are transformed here because shapes with different
                // transforms end up in one path with one space.
                int n = cmd.op == PathCommand::Op::CurveTo ? 3 : (cmd.op == PathCommand::Op::Close ? 0 : 1);
                for (int k = 0; k < n; ++k) {
                    Point q = m.apply({cmd.p[2 * k], cmd.p[2 * k + 1]});
                    cmd.p[2 * k] = q.x;
                    cmd.p[2 * k + 1] = q.y;
                }
            }
            if (auto r = prop(c, "clip-rule")) evenOdd = (*r == "evenodd");
            out.insert(out.end(), p.begin(), p.end());
        }
        if (bboxUnits) return std::nullopt;  // not supported: drawn unclipped
        // A clip path with no shapes clips everything away: a path of one point.
        if (out.empty()) out.push_back({PathCommand::Op::MoveTo, {0, 0}});
        return out;
    }

    // Appends the drawing of a plain element (and, for groups, of everything
    // in it) to `d`. `self` means el is itself a node: its transform is already
    // in parentM and its opacity and visibility went to the node.
    void emitContent(const pugi::xml_node& el, const Matrix& parentM, const Style& parentStyle, Drawing& d,
                     int depth, int useDepth, bool self) {
        checkDepth(el, depth);
        // Counts visits, not elements of the file. Groups that each hold ten <use> of the next
        // reach a million visits after six levels, which the nesting limits alone would allow.
        if (++_visited > MAX_OPS) fail(el, "more than " + std::to_string(MAX_OPS) + " drawn elements");
        std::string_view tag = tagOf(el);
        if (ignoredTag(tag)) return;
        // For a node, display="none" has already become visible = false, and its picture is kept
        // so that it can be shown later.
        if (displayNone(el) && !self) return;
        Style s = parentStyle;
        applyStyle(el, s);
        if (self) s.hidden = false;
        Matrix m = self ? parentM : parentM * transformOf(el);
        // Tested before a group is begun, so this return leaves nothing open.
        if (!m.invertible()) return;  // scaled to nothing
        double opacity = self ? 1.0 : opacityOf(el);
        // Fully transparent drawing is kept as an invisible hit area, as one with
        // fill-opacity 0 is: it takes clicks and draws nothing (every op it adds draws at opacity 0).
        struct DrawNothing {
            Drawing& d;
            // Where this element's operations begin. An index stays right when the vector grows,
            // while a pointer or iterator would not.
            std::size_t first;
            bool on;
            // Done in the destructor so that it covers each return below, including operations
            // added by children.
            ~DrawNothing() {
                if (on)
                    for (std::size_t i = first; i < d.ops.size(); ++i) d.ops[i].opacity = 0;
            }
        } invisible{d, d.ops.size(), opacity <= 0};
        // Drawn as if opaque, so that no group is begun just for the opacity; the destructor sets
        // the zero afterwards.
        if (invisible.on) opacity = 1;
        bool clipEvenOdd = false;
        std::optional<Path> clip = clipPathOf(el, clipEvenOdd);

        if (tag == "g" || tag == "svg" || tag == "a" || tag == "switch" || tag == "use") {
            // A group is needed only when the children must be blended or clipped together.
            // Otherwise the matrix and style passed down to them are enough.
            bool grouped = opacity < 1 || clip;
            if (grouped) beginGroup(d, m, opacity, clip ? *clip : Path{}, clipEvenOdd);
            if (tag == "use") {
                pugi::xml_node ref = byUrl(hrefOf(el));
                // A reference to the element itself or to one it stands in is refused at once.
                // Loops that go through several <use> elements are ended by the useDepth limit. In
                // either case nothing is drawn.
                if (ref && useDepth < MAX_USE_DEPTH && !isAncestor(ref, el)) {
                    if (tagOf(ref) == "symbol") {  // a symbol draws only where it is used
                        for (auto c = ref.first_child(); c; c = c.next_sibling())
                            if (c.type() == pugi::node_element) emitContent(c, m, s, d, depth + 1, useDepth + 1, false);
                    } else {
                        // The target inherits from the <use> that shows it, not from the place
                        // where it is defined, so one drawing can appear in several colours.
                        emitContent(ref, m, s, d, depth + 1, useDepth + 1, false);
                    }
                }
            } else {
                for (auto c = el.first_child(); c; c = c.next_sibling())
                    if (c.type() == pugi::node_element) emitContent(c, m, s, d, depth + 1, useDepth, false);
            }
            if (grouped) endGroup(d);
            return;
        }
        // Tested after the groups, because a child of a hidden group may set visibility back to
        // visible.
        if (s.hidden) return;
        if (tag == "text") {
            emitText(el, m, s, d, opacity, clip, clipEvenOdd);
            return;
        }
        DrawOp op;
        op.kind = DrawOp::Kind::Path;
        // Leaves before a group is begun, so a shape without geometry adds no operation.
        if (!shapePath(el, op.path)) return;
        op.transform = m;
        // The box of the bare geometry, without stroke width and before the transform; box-unit
        // gradients of both fill and stroke are measured by it.
        Rect box = svg::pathBounds(op.path);
        op.fill = resolvePaint(s.fill, s, s.fillOpacity, box, el);
        if (tag == "line" || tag == "polyline") {
            // SVG fills an open polyline but never a line.
            if (tag == "line") op.fill = Paint{};
        }
        op.stroke = s.strokeStyle.width > 0 ? resolvePaint(s.stroke, s, s.strokeOpacity, box, el) : Paint{};
        op.strokeStyle = s.strokeStyle;
        op.evenOddFill = s.evenOdd;
        // Only paint of kind None is dropped. A fill with fill-opacity 0 is still a solid paint,
        // so it stays as a hit area.
        if (op.fill.kind == Paint::Kind::None && op.stroke.kind == Paint::Kind::None) return;
        bool both = op.fill.kind != Paint::Kind::None && op.stroke.kind != Paint::Kind::None;
        // One paint: the op's own opacity is exact. Fill and stroke together
        // need a group so the stroke does not show the fill through it.
        bool grouped = clip || (opacity < 1 && both);
        // The opacity goes to exactly one of group and operation. At 0.5, a fill alone needs no
        // group and takes 0.5 itself; fill with stroke puts 0.5 on the group; one paint with a
        // clip has a group at 1 and the operation at 0.5.
        if (grouped) beginGroup(d, m, grouped && both ? opacity : 1, clip ? *clip : Path{}, clipEvenOdd);
        if (!(grouped && both)) op.opacity = opacity;
        d.ops.push_back(std::move(op));
        if (grouped) endGroup(d);
    }

    static bool isAncestor(const pugi::xml_node& a, const pugi::xml_node& el) {
        // Begins with el itself, so an element that refers to itself is found as well.
        for (auto p = el; p; p = p.parent())
            if (p == a) return true;
        return false;
    }

    void emitText(const pugi::xml_node& el, const Matrix& m, const Style& s, Drawing& d, double opacity,
                  const std::optional<Path>& clip, bool clipEvenOdd) {
        double x = firstNumberAttr(el, "x", 0), y = firstNumberAttr(el, "y", 0);
        // Text is gathered in runs, each with one style and one position, and written out only at
        // the end, when the white space of a complete run can be cleaned up.
        std::vector<DrawOp> runs;
        auto startRun = [&](const Style& st, double rx, double ry) {
            DrawOp op;
            op.kind = DrawOp::Kind::Text;
            op.transform = m;
            op.text.fontFamily = st.fontFamily;
            op.text.fontSize = st.fontSize;
            op.text.bold = st.bold;
            op.text.italic = st.italic;
            op.text.anchor = st.anchor;
            op.text.x = rx;
            op.text.y = ry;
            // The text is not measured here, so box-unit gradients use a rough box of 4 by 1.2
            // font sizes: 80 by 24 at size 20.
            Rect approx{rx, ry - st.fontSize, st.fontSize * 4, st.fontSize * 1.2};
            op.fill = resolvePaint(st.fill, st, st.fillOpacity, approx, el);
            op.opacity = opacity;
            runs.push_back(std::move(op));
        };
        // There is a run from the start, so runs.back() below is always valid.
        startRun(s, x, y);
        double curY = y;
        for (auto c = el.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                runs.back().text.text += c.value();
            } else if (c.type() == pugi::node_element && tagOf(c) == "tspan") {
                Style ts = s;
                applyStyle(c, ts);
                bool placed = c.attribute("x") || c.attribute("y") || c.attribute("dy");
                bool restyled = ts.fill.kind != s.fill.kind || !(ts.fill.color == s.fill.color) ||
                                ts.fontSize != s.fontSize || ts.bold != s.bold || ts.italic != s.italic;
                if (placed || restyled) {
                    double tx = placed ? firstNumberAttr(c, "x", x) : x;
                    // y sets the baseline and dy moves it on from the last one: from y = 10, two
                    // tspans with dy="12" sit at 22 and 34.
                    curY = firstNumberAttr(c, "y", curY) + firstNumberAttr(c, "dy", 0);
                    // A restyled tspan without a position cannot be measured here; it starts at x.
                    startRun(ts, tx, curY);
                }
                // The text of a hidden tspan is left out, but its position still moves the
                // baseline for those after it.
                if (!ts.hidden && !displayNone(c)) runs.back().text.text += c.text().get();
                // Text after the tspan returns to the style of the <text> element, on the line now
                // reached.
                if (placed || restyled) startRun(s, x, curY);
            }
        }
        bool grouped = clip.has_value();
        // The group has opacity 1 because each run already carries the element's opacity.
        if (grouped) beginGroup(d, m, 1, *clip, clipEvenOdd);
        for (auto& r : runs) {
            r.text.text = collapseSpace(r.text.text, false);
            while (!r.text.text.empty() && r.text.text.front() == ' ') r.text.text.erase(0, 1);
            while (!r.text.text.empty() && r.text.text.back() == ' ') r.text.text.pop_back();
            // Drops the runs that received no text, such as the one opened after the last tspan.
            if (r.text.text.empty() || r.fill.kind == Paint::Kind::None) continue;
            d.ops.push_back(std::move(r));
        }
        if (grouped) endGroup(d);
    }

    // A view of the caller's text: parsed once, then needed only to turn offsets into line
    // numbers.
    std::string_view _text;
    std::string _file;
    const SvgLoader::AssetResolver& _resolver;
    // Owns the strings and nodes that the views and handles in this class refer to.
    pugi::xml_document _doc;
    // Used by byUrl; filled once by indexIds.
    std::unordered_map<std::string, pugi::xml_node> _ids;
    // Cached answers of hasNodeDescendants.
    std::unordered_map<pugi::xml_node_struct*, bool> _nodeBelow;
    // The view size, the base for percentages in lengths and gradients.
    double _viewW = 0, _viewH = 0;
    // Visits made by emitContent across the whole file, checked against MAX_OPS.
    std::size_t _visited = 0;
    std::size_t _segments = 0;
};

// An Asset node was already placed once from the embedded root, and this call runs on top.
// Position, rotation, scale, alpha and visibility are replaced, while an empty name or class
// leaves what the embedded root set.
void place(runtime::DisplayNode& node, const NodeDef& def) {
    if (!def.name.empty()) node.setName(def.name);
    if (!def.className.empty()) node.setClassName(def.className);
    node.setPosition(def.place.x, def.place.y);
    node.setRotation(def.place.rotation);
    node.setScaleX(def.place.scaleX);
    node.setScaleY(def.place.scaleY);
    node.setAlpha(def.alpha);
    node.setVisible(def.visible);
}

}  // namespace

std::shared_ptr<const AssetDef> SvgLoader::parse(std::string_view text, const std::string& file,
                                                 const std::string& className, const AssetResolver& resolver) {
    Builder b(text, file, resolver);
    try {
        return b.run(className);
    } catch (const ArtError&) {
        // Passed on as it is, because its message already names the file; the clause below would
        // add the name again.
        throw;
    } catch (const std::exception& e) {
        // Nothing else should escape, but a bad file must never take the game down.
        throw ArtError(file + ": " + e.what());
    }
}

std::shared_ptr<const AssetDef> SvgLoader::parseFile(const std::string& path, const std::string& className,
                                                     const AssetResolver& resolver) {
    // Checked before opening: opening a pipe waits for a writer, and a device may never end.
    std::error_code ec;
    // The forms with an error_code do not throw. status follows links, so a link to a regular file
    // is accepted.
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) throw ArtError("cannot read art file " + path);
    if (!std::filesystem::is_regular_file(status)) throw ArtError("art file " + path + " is not a regular file");
    // Prepared here because both size checks use it; shifting by 20 bits turns bytes into MiB.
    const std::string tooLarge =
        "art file " + path + " is larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MiB";
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A failed size query is not fatal: the limit in the reading loop still applies.
    if (!ec && size > MAX_FILE_BYTES) throw ArtError(tooLarge);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ArtError("cannot read art file " + path);
    std::string text;
    // Only after the size check, so the amount reserved stays within the limit.
    if (!ec) text.reserve(static_cast<std::size_t>(size));
    // The cap holds even if the file grows while it is read.
    char chunk[1 << 16];
    // The last, partial read fails but still delivers bytes, so gcount is asked too. A file of
    // 70000 bytes gives 65536, then 4464 with a failed read, and the next round gets 0 and stops.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > MAX_FILE_BYTES) throw ArtError(tooLarge);
    }
    // Tells a real read error from the ordinary end of the file, which also makes read fail.
    if (in.bad()) throw ArtError("cannot read art file " + path);
    return parse(text, path, className, resolver);
}

runtime::DisplayNode::Ref SvgLoader::instantiate(const AssetDef& def) { return instantiate(def.root); }

// Makes new nodes on each call, children before the node's own placement. The definition is only
// read, so it can serve any number of instances.
runtime::DisplayNode::Ref SvgLoader::instantiate(const NodeDef& def) {
    runtime::DisplayNode::Ref node;
    switch (def.kind) {
        case NodeDef::Kind::Container:
            node = std::make_shared<runtime::DisplayNode>();
            for (const auto& c : def.children) node->addChild(instantiate(c));
            break;
        case NodeDef::Kind::Clip: {
            auto clip = std::make_shared<runtime::Clip>();
            for (const auto& f : def.frames) {
                runtime::Clip::Frame frame;
                frame.label = f.label;
                // The content of all frames is built now, not when a frame is first shown.
                for (const auto& c : f.content) frame.content.push_back(instantiate(c));
                clip->addFrame(std::move(frame));
            }
            node = clip;
            break;
        }
        case NodeDef::Kind::Shape:
            // Passes on the definition's Drawing pointer, so no picture is built again for an
            // instance.
            node = std::make_shared<runtime::Shape>(def.drawing);
            break;
        case NodeDef::Kind::TextField: {
            auto field = std::make_shared<runtime::TextField>();
            field->setFormat(def.format);
            field->setBox(def.box);
            field->setText(def.text);
            node = field;
            break;
        }
        case NodeDef::Kind::Asset:
            // Builds the embedded definition from its root. The pointer is set for this kind,
            // because buildElement refuses an asset that was not found.
            node = instantiate(*def.asset);
            break;
    }
    // After the switch, so it applies to each kind, and for an asset it comes after the embedded
    // root's own placement.
    place(*node, def);
    return node;
}

}  // namespace art

// Every word drawn in a room's art lies on the paper, plate or sign that carries it.
//
// The rule, as the room generators draw: a carrier (a note's paper, a plaque,
// a book page, a poster, a stone) is a filled shape drawn first, and its text is
// drawn over it afterwards, in the same picture or in a later node. So the
// carrier of a text is the last filled shape drawn before it whose box holds the
// text's centre and that is not thinner than half the text either way (a rule,
// a crease or a crack under a word is a line drawn on the paper, not the paper),
// and the text's box must lie inside that shape's box. A text
// written straight on a wall has the wall as its carrier and passes; a text that
// runs off the edge of its paper does not.
//
// Every drawing is visited in paint order across the whole node tree, hidden
// state pictures and every frame of every clip included (each frame sees what is
// drawn before the clip, then its own content). Only a surface carries: a shape
// painted nearly opaque; click areas, glows, tints and shadows do not.
#include <filesystem>
#include <algorithm>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "art/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/Shape.h"

using namespace enginetest;
using runtime::DrawOp;
using runtime::Matrix;
using runtime::Rect;

namespace {

// How far a text's box may stand past its carrier's (rounding of the font's box).
constexpr double TOLERANCE = 0.5;

// Texts that may break the rule: "asset|text", with the reason.
const std::map<std::string, std::string> EXCEPTIONS = {
    // Written on a brick wall: the wall carries them, across the joints of its bricks.
    {"room4/scenes/SceneRightTorch|5", "a glowing digit on the wall round the torch"},
    {"room4/scenes/SceneRightTorch|9", "a glowing digit on the wall round the torch"},
    {"room4/scenes/SceneRightTorch|1", "a glowing digit on the wall round the torch"},
    {"room12/scenes/ScenePipes|from the fountain", "scratched on the wall above the pipe it names"},
};

struct Drawn {
    Rect box;  // in the asset's coordinates
    std::string what;
};

bool inside(const Rect& inner, const Rect& outer, double tolerance) {
    return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
           inner.right() <= outer.right() + tolerance && inner.bottom() <= outer.bottom() + tolerance;
}
bool holds(const Rect& r, runtime::Point p) { return p.x >= r.x && p.x <= r.right() && p.y >= r.y && p.y <= r.bottom(); }

// A surface text can be written on: a paint nearly opaque everywhere (a glow
// fading to nothing, a tint or a shadow laid over a board is light, not a surface).
bool isSurface(const runtime::Paint& p, double opacity) {
    constexpr double LEAST = 0.8;
    if (p.kind == runtime::Paint::Kind::None || opacity < LEAST) return false;
    if (p.kind == runtime::Paint::Kind::Solid) return p.color.a * opacity >= LEAST;
    for (const auto& s : p.stops)
        if (s.color.a * opacity < LEAST) return false;
    return !p.stops.empty();
}

std::string describe(const Rect& r) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << "(" << r.x << ", " << r.y << ") " << r.w << " x " << r.h;
    return s.str();
}

class TextChecker {
public:
    explicit TextChecker(std::string asset) : _asset(std::move(asset)) {}

    void visit(const runtime::DisplayNode& node, const Matrix& parent, double alpha, std::vector<Drawn>& under) {
        const Matrix m = parent * node.localMatrix();
        alpha *= node.alpha();
        if (auto* shape = dynamic_cast<const runtime::Shape*>(&node); shape && shape->drawing())
            visitDrawing(*shape->drawing(), m, alpha, under);
        auto* clip = dynamic_cast<const runtime::Clip*>(&node);
        if (clip && clip->totalFrames() > 1) {
            // Each frame on top of what lies under the clip; a copy, so frames do not stack.
            auto* stepped = const_cast<runtime::Clip*>(clip);
            const int shown = clip->currentFrame();
            std::vector<Drawn> first;
            for (int f = 1; f <= clip->totalFrames(); ++f) {
                stepped->gotoAndStop(f);
                std::vector<Drawn> frame = under;
                for (const auto& child : node.children()) visit(*child, m, alpha, frame);
                if (f == 1) first = std::move(frame);
            }
            stepped->gotoAndStop(shown);
            under = std::move(first);
            return;
        }
        for (const auto& child : node.children()) visit(*child, m, alpha, under);
    }

    const std::vector<std::string>& failures() const { return _failures; }
    const std::set<std::string>& excepted() const { return _excepted; }

private:
    void visitDrawing(const runtime::Drawing& d, const Matrix& m, double alpha, std::vector<Drawn>& under) {
        std::vector<double> groups{alpha};
        for (std::size_t i = 0; i < d.ops.size(); ++i) {
            const DrawOp& op = d.ops[i];
            if (op.kind == DrawOp::Kind::BeginGroup) groups.push_back(groups.back() * op.opacity);
            if (op.kind == DrawOp::Kind::EndGroup && groups.size() > 1) groups.pop_back();
            const double shown = groups.back() * op.opacity;
            if (shown <= 0 || i >= d.opBounds.size()) continue;
            const Rect box = m.mapRect(d.opBounds[i]);
            if (op.kind == DrawOp::Kind::Path && isSurface(op.fill, shown)) under.push_back({box, "shape " + describe(box)});
            if (op.kind == DrawOp::Kind::Text) check(op.text.text, box, under);
        }
    }

    void check(const std::string& text, const Rect& box, const std::vector<Drawn>& under) {
        const runtime::Point centre{box.x + box.w / 2, box.y + box.h / 2};
        const Drawn* carrier = nullptr;
        for (auto it = under.rbegin(); it != under.rend() && !carrier; ++it)
            if (holds(it->box, centre) && it->box.w >= box.w / 2 && it->box.h >= box.h / 2) carrier = &*it;
        const bool fits = carrier && inside(box, carrier->box, TOLERANCE);
        const std::string key = _asset + "|" + text;
        if (EXCEPTIONS.count(key)) {
            _excepted.insert(key);
            return;
        }
        if (!fits)
            _failures.push_back(_asset + "  \"" + text + "\" " + describe(box) + "  on " +
                                (carrier ? carrier->what : std::string("nothing")));
    }

    std::string _asset;
    std::vector<std::string> _failures;
    std::set<std::string> _excepted;
};

std::vector<std::string> roomArtClasses() {
    std::vector<std::string> out;
    for (const auto& room : std::filesystem::directory_iterator(art::ArtLibrary::artRoot())) {
        const std::string ns = room.path().filename().string();
        if (ns.rfind("room", 0) != 0) continue;
        for (const char* group : {"scenes", "items"}) {
            const std::filesystem::path dir = room.path() / group;
            if (!std::filesystem::is_directory(dir)) continue;
            for (const auto& f : std::filesystem::directory_iterator(dir))
                if (f.path().extension() == ".svg") out.push_back(ns + "/" + group + "/" + f.path().stem().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class TextFitTest : public EngineTest {};

TEST_F(TextFitTest, EveryTextLiesInsideThePaperOrPlateUnderIt) {
    const std::vector<std::string> classes = roomArtClasses();
    ASSERT_GT(classes.size(), 200u) << "the rooms' art was not found under " << art::ArtLibrary::artRoot();
    std::vector<std::string> failures;
    std::set<std::string> excepted;
    for (const std::string& cls : classes) {
        TextChecker checker(cls);
        std::vector<Drawn> under;
        checker.visit(*art::ArtLibrary::create(cls), Matrix{}, 1, under);
        failures.insert(failures.end(), checker.failures().begin(), checker.failures().end());
        excepted.insert(checker.excepted().begin(), checker.excepted().end());
    }
    for (const auto& [key, reason] : EXCEPTIONS)
        if (!excepted.count(key)) failures.push_back(key + "  is no longer drawn: take it off the exceptions");
    std::ostringstream table;
    for (const std::string& f : failures) table << "\n  " << f;
    EXPECT_TRUE(failures.empty()) << failures.size() << " texts run off what carries them:" << table.str();
}

}  // namespace

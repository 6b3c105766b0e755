// Every item picture of every level fits its inventory slot: inside the slot's
// brass rim with a margin, and big enough to read. The inventory centres what an
// item draws at (55, 40.5) of its slot, so a picture too wide or too tall for the
// rim runs over it whatever its own origin is.
#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "art/ArtLibrary.h"

using namespace enginetest;

namespace {

// The inside of a slot's brass rim (assets/art/gameInterface/interface/Inventory.svg:
// the well is the rect 16..94 x 6..75 of the slot, stroked 2 wide), in slot coordinates.
const runtime::Rect INNER_FRAME{17, 7, 76, 67};
// Clear space kept between a picture and the rim.
constexpr double MARGIN = 3;
// A picture whose larger side (measured against the frame's side) is under this share of the frame does not read.
constexpr double LEAST_SHARE = 0.4;

// Items that may break the rule, with the reason.
const std::map<std::string, std::string> EXCEPTIONS = {};

// Zoom views are shown in the modal layer, never in the strip.
bool isStripItem(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    return file.extension() == ".svg" && stem.rfind("Item", 0) == 0 && stem.find("Zoom") == std::string::npos;
}

std::vector<std::string> allItemClasses() {
    std::vector<std::string> out;
    for (const auto& room : std::filesystem::directory_iterator(art::ArtLibrary::artRoot())) {
        const std::filesystem::path items = room.path() / "items";
        if (room.path().filename().string().rfind("room", 0) != 0 || !std::filesystem::is_directory(items)) continue;
        for (const auto& f : std::filesystem::directory_iterator(items))
            if (isStripItem(f.path()))
                out.push_back(room.path().filename().string() + "/items/" + f.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string describe(const runtime::Rect& r) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << r.w << " x " << r.h << " at (" << r.x << ", " << r.y << ")";
    return s.str();
}

class ItemFitTest : public EngineTest {};

TEST_F(ItemFitTest, EveryItemSitsInsideItsSlotFrameAtASizeThatReads) {
    const runtime::Rect allowed{INNER_FRAME.x + MARGIN, INNER_FRAME.y + MARGIN, INNER_FRAME.w - 2 * MARGIN,
                                INNER_FRAME.h - 2 * MARGIN};
    const std::vector<std::string> classes = allItemClasses();
    ASSERT_GT(classes.size(), 100u) << "the items of the eighteen rooms were not found under " << art::ArtLibrary::artRoot();

    std::ostringstream failures;
    int failed = 0;
    for (const std::string& cls : classes) {
        escapes::Inventory inventory;
        const Ref item = art::ArtLibrary::create(cls);
        inventory.addItem(item);
        runtime::Rect drawn = item->boundsInParent();  // slot 0: slot and inventory coordinates agree
        std::string fault;
        const double eps = 1e-6;
        if (drawn.x < allowed.x - eps || drawn.y < allowed.y - eps || drawn.x + drawn.w > allowed.x + allowed.w + eps ||
            drawn.y + drawn.h > allowed.y + allowed.h + eps)
            fault = "over the rim (room inside it: " + describe(allowed) + ")";
        else if (std::max(drawn.w / INNER_FRAME.w, drawn.h / INNER_FRAME.h) < LEAST_SHARE)
            fault = "too small to read";
        const bool excepted = EXCEPTIONS.count(cls) > 0;
        if (!fault.empty() && !excepted) {
            failures << "\n  " << std::left << std::setw(30) << cls << " " << std::setw(26) << describe(drawn) << " "
                     << fault;
            ++failed;
        }
        if (fault.empty() && excepted) {
            failures << "\n  " << std::left << std::setw(30) << cls << " fits now: take it off the exceptions";
            ++failed;
        }
    }
    EXPECT_EQ(failed, 0) << "items that do not fit their slot (drawn size and place in the slot):" << failures.str();
}

}  // namespace

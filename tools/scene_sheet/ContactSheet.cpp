/*
 * Gathers the drawable nodes of a room into a flat list of tiles, then paints that list onto one
 * cairo image and saves it as a PNG. tilesOf() settles what each tile shows, its label and whether
 * it is large or small; write() counts the two sizes, works out the sheet's dimensions from the
 * counts and places the tiles. Large tiles fill the upper grid and small ones the rows below it. A
 * tile that cannot be drawn keeps its place with the reason written in it, so only a failure to
 * make or save the whole sheet returns false.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

#include "escapes/Inventory.h"
#include "escapes/LevelRoom.h"
#include "runtime/Renderer.h"
#include "runtime/Stage.h"

namespace sheets {

namespace {

using Ref = runtime::DisplayNode::Ref;

struct Tile {
    // Borrowed, not owned: the tiles are built and used within a single write() call.
    runtime::DisplayNode* node;
    runtime::Rect area;  // in the node's own coordinates
    std::string label;
    bool small;          // an item picture
};

// The group must stand between two slashes in the class name: with "scenes", "a/scenes/B" matches
// but "scenes/B" does not.
bool inGroup(const runtime::DisplayNode& node, const char* group) {
    return node.className().find(std::string("/") + group + "/") != std::string::npos;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap round for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether the node is the view of one of the room's modal layers now.
bool shownModally(const escapes::LevelRoom& room, const runtime::DisplayNode& node) {
    const runtime::DisplayNode* layer = node.parent();
    // The node counts as open when its grandparent is the modal surface, its parent being the
    // layer in between.
    return room.modalSurface() && layer && layer->parent() == room.modalSurface().get();
}

std::vector<Tile> tilesOf(escapes::LevelRoom& room, runtime::Stage& stage) {
    std::vector<Tile> tiles;
    // A room that has just finished is off the stage, which shows what follows it.
    if (room.stage()) tiles.push_back({&stage, {0, 0, stage.stageWidth(), stage.stageHeight()}, "on screen now", false});

    // The scenes as the room area shows them: its clip, in each scene's own coordinates.
    const runtime::Rect roomRect{0, 0, escapes::Room::ROOM_WIDTH, escapes::Room::ROOM_HEIGHT};
    std::vector<Ref> scenes = room.roomArea()->children();
    // Scenes with no back scene are the room views and go first; the stable partition keeps the
    // child order within both groups.
    std::stable_partition(scenes.begin(), scenes.end(), [&](const Ref& s) { return !room.backSceneOf(s); });
    for (const Ref& scene : scenes) {
        std::string label = scene->shortClassName();
        if (!room.backSceneOf(scene)) label += " (room view)";
        if (scene == room.activeScene()) label += " [active]";
        // The inverse matrix takes the room's rectangle into the scene's coordinates. An unscaled
        // scene placed at (50, 20) gets an area starting at (-50, -20), so the tile is cut just
        // where the room area would cut it.
        tiles.push_back({scene.get(), scene->localMatrix().inverted().mapRect(roomRect), label, false});
    }

    std::vector<Tile> items;
    for (const Ref& art : room.createdArt()) {
        if (art->parent() == room.roomArea().get()) continue;  // a scene, drawn above
        const std::string name = art->shortClassName();
        std::string label = name;
        if (shownModally(room, *art)) label += " [open]";
        // Close-ups join the large tiles; all other art becomes a small item tile, and just those
        // can be marked selected or held.
        bool closeUp = inGroup(*art, "scenes") || endsWith(name, "Zoom");
        if (!closeUp) {
            if (room.inventory().selectedItem() == art) label += " [selected]";
            else if (room.inventory().hasItem(art)) label += " [held]";
        }
        runtime::Rect area = art->localBounds();
        if (area.empty()) label += " (draws nothing)";
        Tile tile{art.get(), area, label, !closeUp};
        (closeUp ? tiles : items).push_back(tile);
    }
    tiles.insert(tiles.end(), items.begin(), items.end());
    return tiles;
}

void drawLabel(cairo_t* cr, double x, double y, double size, const std::string& text) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

bool ContactSheet::write(escapes::LevelRoom& room, runtime::Stage& stage, const std::string& title,
                         const std::filesystem::path& file, std::string& error) {
    std::vector<Tile> tiles = tilesOf(room, stage);
    const int bigCount = static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [](const Tile& t) { return !t.small; }));
    const int width = COLUMNS * (TILE_WIDTH + GAP) + GAP;
    // With the present constants the width is 3 * 470 + 10 = 1420, which gives 1410 / 110 = 12
    // item columns.
    const int itemColumns = (width - GAP) / (ITEM_WIDTH + GAP);
    // Rounds up, so 7 large tiles take (7 + 2) / 3 = 3 rows and none take 0.
    const int bigRows = (bigCount + COLUMNS - 1) / COLUMNS;
    const int itemRows = (static_cast<int>(tiles.size()) - bigCount + itemColumns - 1) / itemColumns;
    const int height = HEADER_HEIGHT + bigRows * (LABEL_HEIGHT + TILE_HEIGHT + GAP) +
                       itemRows * (LABEL_HEIGHT + ITEM_HEIGHT + GAP) + GAP;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo hands back an error surface rather than null, so the status has to be asked for, and
    // even a failed surface is destroyed.
    if (cairo_surface_status(sheet) != CAIRO_STATUS_SUCCESS) {
        error = "cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height);
        cairo_surface_destroy(sheet);
        return false;
    }
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.13, 0.13, 0.14);
    cairo_paint(cr);
    drawLabel(cr, GAP, 23, 16, title);

    int big = 0, small = 0;
    const int itemsTop = HEADER_HEIGHT + bigRows * (LABEL_HEIGHT + TILE_HEIGHT + GAP);
    for (const Tile& t : tiles) {
        int w = t.small ? ITEM_WIDTH : TILE_WIDTH;
        int h = t.small ? ITEM_HEIGHT : TILE_HEIGHT;
        // Each size has its own counter, so a tile's place depends on its rank among tiles of its
        // size. Large tile 4 lands in column 1, row 1, at x = 480, y = 334, with its picture 20
        // lower, under the label.
        int index = t.small ? small++ : big++;
        int columns = t.small ? itemColumns : COLUMNS;
        int x = GAP + (index % columns) * (w + GAP);
        int y = (t.small ? itemsTop : HEADER_HEIGHT) + (index / columns) * (LABEL_HEIGHT + h + GAP);
        drawLabel(cr, x, y + LABEL_HEIGHT - 6, t.small ? 9 : 12, t.label);
        // A mid grey shows where a close-up is see-through, and white the stage's own colour.
        if (t.node == &stage) cairo_set_source_rgb(cr, 1, 1, 1);
        else cairo_set_source_rgb(cr, 0.35, 0.35, 0.37);
        cairo_rectangle(cr, x, y + LABEL_HEIGHT, w, h);
        cairo_fill(cr);
        // Nothing to scale into the tile, so the grey box and its label stand alone.
        if (t.area.empty()) continue;
        std::string why;
        // The returned surface belongs to this loop, which destroys it once it is painted.
        cairo_surface_t* picture = runtime::Renderer::renderNode(*t.node, t.area, w, h, &why);
        if (!picture) {
            drawLabel(cr, x + 4, y + LABEL_HEIGHT + 16, 10, "not drawn: " + why);
            continue;
        }
        cairo_set_source_surface(cr, picture, x, y + LABEL_HEIGHT);
        cairo_paint(cr);
        cairo_surface_destroy(picture);
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet);
    cairo_status_t status = cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file.string() + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace sheets

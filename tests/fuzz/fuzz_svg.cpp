// libFuzzer target: arbitrary bytes as an SVG file. The loader must either build
// a node tree or throw art::ArtError; anything else (a crash, a hang, another
// exception, a sanitizer report) is a bug.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "art/ArtLibrary.h"
#include "runtime/Stage.h"

// fontconfig and pango keep process-wide caches that LeakSanitizer reports at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\nleak:libharfbuzz\nleak:libglib\nleak:libgobject\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        // Embedded assets resolve against the game's art, so data-asset paths are exercised too.
        art::ArtLibrary::setArtRoot(GLIM_ASSET_DIR "/art");
        return true;
    }();
    (void)once;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto node = art::ArtLibrary::loadFromString(text, "fuzz.svg");
        // Walk what was built the way the game does: bounds and a hit test.
        runtime::Stage stage;
        stage.addChild(node);
        (void)node->localBounds();
        (void)stage.pick({100, 100});
    } catch (const art::ArtError&) {
    }
    return 0;
}

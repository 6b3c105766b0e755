#pragma once
// Writes a cairo image surface (ARGB32) as an 8-bit RGBA PNG, compressed with
// libdeflate: several times faster than cairo's own writer (libpng over zlib
// with adaptive filters) at about the same file size. The colours are
// unpremultiplied as cairo's writer does, so both give the same pixels.
#include <filesystem>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace runtime {

// On failure returns false and says why in `error`.
bool writePngFile(cairo_surface_t* surface, const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace runtime

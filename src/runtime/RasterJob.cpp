#include "runtime/RasterJob.h"

#include <algorithm>
#include <cstring>

namespace runtime {

struct RasterJob::State {
    LeafContent content;
    Matrix placement;
    IntRect rect;
    cairo_surface_t* surface = nullptr;
    ~State() {
        if (surface) cairo_surface_destroy(surface);
    }

    void drawRows(int y0, int y1) const {
        int stride = cairo_image_surface_get_stride(surface);
        unsigned char* rows = cairo_image_surface_get_data(surface) + std::size_t(y0) * stride;
        // The fresh pixels are untouched zero pages; cairo reads before it writes, and a
        // page first read then written faults twice and flushes every thread's TLB.
        std::memset(rows, 0, std::size_t(y1 - y0) * stride);
        cairo_surface_t* band = cairo_image_surface_create_for_data(rows, CAIRO_FORMAT_ARGB32, rect.w, y1 - y0, stride);
        cairo_t* cr = cairo_create(band);
        Matrix m = Matrix::translation(-rect.x, -rect.y - y0) * placement;
        cairo_matrix_t cm;
        cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
        cairo_set_matrix(cr, &cm);
        content.draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(band);
        cairo_surface_destroy(band);
    }
};

RasterJob::RasterJob(LeafContent content, const Matrix& placement, const IntRect& rect)
    : _state(std::make_shared<State>()) {
    _state->content = std::move(content);
    _state->placement = placement;
    _state->rect = rect;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rect.w, rect.h);
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) _state->surface = s;
    else cairo_surface_destroy(s);
}

bool RasterJob::ok() const { return _state->surface != nullptr; }

void RasterJob::addTasks(std::vector<Task>& tasks) const {
    if (!ok()) return;
    // cairo's antialiasing of a path cut by a band's edge can differ by a level
    // or two from the uncut path, so the bands depend on the raster's size
    // alone: one thread or eight, the pixels are the same.
    const IntRect& r = _state->rect;
    int rows = r.area() < BAND_MIN_PIXELS ? r.h : BAND_ROWS;
    for (int y = 0; y < r.h; y += rows)
        tasks.push_back([s = _state, y, end = std::min(y + rows, r.h)] { s->drawRows(y, end); });
}

RasterRef RasterJob::finish() {
    if (!ok()) return nullptr;
    cairo_surface_t* s = _state->surface;
    _state->surface = nullptr;
    cairo_surface_mark_dirty(s);
    return std::make_shared<Raster>(s, _state->rect);
}

RasterRef RasterJob::buildNow(LeafContent content, const Matrix& placement, const IntRect& rect) {
    RasterJob job(std::move(content), placement, rect);
    std::vector<Task> tasks;
    job.addTasks(tasks);
    for (auto& t : tasks) t();
    return job.finish();
}

}  // namespace runtime

/*
 * Setters announce the change through contentChanged() before storing it; setText and setBox skip
 * equal values, setFormat never compares.
 */
#include "runtime/TextField.h"

namespace runtime {

void TextField::setText(std::string text) {
    if (text == _text) return;
    contentChanged();
    _text = std::move(text);
}

void TextField::setFormat(const Format& f) {
    contentChanged();
    _format = f;
}

void TextField::setBox(const Rect& r) {
    if (r == _box) return;
    contentChanged();
    _box = r;
}

}  // namespace runtime

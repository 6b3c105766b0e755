/*
 * Holds the display tree's links, placement and effects, and tells the Stage which areas to
 * repaint. Setters that go through willChange() first return if the value is unchanged, then call
 * it while the old state still stands, and only then assign: the old area is damaged at once, and
 * the node is queued for the area it covers afterwards. The stage is found by climbing to the
 * root, so a tree whose root is not a Stage changes without reporting anything. Adding and
 * removing children update the links first and notify the stage last.
 */
#include "runtime/DisplayNode.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "runtime/Stage.h"

namespace runtime {

namespace {
std::atomic<std::size_t> g_live{0};
// Only ever grows, so freeing a node does not make its automatic name available again.
std::atomic<uint64_t> g_instanceCounter{0};

// The result lies in (-180, 180]: 270 becomes -90, and both -180 and 540 become 180. Infinity and
// NaN become 0.
double normaliseDegrees(double deg) {
    if (!std::isfinite(deg)) return 0;
    double r = std::fmod(deg, 360.0);
    if (r > 180.0) r -= 360.0;
    if (r <= -180.0) r += 360.0;
    return r;
}
}  // namespace

DisplayNode::DisplayNode() : _name("instance" + std::to_string(++g_instanceCounter)) { ++g_live; }

DisplayNode::~DisplayNode() {
    // A child can outlive its parent when someone else holds a reference, and its plain upward
    // pointer would then dangle.
    for (auto& c : _children) c->_parent = nullptr;
    --g_live;
}

std::size_t DisplayNode::liveCount() { return g_live.load(); }

std::string DisplayNode::shortClassName() const {
    auto pos = _className.find_last_of('/');
    return pos == std::string::npos ? _className : _className.substr(pos + 1);
}

// --- placement -------------------------------------------------------------

void DisplayNode::setVisible(bool v) {
    if (v == _visible) return;
    willChange();
    _visible = v;
}

void DisplayNode::setAlpha(double a) {
    // Clamped before the comparison, so setting 1.5 on a node already at 1 counts as no change.
    a = std::clamp(std::isfinite(a) ? a : 1.0, 0.0, 1.0);
    if (a == _alpha) return;
    willChange();
    _alpha = a;
}

void DisplayNode::setX(double v) {
    if (v == _x) return;
    willChange();
    _x = v;
}

void DisplayNode::setY(double v) {
    if (v == _y) return;
    willChange();
    _y = v;
}

void DisplayNode::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void DisplayNode::setRotation(double degrees) {
    double r = normaliseDegrees(degrees);
    if (r == _rotation) return;
    willChange();
    _rotation = r;
}

void DisplayNode::setScaleX(double s) {
    if (s == _scaleX) return;
    willChange();
    _scaleX = s;
}

void DisplayNode::setScaleY(double s) {
    if (s == _scaleY) return;
    willChange();
    _scaleY = s;
}

Matrix DisplayNode::localMatrix() const {
    // Read from right to left: a point is scaled, then rotated, then moved, so scale and rotation
    // act about the node's own origin.
    return Matrix::translation(_x, _y) * Matrix::rotationDegrees(_rotation) * Matrix::scaling(_scaleX, _scaleY);
}

Matrix DisplayNode::stageMatrix() const {
    Matrix m = localMatrix();
    for (const DisplayNode* p = _parent; p; p = p->_parent) m = p->localMatrix() * m;
    return m;
}

Rect DisplayNode::localBounds() const {
    Rect r = contentBounds();
    for (auto& c : _children)
        if (c->_visible) r = r.united(c->boundsInParent());
    // Clipping comes after the union, so it limits the children as well as the node's own content.
    if (_clipRect) r = r.intersected(*_clipRect);
    return r;
}

Rect DisplayNode::boundsInParent() const { return localMatrix().mapRect(localBounds()); }

// The node's own clip is already in localBounds(); the loop at the end adds each ancestor's clip,
// mapped to stage coordinates. One hidden ancestor, or a root that is no Stage, makes the result
// empty.
Rect DisplayNode::drawnStageBounds() const {
    const Stage* st = nullptr;
    for (const DisplayNode* n = this; n; n = n->_parent) {
        if (!n->_visible) return {};
        if (!n->_parent) st = dynamic_cast<const Stage*>(n);
    }
    if (!st) return {};
    Rect r = stageMatrix().mapRect(localBounds());
    for (const DisplayNode* p = _parent; p; p = p->_parent)
        if (p->_clipRect) r = r.intersected(p->stageMatrix().mapRect(*p->_clipRect));
    return r;
}

// --- tree ------------------------------------------------------------------

DisplayNode::Ref DisplayNode::childAt(std::size_t index) const {
    return index < _children.size() ? _children[index] : nullptr;
}

DisplayNode::Ref DisplayNode::childByName(std::string_view name) const {
    for (auto& c : _children)
        if (c->_name == name) return c;
    return nullptr;
}

int DisplayNode::childIndex(const DisplayNode* child) const {
    for (std::size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child) return static_cast<int>(i);
    return -1;
}

DisplayNode::Ref DisplayNode::addChild(Ref child) { return addChildAt(std::move(child), _children.size()); }

DisplayNode::Ref DisplayNode::addChildAt(Ref child, std::size_t index) {
    if (!child) throw std::invalid_argument("addChild: no child given");
    if (child.get() == this || child->isAncestorOf(this))
        throw std::invalid_argument("addChild: a node cannot contain itself");
    if (!isContainer()) throw std::logic_error("addChild: " + _name + " is not a container");
    Ref keep = child;
    if (child->_parent) {
        if (child->_parent == this) {
            // Re-adding an own child moves it within the z-order.
            int old = childIndex(child.get());
            child->willChange();
            _children.erase(_children.begin() + old);
            // The index counts positions without the moved child. With children A, B, C,
            // addChild(A) passes 3; after the erase two are left, so 3 becomes 2 and the order is
            // B, C, A.
            index = std::min(index, _children.size());
            _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), child);
            child->willChange();
            onChildrenChanged();
            return child;
        }
        child->_parent->removeChild(child.get());
    }
    index = std::min(index, _children.size());
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->attach(this);
    onChildrenChanged();
    if (Stage* st = stage()) st->nodeAdded(child.get());
    return child;
}

void DisplayNode::attach(DisplayNode* parent) {
    _parent = parent;
    // The flag may still be set from before the move. Left set, it would make willChange() return
    // early, and the area at the new place would not be damaged.
    _damageQueued = false;
    willChange();
}

DisplayNode::Ref DisplayNode::removeChild(DisplayNode* child) {
    int i = childIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(static_cast<std::size_t>(i));
}

DisplayNode::Ref DisplayNode::removeChildAt(std::size_t index) {
    if (index >= _children.size()) return nullptr;
    Ref child = _children[index];
    Stage* st = stage();
    // Must come before the unlinking: drawnStageBounds() climbs through _parent and would be empty
    // for a detached node.
    if (st) st->addDamage(child->drawnStageBounds());
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->_parent = nullptr;
    onChildrenChanged();
    if (st) st->nodeRemoved(child.get());
    return child;
}

void DisplayNode::removeFromParent() {
    if (_parent) _parent->removeChild(this);
}

void DisplayNode::swapChildren(DisplayNode* a, DisplayNode* b) {
    int i = childIndex(a), j = childIndex(b);
    if (i < 0 || j < 0) throw std::invalid_argument("swapChildren: not a child of " + _name);
    swapChildrenAt(static_cast<std::size_t>(i), static_cast<std::size_t>(j));
}

void DisplayNode::swapChildrenAt(std::size_t i, std::size_t j) {
    if (i >= _children.size() || j >= _children.size())
        throw std::out_of_range("swapChildrenAt: index out of range in " + _name);
    // Swapping a child with itself changes nothing, so it causes no damage and no
    // onChildrenChanged().
    if (i == j) return;
    _children[i]->willChange();
    _children[j]->willChange();
    std::swap(_children[i], _children[j]);
    onChildrenChanged();
}

bool DisplayNode::isAncestorOf(const DisplayNode* node) const {
    for (; node; node = node->_parent)
        if (node == this) return true;
    return false;
}

Stage* DisplayNode::stage() const {
    const DisplayNode* n = this;
    while (n->_parent) n = n->_parent;
    return dynamic_cast<Stage*>(const_cast<DisplayNode*>(n));
}

// Lists a node before its descendants, siblings from bottom to top. The strong references keep the
// nodes alive while the list exists, even if the tree changes meanwhile.
void DisplayNode::collectSubtree(DisplayNode* node, std::vector<Ref>& out) {
    out.push_back(node->shared_from_this());
    for (auto& c : node->_children) collectSubtree(c.get(), out);
}

// --- input -----------------------------------------------------------------

void DisplayNode::setHitArea(const Ref& area) {
    // The old area is released before the new one is counted, so setting the same area again
    // leaves its count unchanged. An area already freed has no count to lower.
    if (auto old = _hitArea.lock()) --old->_hitAreaUsers;
    _hitArea = area;
    if (area) ++area->_hitAreaUsers;
}

// --- effects ---------------------------------------------------------------

void DisplayNode::setColorTransform(const ColorTransform& ct) {
    if (ct == _colorTransform) return;
    willChange();
    _colorTransform = ct;
}

void DisplayNode::setColorMatrix(std::optional<ColorMatrix> m) {
    if (m == _colorMatrix) return;
    willChange();
    _colorMatrix = std::move(m);
}

void DisplayNode::setClipRect(std::optional<Rect> r) {
    if (r == _clipRect) return;
    willChange();
    _clipRect = r;
}

void DisplayNode::setProperty(const std::string& name, PropertyValue value) {
    auto asBool = [&]() {
        if (auto* b = std::get_if<bool>(&value)) return *b;
        throw std::invalid_argument("setProperty: " + name + " takes true or false");
    };
    auto asNumber = [&]() {
        if (auto* d = std::get_if<double>(&value)) return *d;
        throw std::invalid_argument("setProperty: " + name + " takes a number");
    };
    // The value's kind is checked before the setter runs, so a wrong kind throws with the node
    // untouched. The setters' own rules still apply: an alpha of 1.5 is stored as 1.
    if (name == "visible") setVisible(asBool());
    else if (name == "mouseEnabled") setMouseEnabled(asBool());
    else if (name == "mouseChildren") setChildrenMouseEnabled(asBool());
    else if (name == "buttonMode" || name == "useHandCursor") setHandCursor(asBool());
    else if (name == "alpha") setAlpha(asNumber());
    else if (name == "x") setX(asNumber());
    else if (name == "y") setY(asNumber());
    else if (name == "rotation") setRotation(asNumber());
    else if (name == "scaleX") setScaleX(asNumber());
    else if (name == "scaleY") setScaleY(asNumber());
    else throw std::invalid_argument("setProperty: unknown display property \"" + name + "\"");
}

// --- damage ----------------------------------------------------------------

void DisplayNode::willChange() {
    Stage* st = stage();
    if (!st) return;
    ++st->_changeCount;  // counted even when the damage is queued already
    // The first change has already damaged the area covered before and queued the node. For x
    // going 10, 20, 30, the first call damages the area at 10, and the second stops here.
    if (_damageQueued) return;
    st->addDamage(drawnStageBounds());
    st->queueChanged(this);
    _damageQueued = true;
}

void DisplayNode::setPaintOffset(Point offset) {
    if (offset.x == _paintOffset.x && offset.y == _paintOffset.y) return;
    Stage* st = stage();
    // The area drawn at an offset: the drawn bounds moved by the offset as the stage sees it.
    auto damageDrawn = [&] {
        Rect r = drawnStageBounds();
        if (_parent) {
            Matrix m = _parent->stageMatrix();
            // Mapping the origin too and subtracting it removes the parent's translation. Under a
            // parent drawn at double size, an offset of (3, 0) moves the box by 6.
            Point from = m.apply({0, 0}), to = m.apply(_paintOffset);
            r.x += to.x - from.x;
            r.y += to.y - from.y;
        }
        st->addDamage(r);
    };
    // drawnStageBounds() ignores the offset, so willChange() would damage the wrong area. The
    // lambda reads _paintOffset afresh on each call: this one covers the old place, the one after
    // the assignment the new place.
    if (st) damageDrawn();
    _paintOffset = offset;
    if (st) damageDrawn();
}

void DisplayNode::contentChanged() {
    // BackgroundRasters::deliver() compares this number with the one in its job's key, so raising
    // it also keeps a raster begun from the earlier content out of the cache.
    ++_contentVersion;
    _renderCache.reset();
    willChange();
}

}  // namespace runtime

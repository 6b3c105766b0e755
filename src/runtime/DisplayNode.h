#pragma once
// DisplayNode: an element of the retained display tree.
//
// Rules of use:
//  - Create nodes with std::make_shared (they hand out shared_from_this()).
//  - A parent owns its children (shared_ptr); the pointer up is plain.
//  - Every node starts with an automatic name "instanceN"; the art loader and
//    code may rename it.
//  - A plain node is a container. Shape, Bitmap and TextField are leaves: they
//    draw something and never take a click themselves; a click on them goes to
//    their nearest container (see Stage::pick for the full routing rule).
//  - Setters mark the area the node covers as damaged, so the renderer repaints
//    only what changed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/ColorTransform.h"
#include "runtime/Event.h"
#include "runtime/Geometry.h"
#include "runtime/WorkOwner.h"

namespace runtime {

class Stage;

using PropertyValue = std::variant<bool, double>;

// Deferred work started on a node's behalf (game::GameContext::after,
// escapes::SoundManager::play with an owner) is owned by it (WorkOwner): it is
// cancelled when the node is freed.
class DisplayNode : public EventDispatcher, public WorkOwner, public std::enable_shared_from_this<DisplayNode> {
public:
    using Ref = std::shared_ptr<DisplayNode>;
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";

    DisplayNode();
    ~DisplayNode() override;

    // Nodes alive in the process; tests use it to prove a finished room is freed.
    static std::size_t liveCount();

    // --- identity ---------------------------------------------------------
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    // The art asset class with its namespace and group, e.g. "room1/scenes/SceneMain";
    // empty for nodes made in code. Screens and levels set their own class name.
    const std::string& className() const { return _className; }
    void setClassName(std::string cls) { _className = std::move(cls); }
    // The class name without namespace and group ("SceneMain").
    std::string shortClassName() const;

    virtual bool isContainer() const { return true; }

    // --- placement --------------------------------------------------------
    bool visible() const { return _visible; }
    void setVisible(bool v);
    double alpha() const { return _alpha; }
    void setAlpha(double a);
    double x() const { return _x; }
    double y() const { return _y; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    // Degrees, read back normalised to -180..180 (270 reads back as -90).
    double rotation() const { return _rotation; }
    void setRotation(double degrees);
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    void setScaleX(double s);
    void setScaleY(double s);
    void setScale(double s) { setScaleX(s); setScaleY(s); }

    // Width and height of the current bounds in the parent's coordinates,
    // scale and rotation included. Hidden children do not count.
    double width() const { return boundsInParent().w; }
    double height() const { return boundsInParent().h; }
    Rect boundsInParent() const;
    // Bounds of what this node and its visible descendants draw, in its own coordinates.
    Rect localBounds() const;
    // Bounds of what the node's own content draws (leaves), in its own coordinates.
    virtual Rect contentBounds() const { return {}; }

    Matrix localMatrix() const;   // own coordinates to the parent's
    Matrix stageMatrix() const;   // own coordinates to the stage's
    Point localToGlobal(Point p) const { return stageMatrix().apply(p); }
    Point globalToLocal(Point p) const { return stageMatrix().inverted().apply(p); }

    // --- tree -------------------------------------------------------------
    DisplayNode* parent() const { return _parent; }
    const std::vector<Ref>& children() const { return _children; }
    std::size_t numChildren() const { return _children.size(); }
    Ref childAt(std::size_t index) const;                 // null when out of range
    Ref childByName(std::string_view name) const;          // first child of that name, or null
    int childIndex(const DisplayNode* child) const;        // -1 when not a child
    // Adds on top (or at index). A child that has another parent moves here.
    Ref addChild(Ref child);
    Ref addChildAt(Ref child, std::size_t index);
    Ref removeChild(DisplayNode* child);                   // returns it, or null when not a child
    Ref removeChildAt(std::size_t index);
    void removeFromParent();
    void swapChildren(DisplayNode* a, DisplayNode* b);
    void swapChildrenAt(std::size_t i, std::size_t j);
    bool isAncestorOf(const DisplayNode* node) const;      // true for itself too
    Stage* stage() const;                                  // the stage this node is on, or null
    bool onStage() const { return stage() != nullptr; }

    // --- input ------------------------------------------------------------
    bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool v) { _mouseEnabled = v; }
    bool childrenMouseEnabled() const { return _childrenMouseEnabled; }
    void setChildrenMouseEnabled(bool v) { _childrenMouseEnabled = v; }
    bool handCursor() const { return _handCursor; }
    void setHandCursor(bool v) { _handCursor = v; }
    // A node (usually a child) whose drawn shape replaces this node's own for
    // hit testing. The hit area itself never takes clicks.
    void setHitArea(const Ref& area);
    DisplayNode* hitArea() const { return _hitArea.lock().get(); }
    bool isHitAreaOfSomething() const { return _hitAreaUsers > 0; }
    // Whether the point (local coordinates) lies on what this node's own content
    // draws; containers draw nothing of their own.
    virtual bool hitTestContent(Point local) const { return false; }

    // --- effects ----------------------------------------------------------
    // Drawn this far off its place (parent's coordinates) without moving: x,
    // y, bounds and hit tests do not see it. For render-time effects (a shake).
    Point paintOffset() const { return _paintOffset; }
    void setPaintOffset(Point offset);
    // One step of a render-time effect at window time nowMs (see
    // Stage::requestFrames); answers whether it wants more frames.
    virtual bool stepFrame(double nowMs) { return false; }
    const ColorTransform& colorTransform() const { return _colorTransform; }
    void setColorTransform(const ColorTransform& ct);
    const std::optional<ColorMatrix>& colorMatrix() const { return _colorMatrix; }
    void setColorMatrix(std::optional<ColorMatrix> m);
    // Nothing of this node or its subtree shows outside this rectangle (local coordinates).
    const std::optional<Rect>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rect> r);

    // Sets a display property by its name: "visible", "alpha", "x", "y",
    // "rotation", "scaleX", "scaleY", "mouseEnabled", "mouseChildren"
    // (children mouse enabled), "buttonMode" / "useHandCursor" (hand cursor).
    // An unknown name or a value of the wrong kind throws std::invalid_argument.
    void setProperty(const std::string& name, PropertyValue value);

    // --- rendering support ------------------------------------------------
    // Bumped whenever the node's own drawn content changes (not its placement).
    uint64_t contentVersion() const { return _contentVersion; }
    // Per-node slot for the renderer's cached raster.
    std::shared_ptr<void>& renderCache() const { return _renderCache; }
    // Stage-coordinate bounds of what this subtree draws now (clipped by
    // ancestors, empty when it or an ancestor is hidden or it is off stage).
    Rect drawnStageBounds() const;

protected:
    // Call before a change that alters what is drawn: damages the area covered
    // now, and queues the node so the area it covers afterwards is damaged too.
    void willChange();
    // Own content changed: invalidates cached rasters, then as willChange().
    void contentChanged();

    virtual void onChildrenChanged() {}

private:
    friend class Stage;
    void attach(DisplayNode* parent);
    static void collectSubtree(DisplayNode* node, std::vector<Ref>& out);

    std::string _name;
    std::string _className;
    DisplayNode* _parent = nullptr;
    std::vector<Ref> _children;

    bool _visible = true;
    double _alpha = 1;
    double _x = 0, _y = 0, _rotation = 0, _scaleX = 1, _scaleY = 1;

    bool _mouseEnabled = true;
    bool _childrenMouseEnabled = true;
    bool _handCursor = false;
    std::weak_ptr<DisplayNode> _hitArea;
    int _hitAreaUsers = 0;

    Point _paintOffset;
    ColorTransform _colorTransform;
    std::optional<ColorMatrix> _colorMatrix;
    std::optional<Rect> _clipRect;

    uint64_t _contentVersion = 0;
    mutable std::shared_ptr<void> _renderCache;
    bool _damageQueued = false;
};

}  // namespace runtime

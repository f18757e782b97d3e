#pragma once

#include "runtime/display/BitmapFilter.h"
#include "runtime/display/Transform.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/ScriptObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class DisplayObjectContainer;
class Stage;

// A node of the display list: geometry, visibility, filters as data, and events that travel along the
// list. It knows nothing of drawing; a renderer walks the tree and reads this state.
class DisplayObject : public ScriptObject, public EventDispatcher {
public:
    ~DisplayObject() override;

    std::shared_ptr<DisplayObjectContainer> parent() const { return _parent.lock(); }
    // The stage when this object is on the display list, else null.
    std::shared_ptr<Stage> stage() const;
    // The top-most ancestor (the stage when on stage).
    std::shared_ptr<DisplayObject> root() const;

    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }

    double x() const { return _matrix.tx; }
    void setX(double v);
    double y() const { return _matrix.ty; }
    void setY(double v);
    double scaleX() const { return _scaleX; }
    void setScaleX(double v);
    double scaleY() const { return _scaleY; }
    void setScaleY(double v);
    // Degrees, kept within -180..180.
    double rotation() const { return _rotation; }
    void setRotation(double degrees);
    double alpha() const { return _alpha; }
    void setAlpha(double v) { _alpha = v; }
    bool visible() const { return _visible; }
    void setVisible(bool v) { _visible = v; }

    // The size of the bounds in the parent's space. Setting one rescales the object from its unscaled
    // bounds; an object without content ignores it.
    virtual double width() const;
    virtual void setWidth(double w);
    virtual double height() const;
    virtual void setHeight(double h);

    // The pointer position in this object's coordinates (0, 0 off stage).
    double mouseX() const;
    double mouseY() const;

    bool cacheAsBitmap() const { return _cacheAsBitmap || !_filters.empty(); }
    void setCacheAsBitmap(bool v) { _cacheAsBitmap = v; }
    const std::optional<Matrix>& cacheAsBitmapMatrix() const { return _cacheAsBitmapMatrix; }
    void setCacheAsBitmapMatrix(std::optional<Matrix> m) { _cacheAsBitmapMatrix = std::move(m); }
    // A solid background colour behind the content (nullopt: none).
    const std::optional<std::uint32_t>& opaqueBackground() const { return _opaqueBackground; }
    void setOpaqueBackground(std::optional<std::uint32_t> c) { _opaqueBackground = c; }
    // A copy of the list, as in the original: changing the returned list changes nothing.
    std::vector<BitmapFilter> filters() const { return _filters; }
    void setFilters(std::vector<BitmapFilter> f) { _filters = std::move(f); }
    const std::string& blendMode() const { return _blendMode; }
    void setBlendMode(std::string m) { _blendMode = std::move(m); }

    // The object whose shape clips this one; a mask is neither drawn nor hit by the pointer.
    std::shared_ptr<DisplayObject> mask() const { return _mask; }
    void setMask(std::shared_ptr<DisplayObject> m);
    // Whether this object serves as another's mask.
    bool isMask() const { return !_maskOwner.expired(); }

    // Clipping and offset in this object's own coordinates: the content inside the rectangle shows at
    // (0, 0). Kept by copy.
    const std::optional<Rectangle>& scrollRect() const { return _scrollRect; }
    void setScrollRect(std::optional<Rectangle> r)
    {
        _scrollRect = std::move(r);
        geometryChanged();
        boundsChanged(true);
    }

    Transform transform() { return Transform(*this); }
    const Matrix& matrix() const { return _matrix; }
    void setMatrix(const Matrix& m);
    const ColorTransform& colorTransform() const { return _colorTransform; }
    void setColorTransform(const ColorTransform& c) { _colorTransform = c; }
    // Own coordinates to the stage (the root's coordinates when off stage); scroll offsets included.
    Matrix concatenatedMatrix() const;
    ColorTransform concatenatedColorTransform() const;
    // The bounds on the stage, in whole pixels.
    Rectangle pixelBounds() const;

    // Bounds of this object and its children in the coordinates of targetSpace (own space when null).
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle getBounds(const std::shared_ptr<DisplayObject>& targetSpace) const
    {
        return getBounds(targetSpace.get());
    }
    // The same without the width of strokes.
    Rectangle getRect(const DisplayObject* targetSpace) const;
    Rectangle getRect(const std::shared_ptr<DisplayObject>& targetSpace) const { return getRect(targetSpace.get()); }
    Point localToGlobal(const Point& p) const;
    Point globalToLocal(const Point& p) const;
    // Against the bounding box, or with shapeFlag against the drawn shapes; x and y in stage coordinates.
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;

    // The matrix from own coordinates to the parent's: the scroll offset, then the transform.
    Matrix localMatrix() const;
    // Bounds of the whole subtree under m (own coordinates to the target space); nullopt when empty.
    std::optional<Rectangle> boundsUnder(const Matrix& m, bool strokes) const;
    // Whether the drawn content (this object's own, not its children) covers the local point.
    virtual bool hitTestContent(double localX, double localY) const;
    // Whether the local point hits this object or a visible descendant, honouring scroll rectangles
    // and masks; `visibleOnly` skips hidden objects as the pointer does.
    bool hitTestLocal(double localX, double localY, bool visibleOnly) const;
    // Whether this object's mask (if any) covers the stage point.
    bool maskAdmits(const Point& global) const;
    // False when no hit test of this object or its descendants can succeed at the point (in the
    // parent's coordinates): it lies outside the cached bounds of everything the subtree can hit.
    bool mayHitInParent(const Point& p) const;

    // Called by every change that can move what a hit test finds (transforms, scroll rectangles,
    // drawn content, the child lists): cached hit bounds made before it are worked out again.
    static void geometryChanged() { ++s_geometryGeneration; }
    // Called by every change of what contentBounds() gives (drawing, a text box, a bitmap): the
    // bounds kept for this object and its ancestors are worked out again when next asked for.
    void contentBoundsChanged() { boundsChanged(true); }

    std::shared_ptr<DisplayObject> sharedDisplayObject() const;
    // Creation order, for the frame broadcasts.
    std::uint64_t serial() const { return _serial; }

protected:
    DisplayObject();
    // Events propagate up the display list.
    EventDispatcher* propagationParent() const override;
    // The object's own content (graphics, text box, bitmap) in own coordinates; nullopt when none.
    virtual std::optional<Rectangle> contentBounds(bool strokes) const;
    // Whether hitTestContent only ever succeeds inside contentBounds(true), and every change of
    // either calls geometryChanged(); subtrees holding other objects are never skipped.
    virtual bool contentHitsWithinBounds() const { return false; }
    // Whether every change of what contentBounds() gives calls contentBoundsChanged(), so that
    // the bounds of this object's subtree can be kept between changes. Off: worked out each time,
    // and so are its ancestors'.
    virtual bool contentBoundsTracked() const { return true; }

private:
    friend class DisplayObjectContainer;
    friend class Stage;
    void updateMatrixFromComponents();
    struct HitBounds {
        bool known {false}; // false: the subtree may hit anywhere
        std::optional<Rectangle> own; // own coordinates; nullopt: hits nothing
        std::optional<Rectangle> inParent;
    };
    const HitBounds& hitBounds() const;
    // The subtree's bounds in own coordinates, kept while nothing in it changes (per stroke
    // setting). A kept value's children all have theirs kept too, and so has the mask that clips
    // it, so a change walks up only until it meets an ancestor that keeps nothing, and from a
    // mask over to its owner.
    std::optional<Rectangle> ownBounds(bool strokes) const;
    // own: this object's own bounds changed; else only its place in its parent (or the parent
    // itself).
    void boundsChanged(bool own);
    // As a mask: its owner's kept bounds are worked out again.
    void maskMoved() const;
    // Where the mask stands: the matrix from its coordinates to this object's, and whether every
    // change of that matrix or of the mask's bounds reaches this object, so that bounds clipped
    // by it can be kept. A mask inside this object reports up the parent chain; one beside it
    // (the same parent) through its link to its owner; one anywhere else moves with the objects
    // above either of them, which report nothing here.
    struct MaskPlace {
        Matrix toOwn;
        enum Where { Inside, Beside, Elsewhere } where;
    };
    MaskPlace maskPlace() const;
    bool maskChangesReported(MaskPlace::Where where, bool strokes) const;
    struct KeptBounds {
        bool known {false};
        std::optional<Rectangle> rect;
    };
    mutable KeptBounds _keptBounds[2];

    static inline std::uint64_t s_geometryGeneration {1};
    mutable std::uint64_t _hitBoundsGeneration {0};
    mutable HitBounds _hitBounds;

    std::uint64_t _serial {0};
    std::weak_ptr<DisplayObjectContainer> _parent;
    std::string _name;
    Matrix _matrix;
    double _scaleX {1};
    double _scaleY {1};
    double _rotation {0};
    double _alpha {1};
    bool _visible {true};
    bool _cacheAsBitmap {false};
    std::optional<Matrix> _cacheAsBitmapMatrix;
    std::optional<std::uint32_t> _opaqueBackground;
    std::vector<BitmapFilter> _filters;
    std::string _blendMode {"normal"};
    std::shared_ptr<DisplayObject> _mask;
    std::weak_ptr<DisplayObject> _maskOwner;
    std::optional<Rectangle> _scrollRect;
    ColorTransform _colorTransform;
};

} // namespace rt

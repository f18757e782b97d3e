/*
 * Works out placement, bounds and hit tests for one node of the display tree. The position, scale
 * and rotation setters write the matrix, then age every cached hit bound through a shared
 * generation counter and clear kept bounds up the parent chain and across masks. Bounds queries
 * run through boundsUnder, which reuses kept own-space bounds under an unrotated matrix and
 * otherwise walks the subtree. Hit tests carry a point down into each child's coordinates and use
 * the cached hit bounds to pass over children early.
 */
#include "runtime/display/DisplayObject.h"

#include "runtime/display/DisplayList.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

#include <cmath>
#include <numbers>

namespace rt {

namespace {
// An unset acc stands for "nothing yet", so the first rectangle is taken as it is and the origin
// is not drawn in. For example {0, 0, 10, 10} united with {5, 5, 10, 10} gives {0, 0, 15, 15}.
void unite(std::optional<Rectangle>& acc, const Rectangle& r)
{
    if (!acc) {
        acc = r;
        return;
    }
    double l = std::min(acc->x, r.x), t = std::min(acc->y, r.y);
    double rr = std::max(acc->right(), r.right()), b = std::max(acc->bottom(), r.bottom());
    acc = Rectangle {l, t, rr - l, b - t};
}

Matrix inverted(Matrix m)
{
    m.invert();
    return m;
}
} // namespace

DisplayObject::DisplayObject()
{
    _serial = DisplayList::add(this);
}
// The registry holds a plain pointer, so the entry has to go before the object does, or the next
// frame phase would follow a dangling one.
DisplayObject::~DisplayObject()
{
    DisplayList::remove(this);
}

// Needs an object that a shared_ptr already owns; shared_from_this throws otherwise, which rules
// out calls from a constructor.
std::shared_ptr<DisplayObject> DisplayObject::sharedDisplayObject() const
{
    return std::static_pointer_cast<DisplayObject>(std::const_pointer_cast<ScriptObject>(shared_from_this()));
}

std::shared_ptr<DisplayObject> DisplayObject::root() const
{
    auto self = sharedDisplayObject();
    for (auto p = self->parent(); p; p = p->parent())
        self = p;
    return self;
}

std::shared_ptr<Stage> DisplayObject::stage() const
{
    const DisplayObject* top = this;
    std::shared_ptr<DisplayObjectContainer> p = parent();
    std::shared_ptr<DisplayObjectContainer> last;
    while (p) {
        last = p;
        p = p->parent();
    }
    // With a parent, the topmost ancestor decides. Without one, the object has a stage only if it
    // is the stage itself.
    if (last)
        return std::dynamic_pointer_cast<Stage>(last);
    if (dynamic_cast<const Stage*>(top))
        return std::static_pointer_cast<Stage>(top->sharedDisplayObject());
    return nullptr;
}

void DisplayObject::setX(double v)
{
    if (!std::isnan(v))
        _matrix.tx = v;
    geometryChanged();
    boundsChanged(false);
}

void DisplayObject::setY(double v)
{
    if (!std::isnan(v))
        _matrix.ty = v;
    geometryChanged();
    boundsChanged(false);
}

void DisplayObject::setScaleX(double v)
{
    if (std::isnan(v))
        return;
    // Scale and rotation are stored beside the matrix because the matrix cannot always give them
    // back: a scaleX of 0 makes a and b both 0 and would lose the angle.
    _scaleX = v;
    updateMatrixFromComponents();
}

void DisplayObject::setScaleY(double v)
{
    if (std::isnan(v))
        return;
    _scaleY = v;
    updateMatrixFromComponents();
}

void DisplayObject::setRotation(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    // fmod keeps the sign of its argument, so one correction by a full turn is enough: 270 becomes
    // -90, -270 becomes 90, and 540 becomes 180. Exactly 180 and -180 stay as they are.
    double r = std::fmod(degrees, 360.0);
    if (r > 180)
        r -= 360;
    else if (r < -180)
        r += 360;
    _rotation = r;
    updateMatrixFromComponents();
}

void DisplayObject::updateMatrixFromComponents()
{
    double rad = _rotation * std::numbers::pi / 180;
    double cs = std::cos(rad), sn = std::sin(rad);
    // Exact zeros in b and c are what axisAligned looks for, and they let ancestors keep their
    // bounds. At 180 degrees the computed sine is about 1.2e-16, so such an object takes the path
    // for rotated ones.
    if (_rotation == 0) {
        cs = 1;
        sn = 0;
    }
    _matrix.a = _scaleX * cs;
    _matrix.b = _scaleX * sn;
    _matrix.c = -_scaleY * sn;
    _matrix.d = _scaleY * cs;
    geometryChanged();
    boundsChanged(false);
}

// Splits the matrix into the scale and rotation that the getters report. A mirroring is booked on
// scaleY: a = -1, d = 1 reads back as scaleX 1, scaleY -1 and rotation 180. Skew has no field of
// its own, so a later change of scale or rotation rebuilds the matrix without it.
void DisplayObject::setMatrix(const Matrix& m)
{
    _matrix = m;
    geometryChanged();
    boundsChanged(false);
    _scaleX = std::hypot(m.a, m.b);
    _scaleY = std::hypot(m.c, m.d);
    if (m.a * m.d - m.b * m.c < 0)
        _scaleY = -_scaleY;
    _rotation = (m.a == 0 && m.b == 0) ? 0 : std::atan2(m.b, m.a) * 180 / std::numbers::pi;
}

Matrix DisplayObject::localMatrix() const
{
    if (!_scrollRect)
        return _matrix;
    // The scroll offset applies first, in own units, and the object's transform after it. With a
    // scroll x of 20, scale 1 and tx 100, the local point 20 lands at 100 in the parent.
    Matrix m(1, 0, 0, 1, -_scrollRect->x, -_scrollRect->y);
    m.concat(_matrix);
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const
{
    Matrix m = localMatrix();
    for (auto p = parent(); p; p = p->parent())
        m.concat(p->localMatrix());
    return m;
}

ColorTransform DisplayObject::concatenatedColorTransform() const
{
    // The parent's transform is the receiver of concat here and the gathered inner one its
    // argument, the other way round from concatenatedMatrix.
    ColorTransform c = _colorTransform;
    for (auto p = parent(); p; p = p->parent()) {
        ColorTransform outer = p->colorTransform();
        outer.concat(c);
        c = outer;
    }
    return c;
}

std::optional<Rectangle> DisplayObject::contentBounds(bool) const
{
    return std::nullopt;
}

bool DisplayObject::hitTestContent(double, double) const
{
    return false;
}

namespace {
// Without rotation or skew: such a matrix maps a union of rectangles onto the union of their
// images, so bounds kept in own coordinates serve under it.
bool axisAligned(const Matrix& m)
{
    return m.b == 0 && m.c == 0;
}
} // namespace

// Kept bounds are in own coordinates, so a mere move leaves this object's entry valid and spoils
// only those of its ancestors, and of whatever it masks.
void DisplayObject::boundsChanged(bool own)
{
    // A mask beside this object clips it by where the two stand apart, which this object's own
    // move changes too.
    if (own || _mask) {
        _keptBounds[0].known = _keptBounds[1].known = false;
    }
    // Comes after the clearing above, because maskMoved stops at an owner that keeps nothing; that
    // is how two objects masking each other come to rest.
    maskMoved();
    for (auto p = parent(); p; p = p->parent()) {
        auto& kept = p->_keptBounds;
        // Both stroke settings must be unset to stop here. An ancestor that still keeps one of
        // them may have others above it that were built from that entry.
        if (!kept[0].known && !kept[1].known)
            break;
        kept[0].known = kept[1].known = false;
        // A cleared ancestor may itself serve as a mask, and its owner can sit in another branch
        // that this walk does not pass.
        p->maskMoved();
    }
}

void DisplayObject::maskMoved() const
{
    // An owner that keeps nothing has no kept bounds above it that hang on this mask either, and
    // stopping there ends the round of two objects that mask each other.
    if (auto owner = _maskOwner.lock(); owner && (owner->_keptBounds[0].known || owner->_keptBounds[1].known))
        owner->boundsChanged(true);
}

// Requires a mask to be set. The cases run from the cheapest to the one that goes through the
// root.
DisplayObject::MaskPlace DisplayObject::maskPlace() const
{
    auto parent = _parent.lock();
    auto maskParent = _mask->_parent.lock();
    // The shared parent's matrices cancel out, so the two local ones are enough. A mask at x 30
    // beside an object at x 10 gives an offset of 20.
    if (parent && maskParent == parent)
        return {Matrix::multiply(_mask->localMatrix(), inverted(localMatrix())), MaskPlace::Beside};
    Matrix inside = _mask->localMatrix();
    for (auto p = std::move(maskParent); p; p = p->parent()) {
        // The walk stops before this object's own matrix is added, since the result has to end in
        // its own coordinates.
        if (p.get() == this)
            return {inside, MaskPlace::Inside};
        inside.concat(p->localMatrix());
    }
    return {Matrix::multiply(_mask->concatenatedMatrix(), inverted(concatenatedMatrix())), MaskPlace::Elsewhere};
}

bool DisplayObject::maskChangesReported(MaskPlace::Where where, bool strokes) const
{
    const int s = strokes ? 1 : 0;
    switch (where) {
    case MaskPlace::Beside:
        // Its changes come through its link to its owner, which only this object's setMask made.
        return _mask->_keptBounds[s].known && _mask->_maskOwner.lock().get() == this;
    case MaskPlace::Inside:
        // Its changes come up the parent chain, as far as every step of it keeps its bounds.
        for (const DisplayObject* o = _mask.get(); o != this; o = o->_parent.lock().get()) {
            if (!o->_keptBounds[s].known)
                return false;
        }
        return true;
    case MaskPlace::Elsewhere:
        break;
    }
    return false;
}

// Returns the kept value or builds it from content, children and mask. It is stored only if every
// contributor reports its changes; one that does not turns keep off, here and in turn for the
// ancestors. A stored nullopt is a valid answer too, meaning an empty subtree.
std::optional<Rectangle> DisplayObject::ownBounds(bool strokes) const
{
    KeptBounds& kept = _keptBounds[strokes ? 1 : 0];
    if (kept.known)
        return kept.rect;
    bool keep = contentBoundsTracked();
    std::optional<Rectangle> acc;
    if (_scrollRect) {
        acc = *_scrollRect;
    } else {
        acc = contentBounds(strokes);
        if (auto container = dynamic_cast<const DisplayObjectContainer*>(this)) {
            for (auto& child : container->children()) {
                const Matrix local = child->localMatrix();
                std::optional<Rectangle> r;
                if (axisAligned(local)) {
                    r = child->ownBounds(strokes);
                    if (r)
                        r = local.transformRect(*r);
                    // Read after the child's ownBounds call, which is what sets the flag.
                    keep = keep && child->_keptBounds[strokes ? 1 : 0].known;
                } else {
                    // A rotated or skewed child is measured afresh under its matrix. Its own box
                    // would not do, and the child's entry need not be filled this way, so this
                    // result is not kept either.
                    r = child->boundsUnder(local, strokes);
                    keep = false;
                }
                if (r)
                    unite(acc, *r);
            }
        }
    }
    if (acc && _mask) {
        const MaskPlace place = maskPlace();
        auto mb = _mask->boundsUnder(place.toOwn, strokes);
        acc = mb ? acc->intersection(*mb) : Rectangle();
        // Asked only after the mask has been measured, as that fills the mask's own entry. If the
        // entry stays unset, for instance under a rotated matrix, the clipped result is not kept.
        keep = keep && maskChangesReported(place.where, strokes);
    }
    if (keep) {
        kept.known = true;
        kept.rect = acc;
    }
    return acc;
}

std::optional<Rectangle> DisplayObject::boundsUnder(const Matrix& m, bool strokes) const
{
    // Under rotation, transforming the finished box would overstate the size, so each piece of
    // content is transformed by itself below. Two tiny shapes at (0, 0) and (10, 10) turned by 45
    // degrees end up in one column of almost no width, while their common 10 by 10 box would turn
    // into one about 14 wide.
    if (axisAligned(m)) {
        auto own = ownBounds(strokes);
        if (own)
            own = m.transformRect(*own);
        return own;
    }
    std::optional<Rectangle> acc;
    if (_scrollRect) {
        acc = m.transformRect(*_scrollRect);
    } else {
        if (auto c = contentBounds(strokes))
            acc = m.transformRect(*c);
        if (auto container = dynamic_cast<const DisplayObjectContainer*>(this)) {
            for (auto& child : container->children()) {
                if (auto r = child->boundsUnder(Matrix::multiply(child->localMatrix(), m), strokes))
                    unite(acc, *r);
            }
        }
    }
    if (acc && _mask) {
        // The mask's bounds go first into this object's coordinates and then through m, so both
        // rectangles meet in the target space.
        auto mb = _mask->boundsUnder(Matrix::multiply(maskPlace().toOwn, m), strokes);
        Rectangle clipped = mb ? acc->intersection(*mb) : Rectangle();
        acc = clipped;
    }
    return acc;
}

namespace {
// Goes up to the root and back down into the target. A null target gives the identity, that is,
// own coordinates.
Matrix spaceChange(const DisplayObject& from, const DisplayObject* target)
{
    if (!target)
        return Matrix();
    Matrix m = from.concatenatedMatrix();
    m.concat(inverted(target->concatenatedMatrix()));
    return m;
}
} // namespace

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const
{
    auto r = boundsUnder(spaceChange(*this, targetSpace), true);
    return r ? *r : Rectangle();
}

Rectangle DisplayObject::getRect(const DisplayObject* targetSpace) const
{
    auto r = boundsUnder(spaceChange(*this, targetSpace), false);
    return r ? *r : Rectangle();
}

double DisplayObject::width() const
{
    auto r = boundsUnder(localMatrix(), true);
    return r ? r->width : 0;
}

double DisplayObject::height() const
{
    auto r = boundsUnder(localMatrix(), true);
    return r ? r->height : 0;
}

// Measures the unscaled bounds and solves for the scale that yields w. Unrotated content 50 wide
// asked for 100 gets scaleX 2. Missing or zero-width content leaves nothing to divide by and is
// ignored.
void DisplayObject::setWidth(double w)
{
    if (std::isnan(w))
        return;
    auto b = boundsUnder(Matrix(), true);
    if (!b || b->width == 0)
        return;
    double rad = _rotation * std::numbers::pi / 180;
    double cs = std::abs(std::cos(rad)), sn = std::abs(std::sin(rad));
    if (_rotation == 0) {
        cs = 1;
        sn = 0;
    }
    // At 90 degrees the width comes from scaleY alone, so no scaleX can reach w and the call
    // changes nothing.
    if (cs < 1e-12)
        return;
    // Width in the parent is |cos| * scaleX * w + |sin| * scaleY * h; solve it for scaleX.
    double sx = (w - sn * std::abs(_scaleY) * b->height) / (cs * b->width);
    setScaleX(sx);
}

void DisplayObject::setHeight(double h)
{
    if (std::isnan(h))
        return;
    auto b = boundsUnder(Matrix(), true);
    if (!b || b->height == 0)
        return;
    double rad = _rotation * std::numbers::pi / 180;
    double cs = std::abs(std::cos(rad)), sn = std::abs(std::sin(rad));
    if (_rotation == 0) {
        cs = 1;
        sn = 0;
    }
    if (cs < 1e-12)
        return;
    // The counterpart of the formula in setWidth: the share that scaleX adds through the rotation
    // is taken off first. Unrotated content 20 high asked for 50 gets scaleY 2.5.
    double sy = (h - sn * std::abs(_scaleX) * b->width) / (cs * b->height);
    setScaleY(sy);
}

Point DisplayObject::localToGlobal(const Point& p) const
{
    return concatenatedMatrix().transformPoint(p);
}

Point DisplayObject::globalToLocal(const Point& p) const
{
    return inverted(concatenatedMatrix()).transformPoint(p);
}

double DisplayObject::mouseX() const
{
    auto s = stage();
    return s ? globalToLocal(s->pointerPosition()).x : 0;
}

double DisplayObject::mouseY() const
{
    auto s = stage();
    return s ? globalToLocal(s->pointerPosition()).y : 0;
}

Rectangle DisplayObject::pixelBounds() const
{
    auto r = boundsUnder(concatenatedMatrix(), true);
    if (!r)
        return {};
    // Rounds outward so that partly covered pixels count. A box from 1.2 to 4.3 becomes 1 to 5, a
    // width of 4.
    double l = std::floor(r->x), t = std::floor(r->y);
    return {l, t, std::ceil(r->right()) - l, std::ceil(r->bottom()) - t};
}

// Moves the link that runs from a mask back to its owner. The owner holds its mask strongly and
// the mask its owner weakly, so the pair forms no ownership cycle. The new mask is unlinked as
// well, since it may have served another object until now.
void DisplayObject::setMask(std::shared_ptr<DisplayObject> m)
{
    // An owner whose mask's link goes elsewhere hears of none of its changes any more.
    auto unlink = [](DisplayObject& mask) {
        if (auto owner = mask._maskOwner.lock())
            owner->boundsChanged(true);
        mask._maskOwner.reset();
    };
    if (_mask)
        unlink(*_mask);
    _mask = std::move(m);
    if (_mask) {
        unlink(*_mask);
        _mask->_maskOwner = sharedDisplayObject();
    }
    // Hit bounds need no ageing here: they leave the clipping out of account, and hitTestLocal
    // asks the mask itself.
    boundsChanged(true);
}

bool DisplayObject::maskAdmits(const Point& global) const
{
    if (!_mask)
        return true;
    Point p = _mask->globalToLocal(global);
    // Passing false lets a hidden mask go on clipping.
    return _mask->hitTestLocal(p.x, p.y, false);
}

namespace {
// Inclusive of the edges, which a drawn shape's own test may count as inside.
bool within(const Rectangle& r, double x, double y)
{
    constexpr double slack = 1e-9;
    return x >= r.x - slack && x <= r.x + r.width + slack && y >= r.y - slack && y <= r.y + r.height + slack;
}
} // namespace

const DisplayObject::HitBounds& DisplayObject::hitBounds() const
{
    // The object's generation starts at 0 and the shared one at 1, so the first call always
    // computes. One geometry change anywhere makes every object's entry stale at once.
    if (_hitBoundsGeneration == s_geometryGeneration)
        return _hitBounds;
    HitBounds b;
    if (_scrollRect) {
        // Nothing outside the scroll rectangle is hit, whatever lies below.
        b.known = true;
        b.own = *_scrollRect;
    } else if (contentHitsWithinBounds()) {
        b.known = true;
        b.own = contentBounds(true);
        if (auto container = dynamic_cast<const DisplayObjectContainer*>(this)) {
            for (auto& child : container->children()) {
                const HitBounds& c = child->hitBounds();
                // One child that may hit outside its bounds makes the whole parent unknown, and so
                // on upward until an object with a scroll rectangle sets a firm limit.
                if (!c.known) {
                    b.known = false;
                    break;
                }
                if (c.inParent)
                    unite(b.own, *c.inParent);
            }
        }
    }
    if (b.known && b.own)
        b.inParent = localMatrix().transformRect(*b.own);
    _hitBounds = std::move(b);
    _hitBoundsGeneration = s_geometryGeneration;
    return _hitBounds;
}

bool DisplayObject::mayHitInParent(const Point& p) const
{
    const HitBounds& b = hitBounds();
    // Unknown bounds must answer true, while known but empty ones answer false.
    return !b.known || (b.inParent && within(*b.inParent, p.x, p.y));
}

// Rejects by the cheap tests first, then tries own content, then the children from the last one
// back. A hidden object hides its whole subtree when visibleOnly is set.
bool DisplayObject::hitTestLocal(double lx, double ly, bool visibleOnly) const
{
    if (visibleOnly && !_visible)
        return false;
    if (const HitBounds& b = hitBounds(); b.known && !(b.own && within(*b.own, lx, ly)))
        return false;
    if (_scrollRect && !_scrollRect->contains(lx, ly))
        return false;
    // The mask may stand anywhere in the tree, so the point is handed over in root coordinates.
    if (_mask && !maskAdmits(concatenatedMatrix().transformPoint({lx, ly})))
        return false;
    if (hitTestContent(lx, ly))
        return true;
    if (auto container = dynamic_cast<const DisplayObjectContainer*>(this)) {
        auto& kids = container->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            auto& child = *it;
            // Masks are passed over as children here; maskAdmits reaches them directly when they
            // clip their owner.
            if (child->isMask() || !child->mayHitInParent({lx, ly}))
                continue;
            Point p = inverted(child->localMatrix()).transformPoint({lx, ly});
            if (child->hitTestLocal(p.x, p.y, visibleOnly))
                return true;
        }
    }
    return false;
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const
{
    if (!shapeFlag) {
        // This is the upright box around the object as it appears on stage, so for a rotated
        // object it also covers empty corners.
        auto r = boundsUnder(concatenatedMatrix(), true);
        return r && r->contains(x, y);
    }
    Point p = globalToLocal({x, y});
    return hitTestLocal(p.x, p.y, false);
}

// Compares the two boxes in root coordinates, not the drawn shapes. An object without bounds hits
// nothing.
bool DisplayObject::hitTestObject(const DisplayObject& other) const
{
    auto a = boundsUnder(concatenatedMatrix(), true);
    auto b = other.boundsUnder(other.concatenatedMatrix(), true);
    return a && b && a->intersects(*b);
}

// The temporary strong reference ends with this call, so the pointer is good only while something
// else owns the parent.
EventDispatcher* DisplayObject::propagationParent() const
{
    return _parent.lock().get();
}

} // namespace rt

#include "ui/LayoutChecks.h"

#include "art/Symbol.h"
#include "art/SymbolManifest.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/InteractiveObject.h"
#include "runtime/display/Loader.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Point.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace brimble {

namespace embedded {
std::string_view translationsEn();
} // namespace embedded

std::string LayoutIssue::toString() const
{
    return screen + ": " + path + ": " + rule + ": " + detail;
}

namespace {

double linear(unsigned int channel)
{
    double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(unsigned int rgb)
{
    return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

int channel(unsigned int rgb, int shift)
{
    return int((rgb >> shift) & 0xFF);
}

bool near(unsigned int a, unsigned int b, int tolerance)
{
    for (int s : {16, 8, 0}) {
        if (std::abs(channel(a, s) - channel(b, s)) > tolerance)
            return false;
    }
    return true;
}

unsigned int mix(unsigned int over, unsigned int under, double alpha)
{
    unsigned int out = 0;
    for (int s : {16, 8, 0}) {
        double c = channel(over, s) * alpha + channel(under, s) * (1 - alpha);
        out |= unsigned(std::clamp(int(std::lround(c)), 0, 255)) << s;
    }
    return out;
}

unsigned int transformed(unsigned int rgb, const rt::ColorTransform& ct)
{
    auto one = [](int c, double m, double o) { return unsigned(std::clamp(int(std::lround(c * m + o)), 0, 255)); };
    return one(channel(rgb, 16), ct.redMultiplier, ct.redOffset) << 16
        | one(channel(rgb, 8), ct.greenMultiplier, ct.greenOffset) << 8
        | one(channel(rgb, 0), ct.blueMultiplier, ct.blueOffset);
}

std::string text(double n)
{
    return rt::numberToString(std::round(n * 10) / 10);
}

std::string rectText(const rt::Rectangle& r)
{
    return "[" + text(r.x) + ", " + text(r.y) + ", " + text(r.width) + ", " + text(r.height) + "]";
}

std::string hex(unsigned int rgb)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s = "0x";
    for (int shift = 20; shift >= 0; shift -= 4)
        s += digits[(rgb >> shift) & 0xF];
    return s;
}

// How a path names an object: its instance name, else the symbol it was built from, else its place.
std::string label(const rt::DisplayObject& object, int index)
{
    if (!object.name().empty())
        return object.name();
    if (auto* symbol = dynamic_cast<const Symbol*>(&object); symbol && symbol->manifest())
        return symbol->manifest()->name + "#" + std::to_string(index);
    return "#" + std::to_string(index);
}

// The art's picture holders, by the names the symbols give them; each receives a loaded or drawn
// picture as its child.
bool picturePart(const std::string& name)
{
    static const char* holders[] = {"picture", "Picture", "pic", "Pic", "cover", "Cover", "photo", "Photo", "image",
        "Image", "artwork", "Artwork", "picInsert"};
    for (const char* h : holders) {
        if (name.find(h) != std::string::npos)
            return true;
    }
    return false;
}

// Part of a control on its disabled frame: dimmed on purpose, as inactive controls are, and so
// not held to the contrast that text a player must read is held to.
bool inInactiveControl(const rt::DisplayObject& object)
{
    auto disabled = [](const rt::DisplayObject* o) {
        auto* clip = dynamic_cast<const rt::MovieClip*>(o);
        return clip && clip->currentLabel() == "disabled";
    };
    if (disabled(&object))
        return true;
    for (auto up = object.parent(); up; up = up->parent()) {
        if (disabled(up.get()))
            return true;
    }
    return false;
}

// The name a path part gives an object: its instance name, and the symbol it was built from.
std::string kindOf(const rt::DisplayObject& object)
{
    std::string kind = object.name();
    if (auto* symbol = dynamic_cast<const Symbol*>(&object); symbol && symbol->manifest())
        kind += " " + symbol->manifest()->name;
    return kind;
}

bool namedAny(const std::string& kind, std::initializer_list<const char*> parts)
{
    return std::any_of(parts.begin(), parts.end(), [&](const char* p) { return kind.find(p) != std::string::npos; });
}

// The art's bars that carry a page's title: its header and its tab bar.
bool titleBar(const rt::DisplayObject& object)
{
    if (dynamic_cast<const rt::TextField*>(&object))
        return false;
    return namedAny(kindOf(object), {"header", "Header", "tabBar", "TabBar", "tabsBar", "TabsBar"});
}

// A list's heading over the group of rows that follows it (a letter of an alphabetized list).
bool heading(const rt::DisplayObject& object)
{
    return namedAny(kindOf(object), {"LetterTab", "letterTab", "Heading", "heading", "SectionHeader", "sectionHeader"});
}

// What a value that was never filled in reads as once it is shown, if the text holds one.
std::string unfilled(const std::string& content)
{
    if (content.find("[object") != std::string::npos)
        return "[object";
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t at = 0; at < content.size();) {
        if (!word(content[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < content.size() && word(content[end]))
            ++end;
        const std::string token = content.substr(at, end - at);
        if (token == "undefined" || token == "null" || token == "NaN")
            return token;
        if (token.find('_') != std::string::npos && isTranslationKey(token))
            return token;
        if (at > 0 && content[at - 1] == '{' && end < content.size() && content[end] == '}'
            && !std::isdigit(static_cast<unsigned char>(token[0])))
            return "{" + token + "}";
        at = end;
    }
    const auto first = content.find_first_not_of(" \t\r\n");
    const auto last = content.find_last_not_of(" \t\r\n");
    if (first != std::string::npos && isTranslationKey(content.substr(first, last - first + 1)))
        return content.substr(first, last - first + 1);
    return {};
}

bool tappable(const rt::DisplayObject& object)
{
    if (dynamic_cast<const rt::SimpleButton*>(&object))
        return true;
    if (auto* sprite = dynamic_cast<const rt::Sprite*>(&object); sprite && sprite->buttonMode())
        return true;
    return object.hasEventListener(rt::MouseEvent::CLICK) || object.hasEventListener(rt::MouseEvent::MOUSE_DOWN)
        || object.hasEventListener(rt::MouseEvent::MOUSE_UP);
}

class Checker {
public:
    Checker(
        const rt::Stage& stage, const rt::BitmapData& frame, std::string_view screen, const LayoutCheckOptions& options)
        : _stage(stage)
        , _frame(frame)
        , _screen(screen)
        , _options(options)
        , _stageRect(0, 0, stage.stageWidth(), stage.stageHeight())
    {
    }

    std::vector<LayoutIssue> run()
    {
        findLastCover(_stage, 1.0);
        // Masks and scroll rectangles clip; the stage's edges do not, so that what they cut is seen.
        const double far = 1e7;
        visit(_stage, "root", rt::Rectangle(-far, -far, 2 * far, 2 * far), 1.0, true, {});
        reportBlanks();
        if (on(LayoutRule::TextOverText))
            checkTextOverText();
        if (on(LayoutRule::TextCovered))
            checkTextCovered();
        if (on(LayoutRule::UnlabelledField))
            checkFields();
        return std::move(_issues);
    }

private:
    // The texts a player can see, in drawing order, for the texts-over-texts rule.
    struct ShownText {
        std::string path;
        std::string content;
        rt::Rectangle ink;
        unsigned int colour;
        int index; // in drawing order
        const rt::DisplayObject* object;
        // Each shown line's letters on the stage: a wrapped text's short line leaves the rest of
        // its box empty.
        std::vector<rt::Rectangle> lines {};
    };
    struct Cover {
        int index;
        rt::Rectangle area; // on the stage
        const rt::DisplayObject* object;
        std::string path;
    };
    struct Field {
        std::string path;
        rt::Rectangle area;
    };
    // What the visit carries down from an object's ancestors besides its clip and alpha.
    struct Above {
        bool offStageReported {false}; // an ancestor already stands off the stage
        bool takesTaps {false}; // an ancestor takes taps, so all of it answers a tap
        const rt::DisplayObject* window {nullptr}; // whose mask or scroll rectangle cut the clip last
    };

    bool on(std::string_view rule) const
    {
        return _options.rules.empty()
            || std::find(_options.rules.begin(), _options.rules.end(), rule) != _options.rules.end();
    }

    void report(const std::string& path, std::string_view rule, std::string detail)
    {
        _issues.push_back({_screen, path, std::string(rule), std::move(detail)});
    }

    static const rt::Graphics* ownDrawing(const rt::DisplayObject& object)
    {
        if (auto* shape = dynamic_cast<const rt::Shape*>(&object))
            return &shape->graphics();
        if (auto* sprite = dynamic_cast<const rt::Sprite*>(&object))
            return &sprite->graphics();
        return nullptr;
    }

    // The object's alpha as drawn under `alpha`, its parent's; nothing when it is not drawn.
    std::optional<double> drawnAlpha(const rt::DisplayObject& object, double alpha) const
    {
        if (!object.visible() || object.isMask())
            return std::nullopt;
        if (&object != &_stage)
            alpha *= object.alpha();
        if (alpha < 0.05)
            return std::nullopt;
        return alpha;
    }

    // Numbers every drawn object in drawing order, and finds the last drawing that spans the
    // whole stage: a popup's veil or a page laid over the screen. What was drawn before it is seen
    // through it, dimmed or not at all, so its colours are not the texts' own.
    void findLastCover(const rt::DisplayObject& object, double parentAlpha)
    {
        auto alpha = drawnAlpha(object, parentAlpha);
        if (!alpha)
            return;
        const int index = int(_order.size());
        _order.emplace(&object, index);
        if (&object != &_stage) {
            if (const rt::Graphics* drawing = ownDrawing(object)) {
                if (auto own = drawing->bounds(false)) {
                    rt::Rectangle spans = object.concatenatedMatrix().transformRect(*own);
                    if (spans.x <= 1 && spans.y <= 1 && spans.right() >= _stageRect.width - 1
                        && spans.bottom() >= _stageRect.height - 1)
                        _lastCover = index;
                }
            }
        }
        if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
            for (int i = 0; i < container->numChildren(); ++i) {
                if (auto child = container->getChildAt(i))
                    findLastCover(*child, *alpha);
            }
        }
    }

    bool underCover(const rt::DisplayObject& object) const
    {
        auto at = _order.find(&object);
        return at != _order.end() && at->second < _lastCover;
    }

    // `clip`: the part of the stage that the object's masks and scroll rectangles let show;
    // `alpha`: its concatenated alpha; `mouse`: whether its ancestors let pointer input reach it.
    void visit(const rt::DisplayObject& object, const std::string& path, rt::Rectangle clip, double parentAlpha,
        bool mouse, Above above)
    {
        auto drawn = drawnAlpha(object, parentAlpha);
        if (!drawn)
            return;
        const double alpha = *drawn;
        if (auto mask = object.mask()) {
            clip = clip.intersection(mask->getBounds(&_stage));
            above.window = &object;
        }
        rt::Rectangle bounds = object.getBounds(&_stage);
        rt::Rectangle shown = bounds.intersection(clip);
        const bool onStage = !shown.intersection(_stageRect).isEmpty();

        if (&object != &_stage && onStage) {
            if (const rt::Graphics* drawing = ownDrawing(object); drawing && alpha >= 0.95) {
                for (const rt::Rectangle& area : opaqueAreas(*drawing))
                    _covers.push_back({drawnIndex(object),
                        object.concatenatedMatrix().transformRect(area).intersection(clip), &object, path});
            }
            const bool takes = mouse && tappable(object);
            if (!above.offStageReported && !takes && !underCover(object) && on(LayoutRule::ContentOffStage))
                above.offStageReported = checkOffStage(object, path, bounds, clip);
            if (auto* field = dynamic_cast<const rt::TextField*>(&object)) {
                checkText(*field, path, bounds, shown, clip, above.window, alpha, underCover(*field));
                return;
            }
            if (takes) {
                // What a cut tappable holds is cut with it, and told once.
                if (on(LayoutRule::TappableOffStage) && checkTappable(path, shown))
                    above.offStageReported = true;
                if (on(LayoutRule::BlankTappable) && !underCover(object))
                    checkBlank(object, path, shown, alpha);
            } else if (!above.takesTaps && on(LayoutRule::RowTapFraction) && !underCover(object)) {
                checkRow(object, path, clip, mouse);
            }
            above.takesTaps = above.takesTaps || takes;
        }

        auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object);
        if (!container)
            return;
        if (auto scroll = object.scrollRect()) {
            // The concatenated matrix already shifts by the scroll offset, so the window is the
            // scroll rectangle itself in local units: a scrolled list shows what lies inside it.
            clip = clip.intersection(object.concatenatedMatrix().transformRect(*scroll));
            above.window = &object;
        }
        if (&object != &_stage && picturePart(object.name()) && container->numChildren() == 0 && onStage
            && _options.picturesSettled && on(LayoutRule::PlaceholderPicture))
            report(path, LayoutRule::PlaceholderPicture,
                "the holder " + rectText(bounds)
                    + " shows the art's placeholder: no picture was loaded or drawn into it");
        if (&object != &_stage && onStage && !underCover(object)) {
            if (on(LayoutRule::UntitledBar) && titleBar(object))
                checkBar(object, path, shown, alpha);
            if (on(LayoutRule::EmptyGroup))
                checkGroups(*container, path, clip);
        }
        bool childrenTakeMouse = mouse;
        if (auto* interactive = dynamic_cast<const rt::DisplayObjectContainer*>(&object))
            childrenTakeMouse = mouse && interactive->mouseChildren();
        for (int i = 0; i < container->numChildren(); ++i) {
            auto child = container->getChildAt(i);
            if (!child || isShadow(*container, i))
                continue;
            bool takes = childrenTakeMouse;
            if (auto* interactive = dynamic_cast<const rt::InteractiveObject*>(child.get()))
                takes = takes && interactive->mouseEnabled();
            visit(*child, path + "." + label(*child, i), clip, alpha, takes, above);
        }
    }

    // The colour of the shadow or outline drawn under `field` (a sibling showing the same text
    // below it), if it has one: its edge sets the text apart from any background.
    static std::optional<unsigned int> shadowInk(const rt::TextField& field)
    {
        auto parent = field.parent();
        if (!parent)
            return std::nullopt;
        for (int i = 0; i < parent->numChildren(); ++i) {
            auto* under = dynamic_cast<const rt::TextField*>(parent->getChildAt(i).get());
            if (under == &field)
                break;
            if (under && under->visible() && isShadow(*parent, i))
                return transformed(under->textColor(), under->concatenatedColorTransform());
        }
        return std::nullopt;
    }

    // A text drawn under a sibling that shows the same text over most of it is that text's shadow
    // or outline: it is read through the text above, which is checked.
    static bool isShadow(const rt::DisplayObjectContainer& parent, int index)
    {
        auto* field = dynamic_cast<const rt::TextField*>(parent.getChildAt(index).get());
        if (!field || field->text().empty())
            return false;
        rt::Rectangle own = field->getBounds(&parent);
        for (int j = index + 1; j < parent.numChildren(); ++j) {
            auto* over = dynamic_cast<const rt::TextField*>(parent.getChildAt(j).get());
            if (!over || !over->visible() || over->alpha() < 0.05 || over->text() != field->text())
                continue;
            rt::Rectangle shared = own.intersection(over->getBounds(&parent));
            if (shared.width * shared.height >= own.width * own.height * 0.5)
                return true;
        }
        return false;
    }

    // Whether the tappable is cut by an edge of the stage (and so reported).
    bool checkTappable(const std::string& path, const rt::Rectangle& shown)
    {
        // A backdrop wider or taller than the stage catches taps everywhere: it is not cut.
        constexpr double Slack = 2;
        bool cutLeft = shown.x < -Slack && shown.right() > Slack;
        bool cutRight = shown.right() > _stageRect.width + Slack && shown.x < _stageRect.width - Slack;
        bool cutTop = shown.y < -Slack && shown.bottom() > Slack;
        bool spansWidth = shown.x <= 0 && shown.right() >= _stageRect.width;
        bool spansHeight = shown.y <= 0 && shown.bottom() >= _stageRect.height;
        std::string edges;
        if (cutLeft && !spansWidth)
            edges += edges.empty() ? "left" : ", left";
        if (cutRight && !spansWidth)
            edges += edges.empty() ? "right" : ", right";
        if (cutTop && !spansHeight)
            edges += edges.empty() ? "top" : ", top";
        if (edges.empty())
            return false;
        report(path, LayoutRule::TappableOffStage,
            "takes taps at " + rectText(shown) + ", cut by the stage's " + edges + " edge (stage "
                + text(_stageRect.width) + " x " + text(_stageRect.height) + ")");
        return true;
    }

    void checkText(const rt::TextField& field, const std::string& path, const rt::Rectangle& bounds,
        const rt::Rectangle& shown, const rt::Rectangle& clip, const rt::DisplayObject* window, double alpha,
        bool covered)
    {
        std::string content = field.text();
        if (content.find_first_not_of(" \t\r\n") == std::string::npos) {
            if (field.type() == "input" && !covered)
                _fields.push_back({path, shown});
            return;
        }
        const double boxWidth = field.scaleX() == 0 ? 0 : field.width() / std::abs(field.scaleX());
        const double boxHeight = field.scaleY() == 0 ? 0 : field.height() / std::abs(field.scaleY());
        const double tw = field.textWidth();
        const double th = field.textHeight();
        // The box keeps a gutter of 2 on each side; half a unit is rounding.
        constexpr double Gutter = 4;
        constexpr double Rounding = 0.5;
        if (field.type() != "input" && on(LayoutRule::TextClipped)) {
            std::string what;
            if (!field.wordWrap() && field.autoSize() == "none" && tw + Gutter > boxWidth + Rounding)
                what = "wider";
            // Lines that wrap past the box are hidden as surely as a line too wide: a player
            // never scrolls a label, so a field with more lines than it shows is cut.
            // A lone line may run into the bottom gutter: what it loses there is its descent, and
            // a letter strip's 25-unit fields hold a 20-point capital whole.
            const double descent = field.numLines() <= 1 ? Gutter / 2 : 0;
            if (field.autoSize() == "none"
                && (field.maxScrollV() > 1 || th + Gutter - descent > boxHeight + Rounding + 1))
                what += what.empty() ? "taller" : " and taller";
            if (!what.empty())
                report(path, LayoutRule::TextClipped,
                    "\"" + excerpt(content) + "\" (" + text(tw) + " x " + text(th) + ") is " + what
                        + " than its field (" + text(boxWidth) + " x " + text(boxHeight) + ")");
        }
        if (!covered && on(LayoutRule::UnfilledText)) {
            if (auto what = unfilled(content); !what.empty())
                report(path, LayoutRule::UnfilledText,
                    "\"" + excerpt(content) + "\" shows " + what + " where a value should have been filled in");
        }
        // Each line's letters where the field lays them, before any window cuts them.
        const double far = 1e7;
        const auto lines
            = covered ? std::vector<rt::Rectangle> {} : lineAreas(field, rt::Rectangle(-far, -far, 2 * far, 2 * far));
        if (!covered && on(LayoutRule::TextCut))
            checkCut(field, path, content, lines, clip, window);
        if (!covered) {
            if (on(LayoutRule::LowContrast) && !inInactiveControl(field))
                checkContrast(field, path, bounds, shown, alpha, content);
            _texts.push_back({path, content, inkArea(field, bounds).intersection(shown),
                transformed(field.textColor(), field.concatenatedColorTransform()), drawnIndex(field), &field,
                shownLines(lines, shown)});
        }
    }

    // Two texts drawn in one place read as neither: a counter's old and new number, a label over a
    // name. A shadow or an outline repeats its text's words and is let be, and so is a text that
    // something opaque covers where the two meet (its colour does not show there).
    void checkTextOverText()
    {
        auto words = [](const std::string& s) {
            auto first = s.find_first_not_of(" \t\r\n");
            auto last = s.find_last_not_of(" \t\r\n");
            return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
        };
        auto area = [](const rt::Rectangle& r) { return r.width * r.height; };
        for (std::size_t i = 0; i < _texts.size(); ++i) {
            for (std::size_t j = i + 1; j < _texts.size(); ++j) {
                const ShownText& under = _texts[i];
                const ShownText& over = _texts[j];
                if (words(under.content) == words(over.content))
                    continue;
                rt::Rectangle shared = under.ink.intersection(over.ink);
                // A line's box is wider than its letters at its ends; a fifth of the smaller text is
                // letters over letters.
                if (shared.width < 4 || shared.height < 4
                    || area(shared) < 0.2 * std::min(area(under.ink), area(over.ink)))
                    continue;
                if (!inkShows(shared, under.colour) || !inkShows(shared, over.colour) || hidden(under, shared))
                    continue;
                report(over.path, LayoutRule::TextOverText,
                    "\"" + excerpt(over.content) + "\" is drawn over \"" + excerpt(under.content) + "\" (" + under.path
                        + ") across " + rectText(shared));
            }
        }
    }

    // Whether something opaque drawn after the text covers all of `area`: a page over the one
    // it replaces. Two texts of one colour cannot be told apart in the frame, so this is judged
    // from the drawings.
    bool hidden(const ShownText& text, const rt::Rectangle& area) const
    {
        constexpr double Slack = 1;
        return std::any_of(_covers.begin(), _covers.end(), [&](const Cover& c) {
            return c.index > text.index && c.area.x <= area.x + Slack && c.area.y <= area.y + Slack
                && c.area.right() >= area.right() - Slack && c.area.bottom() >= area.bottom() - Slack;
        });
    }

    // The objects under `object` that a player sees, with their drawn alpha, the object itself
    // first; a button's drawn state counts as its child.
    void forEachShown(const rt::DisplayObject& object, double alpha,
        const std::function<bool(const rt::DisplayObject&, double)>& f) const
    {
        auto drawn = drawnAlpha(object, alpha);
        if (!drawn || !f(object, *drawn))
            return;
        if (auto* button = dynamic_cast<const rt::SimpleButton*>(&object)) {
            if (auto state = button->currentState())
                forEachShown(*state, *drawn, f);
        }
        if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
            for (int i = 0; i < container->numChildren(); ++i) {
                if (auto child = container->getChildAt(i))
                    forEachShown(*child, *drawn, f);
            }
        }
    }

    static bool blankText(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

    // One filled part of a drawing, in the drawing's own coordinates: a rectangle (rounded by
    // its corner radii), an ellipse, or the closed outline of a path.
    struct FilledPart {
        enum class Kind { Box, Ellipse, Outline } kind {Kind::Box};
        rt::Rectangle area; // of a box or an ellipse
        double corners[4] {}; // top left, top right, bottom left, bottom right
        std::vector<rt::Point> outline;

        bool contains(double x, double y) const
        {
            if (kind != Kind::Outline && (x < area.x || x > area.right() || y < area.y || y > area.bottom()))
                return false;
            if (kind == Kind::Ellipse) {
                const double rx = area.width / 2, ry = area.height / 2;
                if (rx <= 0 || ry <= 0)
                    return false;
                const double dx = (x - area.x - rx) / rx, dy = (y - area.y - ry) / ry;
                return dx * dx + dy * dy <= 1;
            }
            if (kind == Kind::Outline) {
                bool inside = false;
                for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
                    const rt::Point &a = outline[i], &b = outline[j];
                    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
                        inside = !inside;
                }
                return inside;
            }
            const bool left = x < area.x + area.width / 2, top = y < area.y + area.height / 2;
            const double r = corners[(top ? 0 : 2) + (left ? 0 : 1)];
            const double cx = left ? area.x + r : area.right() - r, cy = top ? area.y + r : area.bottom() - r;
            if ((left ? x >= cx : x <= cx) || (top ? y >= cy : y <= cy))
                return true;
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        }
    };

    // A drawing a player sees as one plain body filled with one colour, which tells nothing of
    // what a tap does: a rectangle, a pill, a disc, or any outline that fills most of the box it
    // stands in (a speech bubble with its tail is a body still). A mark is what such a body does
    // not show: a line drawn on it, a second colour, a gradient or a picture, or an outline whose
    // shape is itself the sign (a star, a cross or a heart leaves much of its box open). Parts
    // filled clear are hit areas and show nothing; nothing when the drawing shows nothing.
    enum class Look { Nothing, PlainShape, Mark };
    static Look look(const rt::Graphics& drawing, double alpha)
    {
        std::vector<FilledPart> parts;
        std::optional<std::uint32_t> colour;
        bool mark = false, outlined = false;
        std::uint32_t fillColour = 0;
        double fill = 0; // the alpha the fill shows with, 0 with no fill
        bool line = false;
        rt::Point pen {0, 0};
        std::optional<std::size_t> path; // the outline being drawn in a shown fill
        auto shown = [&] { return fill * alpha >= 0.05; };
        // A shape drawn: a part of the body when its fill shows, an outline when only its line does.
        auto add = [&](FilledPart part) {
            if (!shown()) {
                outlined = outlined || line;
                return;
            }
            if (colour && *colour != fillColour)
                mark = true;
            colour = fillColour;
            parts.push_back(std::move(part));
        };
        // A path's next point: the outline of a part in a shown fill, or else a line drawn.
        auto extend = [&](rt::Point to) {
            if (!shown()) {
                mark = mark || line;
                path.reset();
            } else {
                if (!path) {
                    FilledPart part;
                    part.kind = FilledPart::Kind::Outline;
                    part.outline.push_back(pen);
                    add(std::move(part));
                    path = parts.size() - 1;
                }
                parts[*path].outline.push_back(to);
            }
            pen = to;
        };
        for (const auto& command : drawing.commands()) {
            if (auto* f = std::get_if<rt::Graphics::BeginFill>(&command)) {
                fill = f->alpha;
                fillColour = f->color;
                path.reset();
            } else if (std::holds_alternative<rt::Graphics::BeginGradientFill>(command)
                || std::holds_alternative<rt::Graphics::BeginBitmapFill>(command)) {
                mark = true;
            } else if (std::holds_alternative<rt::Graphics::EndFill>(command)) {
                fill = 0;
                path.reset();
            } else if (auto* l = std::get_if<rt::Graphics::LineStyle>(&command)) {
                line = !std::isnan(l->thickness) && l->alpha * alpha >= 0.05;
            } else if (auto* m = std::get_if<rt::Graphics::MoveTo>(&command)) {
                pen = {m->x, m->y};
                path.reset();
            } else if (auto* t = std::get_if<rt::Graphics::LineTo>(&command)) {
                extend({t->x, t->y});
            } else if (auto* c = std::get_if<rt::Graphics::CurveTo>(&command)) {
                const rt::Point from = pen;
                for (int i = 1; i <= 4; ++i) {
                    const double k = i / 4.0, u = 1 - k;
                    extend({u * u * from.x + 2 * u * k * c->controlX + k * k * c->anchorX,
                        u * u * from.y + 2 * u * k * c->controlY + k * k * c->anchorY});
                }
            } else {
                FilledPart part;
                if (auto* r = std::get_if<rt::Graphics::DrawRect>(&command)) {
                    part.area = {r->x, r->y, r->width, r->height};
                } else if (auto* rr = std::get_if<rt::Graphics::DrawRoundRect>(&command)) {
                    part.area = {rr->x, rr->y, rr->width, rr->height};
                    const double h = std::isnan(rr->ellipseHeight) ? rr->ellipseWidth : rr->ellipseHeight;
                    std::fill(std::begin(part.corners), std::end(part.corners),
                        std::clamp(std::min(rr->ellipseWidth, h) / 2, 0.0, std::min(rr->width, rr->height) / 2));
                } else if (auto* rc = std::get_if<rt::Graphics::DrawRoundRectComplex>(&command)) {
                    part.area = {rc->x, rc->y, rc->width, rc->height};
                    const double cap = std::min(rc->width, rc->height) / 2;
                    const double radii[]
                        = {rc->topLeftRadius, rc->topRightRadius, rc->bottomLeftRadius, rc->bottomRightRadius};
                    for (int i = 0; i < 4; ++i)
                        part.corners[i] = std::clamp(radii[i], 0.0, cap);
                } else if (auto* ci = std::get_if<rt::Graphics::DrawCircle>(&command)) {
                    part.kind = FilledPart::Kind::Ellipse;
                    part.area = {ci->x - ci->radius, ci->y - ci->radius, 2 * ci->radius, 2 * ci->radius};
                } else if (auto* e = std::get_if<rt::Graphics::DrawEllipse>(&command)) {
                    part.kind = FilledPart::Kind::Ellipse;
                    part.area = {e->x, e->y, e->width, e->height};
                }
                path.reset();
                add(std::move(part));
            }
        }
        if (mark || (outlined && !parts.empty()))
            return Look::Mark;
        if (parts.empty())
            return Look::Nothing;
        if (parts.size() == 1 && parts.front().kind != FilledPart::Kind::Outline)
            return Look::PlainShape;
        return fillsItsBox(parts) ? Look::PlainShape : Look::Mark;
    }

    // Whether the parts, one colour, cover most of the box they stand in together, sampled on a
    // grid: a body whose outline tells nothing. A disc covers 79% of its box, a speech bubble with
    // its tail about 77%; a heart 63% and a star, a cross or an arrow well under half.
    static bool fillsItsBox(const std::vector<FilledPart>& parts)
    {
        rt::Rectangle box;
        bool first = true;
        for (const FilledPart& part : parts) {
            rt::Rectangle area = part.area;
            if (part.kind == FilledPart::Kind::Outline && !part.outline.empty()) {
                double left = part.outline[0].x, top = part.outline[0].y, right = left, bottom = top;
                for (const rt::Point& p : part.outline) {
                    left = std::min(left, p.x), right = std::max(right, p.x);
                    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
                }
                area = {left, top, right - left, bottom - top};
            }
            box = first ? area : box.unionWith(area);
            first = false;
        }
        if (box.width <= 0 || box.height <= 0)
            return false;
        constexpr int Grid = 32;
        constexpr double Covered = 0.72;
        int inside = 0;
        for (int i = 0; i < Grid; ++i) {
            for (int j = 0; j < Grid; ++j) {
                const double x = box.x + (i + 0.5) * box.width / Grid, y = box.y + (j + 0.5) * box.height / Grid;
                inside += std::any_of(parts.begin(), parts.end(), [&](const FilledPart& p) { return p.contains(x, y); })
                    ? 1
                    : 0;
            }
        }
        return inside >= Covered * Grid * Grid;
    }

    // A button drawn as a bare shape, with no caption, picture or mark: the player cannot tell
    // what it does. Only what is the size of a button is judged: a backdrop or a panel that
    // swallows taps (a popup's veil closing it) is no button, and a hit area nobody sees is let be.
    void checkBlank(const rt::DisplayObject& object, const std::string& path, const rt::Rectangle& shown, double alpha)
    {
        // A bar as wide as a button across the page is a button still: only what is large both ways
        // is a backdrop.
        if (shown.width >= _stageRect.width * 0.9 || shown.height >= _stageRect.height / 4
            || shown.width * shown.height >= _stageRect.width * _stageRect.height / 8)
            return;
        int plain = 0;
        bool telling = false;
        forEachShown(object, alpha / std::max(object.alpha(), 1e-9), [&](const rt::DisplayObject& o, double a) {
            if (telling)
                return false;
            if (auto* field = dynamic_cast<const rt::TextField*>(&o)) {
                telling = !blankText(field->text()) || field->type() == "input";
                return false;
            }
            if (dynamic_cast<const rt::Bitmap*>(&o) || dynamic_cast<const rt::Loader*>(&o)) {
                telling = true;
                return false;
            }
            if (const rt::Graphics* drawing = ownDrawing(o)) {
                Look l = look(*drawing, a);
                telling = l == Look::Mark;
                plain += l == Look::PlainShape ? 1 : 0;
            }
            return true;
        });
        if (!telling && plain == 1)
            _blanks.push_back({drawnIndex(object), shown, &object, path});
    }

    // A blank button is told only once the texts drawn after it are known: a caption laid over a
    // button from beside it in the art is its caption still.
    // The same for a bar's title. A text under a see-through hit area reads through it, and counts
    // as long as its letters show in the frame.
    bool textOver(const Cover& c) const
    {
        return std::any_of(_texts.begin(), _texts.end(), [&](const ShownText& t) {
            const double x = t.ink.x + t.ink.width / 2, y = t.ink.y + t.ink.height / 2;
            return !t.ink.isEmpty() && c.area.contains(x, y) && (t.index > c.index || inkShows(t.ink, t.colour));
        });
    }
    void reportBlanks()
    {
        for (const Cover& b : _blanks) {
            if (!textOver(b))
                report(b.path, LayoutRule::BlankTappable,
                    "takes taps at " + rectText(b.area) + " and shows only a plain shape: no caption, picture or mark");
        }
        for (const Cover& b : _bars) {
            if (!textOver(b))
                report(b.path, LayoutRule::UntitledBar, "the bar " + rectText(b.area) + " shows no title");
        }
    }

    // A text whose letters run past the side of the mask or scroll window that shows it (a list's
    // window cuts its rows at its top and bottom as they scroll by, so only its sides count), or
    // out of the panel it stands on, when most of it is on the panel.
    static std::vector<rt::Rectangle> shownLines(const std::vector<rt::Rectangle>& lines, const rt::Rectangle& shown)
    {
        std::vector<rt::Rectangle> out;
        for (const rt::Rectangle& line : lines) {
            rt::Rectangle part = line.intersection(shown);
            if (!part.isEmpty())
                out.push_back(part);
        }
        return out;
    }

    void checkCut(const rt::TextField& field, const std::string& path, const std::string& content,
        const std::vector<rt::Rectangle>& lines, const rt::Rectangle& clip, const rt::DisplayObject* window)
    {
        constexpr double Slack = 4;
        const double far = 1e7;
        if (lines.empty())
            return;
        rt::Rectangle letters = lines.front();
        for (const rt::Rectangle& line : lines)
            letters = letters.unionWith(line);
        if (letters.width < 4 || letters.height < 4)
            return;
        auto crosses = [&](const rt::Rectangle& r) { return r.x < clip.x - Slack || r.right() > clip.right() + Slack; };
        // A tile or a strip's content that the window cuts with the text, wider than the text, is
        // scrolled part-way out of the window, as it should be.
        bool scrolledOut = false;
        for (auto up = field.parent(); up && up.get() != window && up.get() != &_stage && !scrolledOut;
             up = up->parent()) {
            const rt::Rectangle r = up->getBounds(&_stage);
            scrolledOut = crosses(r) && r.width > letters.width + 2 * Slack;
        }
        if (clip.width < far && !letters.intersection(clip).isEmpty() && crosses(letters) && !scrolledOut) {
            report(path, LayoutRule::TextCut,
                "\"" + excerpt(content) + "\" at " + rectText(letters) + " is cut by the side of its window "
                    + rectText(clip));
            return;
        }
        for (auto up = field.parent(); up && up.get() != &_stage; up = up->parent()) {
            const rt::Graphics* drawing = ownDrawing(*up);
            if (!drawing || opaqueAreas(*drawing).empty())
                continue;
            auto own = drawing->bounds(false);
            if (!own)
                continue;
            const rt::Rectangle panel = up->concatenatedMatrix().transformRect(*own);
            const rt::Rectangle on = letters.intersection(panel);
            if (on.width * on.height * 2 < letters.width * letters.height)
                return;
            if (letters.x < panel.x - Slack || letters.right() > panel.right() + Slack || letters.y < panel.y - Slack
                || letters.bottom() > panel.bottom() + Slack)
                report(path, LayoutRule::TextCut,
                    "\"" + excerpt(content) + "\" at " + rectText(letters) + " runs out of the panel " + rectText(panel)
                        + " it stands on");
            return;
        }
    }

    // A header or tab bar as wide as a page's bar that shows neither a title nor a picture: the
    // player cannot tell where they are.
    void checkBar(const rt::DisplayObject& bar, const std::string& path, const rt::Rectangle& shown, double alpha)
    {
        if (shown.width < _stageRect.width / 2 || shown.height < 20)
            return;
        bool titled = false;
        forEachShown(bar, alpha / std::max(bar.alpha(), 1e-9), [&](const rt::DisplayObject& o, double) {
            if (titled)
                return false;
            if (auto* field = dynamic_cast<const rt::TextField*>(&o))
                titled = !blankText(field->text());
            else if (dynamic_cast<const rt::Bitmap*>(&o) || dynamic_cast<const rt::Loader*>(&o))
                titled = true;
            return !titled;
        });
        if (!titled)
            _bars.push_back({drawnIndex(bar), shown, &bar, path});
    }

    // The headings of a list that stand over nothing: the next thing down the list is another
    // heading, or nothing at all.
    void checkGroups(const rt::DisplayObjectContainer& list, const std::string& path, const rt::Rectangle& clip)
    {
        struct Item {
            double y;
            bool heading;
            int index;
        };
        bool any = false;
        for (int i = 0; i < list.numChildren() && !any; ++i) {
            auto child = list.getChildAt(i);
            any = child && child->visible() && heading(*child);
        }
        if (!any)
            return;
        std::vector<Item> items;
        for (int i = 0; i < list.numChildren(); ++i) {
            auto child = list.getChildAt(i);
            if (!child || !child->visible() || child->alpha() < 0.05)
                continue;
            items.push_back({child->getBounds(&_stage).y, heading(*child), i});
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.y < b.y; });
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].heading || (i + 1 < items.size() && !items[i + 1].heading))
                continue;
            auto child = list.getChildAt(items[i].index);
            const rt::Rectangle at = child->getBounds(&_stage);
            if (at.intersection(clip).intersection(_stageRect).isEmpty())
                continue;
            std::string title;
            forEachShown(*child, 1, [&](const rt::DisplayObject& o, double) {
                if (auto* field = dynamic_cast<const rt::TextField*>(&o); field && title.empty())
                    title = field->text();
                return title.empty();
            });
            report(path + "." + label(*child, items[i].index), LayoutRule::EmptyGroup,
                "the heading \"" + excerpt(title) + "\" at " + rectText(at) + " stands over an empty group");
        }
    }

    // Whether the object is a shown text or a drawn panel that stands partly off the stage's left
    // or right edge; a backdrop spanning the stage's width is meant to.
    bool checkOffStage(const rt::DisplayObject& object, const std::string& path, const rt::Rectangle& bounds,
        const rt::Rectangle& clip)
    {
        rt::Rectangle area;
        if (auto* field = dynamic_cast<const rt::TextField*>(&object)) {
            if (blankText(field->text()))
                return false;
            area = inkArea(*field, bounds).intersection(clip);
        } else if (const rt::Graphics* drawing = ownDrawing(object); drawing && look(*drawing, 1) != Look::Nothing) {
            auto own = drawing->bounds(false);
            if (!own)
                return false;
            area = object.concatenatedMatrix().transformRect(*own).intersection(clip);
        } else {
            return false;
        }
        if (area.isEmpty() || (area.x <= 0 && area.right() >= _stageRect.width))
            return false;
        constexpr double Margin = 4;
        const bool left = area.x < -Margin && area.right() > 0;
        const bool right = area.right() > _stageRect.width + Margin && area.x < _stageRect.width;
        if (!left && !right)
            return false;
        report(path, LayoutRule::ContentOffStage,
            "shows at " + rectText(area) + ", partly off the stage's " + (left ? "left" : "right") + " edge (stage "
                + text(_stageRect.width) + " x " + text(_stageRect.height) + ")");
        return true;
    }

    // A row the player reads as one choice (a wide, low drawn background with its text) that
    // answers taps only on one small part without a caption of its own: a tap on the row's text
    // does nothing. A row holding a captioned button, or several, is a row of buttons, and a
    // picture that takes taps (a player's photo opening the player) says what it does: both are
    // let be.
    void checkRow(const rt::DisplayObject& object, const std::string& path, const rt::Rectangle& clip, bool mouse)
    {
        const rt::Graphics* drawing = ownDrawing(object);
        auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object);
        if (!drawing || !container || look(*drawing, 1) == Look::Nothing || !mouse || !container->mouseChildren())
            return;
        auto own = drawing->bounds(false);
        if (!own)
            return;
        rt::Rectangle row = object.concatenatedMatrix().transformRect(*own).intersection(clip);
        if (row.height < 20 || row.height > 200 || row.width < 3 * row.height || row.width < _stageRect.width / 2)
            return;
        std::vector<const rt::DisplayObject*> taps;
        std::vector<rt::Rectangle> texts;
        for (int i = 0; i < container->numChildren(); ++i) {
            auto child = container->getChildAt(i);
            if (!child)
                continue;
            forEachShown(*child, 1, [&](const rt::DisplayObject& o, double) {
                if (auto* interactive = dynamic_cast<const rt::InteractiveObject*>(&o);
                    interactive && !interactive->mouseEnabled())
                    return false;
                if (tappable(o)) {
                    taps.push_back(&o);
                    return false;
                }
                if (auto* field = dynamic_cast<const rt::TextField*>(&o); field && !blankText(field->text()))
                    texts.push_back(field->getBounds(&_stage).intersection(clip));
                return true;
            });
        }
        if (taps.size() != 1 || texts.empty())
            return;
        const rt::DisplayObject& tap = *taps.front();
        bool captioned = false;
        forEachShown(tap, 1, [&](const rt::DisplayObject& o, double) {
            if (auto* field = dynamic_cast<const rt::TextField*>(&o); field && !blankText(field->text()))
                captioned = true;
            if (dynamic_cast<const rt::Bitmap*>(&o) || dynamic_cast<const rt::Loader*>(&o))
                captioned = true;
            return !captioned;
        });
        rt::Rectangle area = tap.getBounds(&_stage).intersection(row);
        if (captioned || area.width * area.height * 4 > row.width * row.height)
            return;
        for (const rt::Rectangle& t : texts) {
            rt::Rectangle shared = t.intersection(area);
            if (!t.isEmpty() && shared.width * shared.height < t.width * t.height * 0.5) {
                report(path, LayoutRule::RowTapFraction,
                    "the row " + rectText(row) + " takes taps only at " + rectText(area) + " (" + label(tap, 0)
                        + "), not on its text");
                return;
            }
        }
    }

    // A text that an opaque drawing later in drawing order covers in part: the player reads it
    // cut. A text its cover hides whole is not seen at all, and its slot is let be.
    void checkTextCovered()
    {
        for (const ShownText& t : _texts) {
            if (t.ink.width < 4 || t.ink.height < 4 || t.lines.empty() || !inkShows(t.ink, t.colour))
                continue;
            rt::Rectangle letters = t.lines.front();
            for (const rt::Rectangle& line : t.lines)
                letters = letters.unionWith(line);
            for (const Cover& c : _covers) {
                if (c.index <= t.index || ancestorOf(*c.object, *t.object))
                    continue;
                // Judged line by line: what stands in the margin beside a short line covers no
                // letter. A line's box runs below its letters by their descent: what covers only
                // that strip covers no letter either.
                std::optional<rt::Rectangle> shared;
                for (const rt::Rectangle& line : t.lines) {
                    rt::Rectangle part = c.area.intersection(line);
                    if (part.width >= 4 && part.height >= std::max(4.0, line.height * 0.25)) {
                        shared = part;
                        break;
                    }
                }
                if (!shared || hidden(t, letters))
                    continue;
                report(t.path, LayoutRule::TextCovered,
                    "\"" + excerpt(t.content) + "\" is covered across " + rectText(*shared) + " by " + c.path);
                break;
            }
        }
    }

    static bool ancestorOf(const rt::DisplayObject& maybe, const rt::DisplayObject& object)
    {
        for (auto p = object.parent(); p; p = p->parent()) {
            if (p.get() == &maybe)
                return true;
        }
        return false;
    }

    // An empty field tells the player nothing of what to type unless a text labels it, close
    // above it or to its left, or a hint shows inside it.
    void checkFields()
    {
        for (const auto& native : _stage.stageTexts()) {
            if (native && native->visible() && native->text().empty())
                _fields.push_back({"native text field", native->viewPort()});
        }
        // Closeness is the art's: the screens are laid out 640 units wide and scaled to the
        // stage's width, so a label 60 units above its field is as close on a 1080-pixel stage
        // as on a 640-pixel one.
        constexpr double DesignWidth = 640;
        const double unit = _stageRect.width > 0 ? _stageRect.width / DesignWidth : 1;
        const double Near = 64 * unit, Slack = 4 * unit;
        for (const Field& f : _fields) {
            if (f.area.isEmpty() || f.area.intersection(_stageRect).isEmpty())
                continue;
            const bool labelled = std::any_of(_texts.begin(), _texts.end(), [&](const ShownText& t) {
                const rt::Rectangle& r = t.ink;
                const bool across = r.x < f.area.right() && r.right() > f.area.x;
                const bool level = r.y < f.area.bottom() && r.bottom() > f.area.y;
                const bool aboveIt = across && r.bottom() <= f.area.y + Slack && f.area.y - r.bottom() <= Near;
                const bool leftOfIt = level && r.right() <= f.area.x + Slack && f.area.x - r.right() <= Near;
                return aboveIt || leftOfIt || !r.intersection(f.area).isEmpty();
            });
            if (!labelled)
                report(f.path, LayoutRule::UnlabelledField,
                    "the empty field " + rectText(f.area) + " has no label beside or above it and no hint inside it");
        }
    }

    int drawnIndex(const rt::DisplayObject& object) const
    {
        auto at = _order.find(&object);
        return at == _order.end() ? -1 : at->second;
    }

    // The parts of a drawing that hide what lies under them, in its own coordinates: its opaque
    // rectangles, and the middle of its opaque rounded ones.
    static std::vector<rt::Rectangle> opaqueAreas(const rt::Graphics& drawing)
    {
        std::vector<rt::Rectangle> areas;
        bool opaque = false;
        for (const auto& command : drawing.commands()) {
            if (auto* fill = std::get_if<rt::Graphics::BeginFill>(&command)) {
                opaque = fill->alpha >= 0.95;
            } else if (auto* gradient = std::get_if<rt::Graphics::BeginGradientFill>(&command)) {
                opaque = !gradient->alphas.empty()
                    && std::all_of(
                        gradient->alphas.begin(), gradient->alphas.end(), [](double a) { return a >= 0.95; });
            } else if (std::holds_alternative<rt::Graphics::BeginBitmapFill>(command)
                || std::holds_alternative<rt::Graphics::EndFill>(command)) {
                opaque = false;
            } else if (auto* r = std::get_if<rt::Graphics::DrawRect>(&command); r && opaque) {
                areas.emplace_back(r->x, r->y, r->width, r->height);
            } else if (auto* rr = std::get_if<rt::Graphics::DrawRoundRect>(&command); rr && opaque) {
                const double inset = std::min({rr->ellipseWidth, rr->ellipseHeight, rr->width, rr->height}) * 0.15;
                areas.emplace_back(rr->x + inset, rr->y + inset, rr->width - 2 * inset, rr->height - 2 * inset);
            }
        }
        return areas;
    }

    bool inkShows(const rt::Rectangle& area, unsigned int ink) const
    {
        const double scale = _frame.width() / std::max(1.0, _stageRect.width);
        int x0 = std::max(0, int(std::floor(area.x * scale)));
        int y0 = std::max(0, int(std::floor(area.y * scale)));
        int x1 = std::min(_frame.width(), int(std::ceil(area.right() * scale)));
        int y1 = std::min(_frame.height(), int(std::ceil(area.bottom() * scale)));
        int total = 0, inked = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                ++total;
                inked += near(_frame.getPixel(x, y), ink, 40) ? 1 : 0;
            }
        }
        return total > 0 && inked * 100 >= total;
    }

    static std::string excerpt(const std::string& s)
    {
        std::string one = s.substr(0, std::min<std::size_t>(s.size(), 40));
        std::replace(one.begin(), one.end(), '\n', ' ');
        std::replace(one.begin(), one.end(), '\r', ' ');
        return s.size() > 40 ? one + "..." : one;
    }

    // The text's own area in stage coordinates: its lines inside the box, as the alignment puts them.
    rt::Rectangle inkArea(const rt::TextField& field, const rt::Rectangle& bounds) const
    {
        const double sx
            = field.scaleX() == 0 ? 0 : bounds.width / std::max(1e-9, field.width() / std::abs(field.scaleX()));
        const double sy
            = field.scaleY() == 0 ? 0 : bounds.height / std::max(1e-9, field.height() / std::abs(field.scaleY()));
        const double boxWidth = bounds.width / std::max(sx, 1e-9);
        const double tw = std::min(field.textWidth(), std::max(0.0, boxWidth - 4));
        const double th = std::min(field.textHeight(), std::max(0.0, bounds.height / std::max(sy, 1e-9) - 4));
        std::string align = field.defaultTextFormat().align.value_or("left");
        if (field.length() > 0)
            align = field.getTextFormat(0, 1).align.value_or(align);
        double left = 2;
        if (align == "center")
            left = (boxWidth - tw) / 2;
        else if (align == "right")
            left = boxWidth - 2 - tw;
        return rt::Rectangle(bounds.x + left * sx, bounds.y + 2 * sy, tw * sx, th * sy);
    }

    // The letters of each line the field shows, on the stage: from the line's own start and width,
    // which its alignment sets, and its height, stacked as the field stacks them from the first
    // line scrolled into view; cut by the box, as the drawing is.
    std::vector<rt::Rectangle> lineAreas(const rt::TextField& field, const rt::Rectangle& shown) const
    {
        std::vector<rt::Rectangle> areas;
        const int count = field.numLines();
        if (count == 0)
            return areas;
        const rt::Rectangle box = field.getRect(&field);
        const rt::Matrix toStage = field.concatenatedMatrix();
        const int first = std::clamp(field.scrollV() - 1, 0, count - 1);
        const int last = std::min(count - 1, field.bottomScrollV() - 1);
        constexpr double Gutter = 2;
        double top = box.y + Gutter;
        for (int i = first; i <= last; ++i) {
            const rt::TextLineMetrics line = field.getLineMetrics(i);
            rt::Rectangle letters(box.x + line.x, top, line.width, line.ascent + line.descent);
            top += line.height;
            letters = letters.intersection(box);
            if (letters.isEmpty())
                continue;
            letters = toStage.transformRect(letters).intersection(shown);
            if (!letters.isEmpty())
                areas.push_back(letters);
        }
        return areas;
    }

    void checkContrast(const rt::TextField& field, const std::string& path, const rt::Rectangle& bounds,
        const rt::Rectangle& shown, double alpha, const std::string& content)
    {
        rt::Rectangle area = inkArea(field, bounds).intersection(shown);
        const double scale = _frame.width() / std::max(1.0, _stageRect.width);
        int x0 = std::max(0, int(std::floor(area.x * scale)));
        int y0 = std::max(0, int(std::floor(area.y * scale)));
        int x1 = std::min(_frame.width(), int(std::ceil(area.right() * scale)));
        int y1 = std::min(_frame.height(), int(std::ceil(area.bottom() * scale)));
        if (x1 - x0 < 2 || y1 - y0 < 2)
            return;
        // Counted in steps of 8 per channel, so that anti-aliased edges do not split a colour.
        std::map<unsigned int, int> counts;
        std::map<unsigned int, unsigned int> exact;
        int total = 0;
        const unsigned int ink = transformed(field.textColor(), field.concatenatedColorTransform());
        int inked = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                unsigned int p = _frame.getPixel(x, y);
                ++total;
                if (near(p, ink, 40)) {
                    ++inked;
                    continue;
                }
                unsigned int key = p & 0xF8F8F8;
                ++counts[key];
                exact.emplace(key, p);
            }
        }
        if (total == 0)
            return;
        unsigned int behind = 0;
        if (counts.empty() || (total - inked) * 20 < total) {
            // All the area is the text's colour: the text is drawn on itself.
            behind = _frame.getPixel(std::min(x0, _frame.width() - 1), std::min(y0, _frame.height() - 1));
            if (!near(behind, ink, 40))
                return; // a glyph-filled box cannot be judged
        } else {
            auto best
                = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
            behind = exact[best->first];
        }
        const unsigned int drawn = alpha < 1 ? mix(ink, behind, alpha) : ink;
        if (!near(drawn, behind, 40)) {
            // A text whose colour is nowhere in its area is not drawn there: something opaque lies
            // over it (a button over its caption's slot), and the player does not see it.
            int shows = 0;
            for (int y = y0; y < y1 && shows * 100 < total; ++y) {
                for (int x = x0; x < x1; ++x)
                    shows += near(_frame.getPixel(x, y), drawn, 40) ? 1 : 0;
            }
            if (shows * 100 < total)
                return;
        }
        double ratio = contrastRatio(drawn, behind);
        if (auto edge = shadowInk(field))
            ratio = std::max(ratio, contrastRatio(drawn, alpha < 1 ? mix(*edge, behind, alpha) : *edge));
        // Quoted to one decimal, as contrast ratios are: the house's primary button, white on
        // 0x00A1D6, is 2.97, that is 3.0:1.
        if (std::round(ratio * 10) / 10 < _options.minimumContrast)
            report(path, LayoutRule::LowContrast,
                "\"" + excerpt(content) + "\" in " + hex(drawn) + " on " + hex(behind) + ": " + text(ratio)
                    + ":1, under " + text(_options.minimumContrast) + ":1");
    }

    const rt::Stage& _stage;
    const rt::BitmapData& _frame;
    std::string _screen;
    LayoutCheckOptions _options;
    rt::Rectangle _stageRect;
    std::vector<LayoutIssue> _issues;
    std::vector<ShownText> _texts;
    std::vector<Cover> _covers;
    std::vector<Cover> _blanks; // buttons showing a plain shape, until the texts over them are known
    std::vector<Cover> _bars; // headers and tab bars without a title of their own, likewise
    std::vector<Field> _fields;
    std::map<const rt::DisplayObject*, int> _order;
    int _lastCover {-1};
};

} // namespace

bool takesTaps(const rt::DisplayObject& object)
{
    return tappable(object);
}

bool isTranslationKey(std::string_view text)
{
    // Key to English text; a key that reads as its own text ("SMS") shows what a player should read.
    static const std::map<std::string, std::string, std::less<>> keys = [] {
        std::map<std::string, std::string, std::less<>> found;
        const std::string_view table = embedded::translationsEn();
        for (std::size_t at = table.find("<key>"); at != std::string_view::npos; at = table.find("<key>", at)) {
            at += 5;
            const auto end = table.find("</key>", at);
            if (end == std::string_view::npos)
                break;
            std::string translation;
            const auto open = table.find("<translation>", end);
            const auto next = table.find("<key>", end);
            if (open != std::string_view::npos && (next == std::string_view::npos || open < next)) {
                const auto close = table.find("</translation>", open);
                if (close != std::string_view::npos)
                    translation = std::string(table.substr(open + 13, close - open - 13));
            }
            found.emplace(std::string(table.substr(at, end - at)), std::move(translation));
            at = end;
        }
        return found;
    }();
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        }))
        return false;
    auto found = keys.find(text);
    return found != keys.end() && found->second != text;
}

double contrastRatio(unsigned int rgbA, unsigned int rgbB)
{
    double a = luminance(rgbA & 0xFFFFFF);
    double b = luminance(rgbB & 0xFFFFFF);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<LayoutIssue> checkLayout(
    const rt::Stage& stage, const rt::BitmapData& frame, std::string_view screenName, const LayoutCheckOptions& options)
{
    return Checker(stage, frame, screenName, options).run();
}

} // namespace brimble

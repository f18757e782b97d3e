/*
 * Collects problem texts for symbol manifests and goes on after most failures, so one pass shows
 * as much as possible. validate looks first at the manifest's data: base, required labels and
 * children, "set" names, geometry. It then builds the symbol and visits its frames in order, and
 * last plays a fresh instance to each declared event. Building and playing happen inside try
 * blocks, so a script that throws becomes a problem text. The geometry part builds nothing and can
 * be called alone.
 */
#include "ManifestValidator.h"

#include "FrameScript.h"
#include "SymbolLibrary.h"
#include "SymbolManifest.h"

#include "runtime/display/MovieClip.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <set>

namespace brimble {

namespace {
// Rethrowing is the way to get the type of a stored exception back. The pointer must not be null;
// the callers here pass std::current_exception() from inside a handler.
std::string describe(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const rt::Error& x) {
        return x.name() + ": " + x.message();
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown error";
    }
}
// The names a symbol declares as its own dynamic members: its timeline variables, and the names
// its scripts give them.
void declaredMembers(const rt::Value& actions, std::set<std::string>& names)
{
    if (!actions.isArray())
        return;
    for (auto& a : actions.asArray()->items) {
        if (a.get("op").toString() == "var" && a.get("name").isString())
            names.insert(a.get("name").asString());
        // The keys are tried on every action whatever its "op"; an absent one arrives as a value
        // that is no array and returns at once.
        for (const char* k : {"then", "else", "do"})
            declaredMembers(a.get(k), names);
    }
}

// Names from all frames are put together, so a variable that is first given on frame 5 also counts
// for a "set" on frame 1.
std::set<std::string> declaredMembers(const SymbolManifest& m)
{
    std::set<std::string> names;
    for (auto& v : m.variables)
        names.insert(v.name);
    for (auto& [frame, actions] : m.scripts)
        declaredMembers(actions, names);
    return names;
}

// Whether the symbol's class (a widget base or a registered class) has the member of its own.
bool classHasMember(SymbolLibrary& library, const SymbolManifest& symbol, const std::string& name)
{
    try {
        auto instance = library.create(symbol.qualifiedName());
        return instance && instance->hasMember(name);
    } catch (...) {
        return false; // a symbol that does not build is reported as such
    }
}

// Every "set" action of a script, with the frame it belongs to (bodies of "if" and "listen" included).
void setActions(const rt::Value& actions, std::vector<rt::Value>& out)
{
    if (!actions.isArray())
        return;
    for (auto& a : actions.asArray()->items) {
        if (a.get("op").toString() == "set")
            out.push_back(a);
        for (const char* k : {"then", "else", "do"})
            setActions(a.get(k), out);
    }
}

// A property that a "set" names must exist on its target's kind; a name the kind does not have
// would only become a dynamic member and change nothing that shows (a misspelt "textColour").
void checkSetProperties(
    SymbolLibrary& library, const SymbolManifest& m, const std::function<void(int, const std::string&)>& problem)
{
    for (auto& [frame, actions] : m.scripts) {
        std::vector<rt::Value> sets;
        setActions(actions, sets);
        for (auto& a : sets) {
            std::string path = a.get("target").isString() ? a.get("target").asString() : "";
            std::string property = a.get("property").toString();
            // While the path is walked, "symbol" is the manifest of the object reached so far, or
            // null once a plain child is reached, whose type is then in "kind". For
            // "panel.caption" with a nested symbol "panel", it moves to the panel's manifest and
            // then to null with kind "TextField".
            const SymbolManifest* symbol = &m;
            std::string kind;
            std::string what = "the symbol";
            std::size_t pos = 0;
            bool known = true;
            while (known && pos < path.size()) {
                // find gives npos on the last part of the path; min turns that into the path's
                // length, so the last name ends there.
                std::size_t dot = std::min(path.find('.', pos), path.size());
                std::string name = path.substr(pos, dot - pos);
                pos = dot + 1;
                known = false;
                // A path that goes on below a plain child cannot be followed, so it counts as
                // unknown.
                if (!symbol)
                    break;
                for (auto& c : symbol->children) {
                    if (c.name != name)
                        continue;
                    known = true;
                    what = "child \"" + name + "\"";
                    if (c.className.empty()) {
                        kind = c.kind;
                        symbol = nullptr;
                    } else {
                        symbol = library.manifest(c.className);
                        kind.clear();
                        // A class without a manifest leaves nothing to compare the property with,
                        // so the action is skipped below.
                        known = symbol != nullptr;
                    }
                    break;
                }
            }
            if (!known || (symbol == nullptr && kind.empty()))
                continue; // a missing child: running the frame reports it
            if (symbol)
                kind = symbol->base == "SimpleButton" ? "SimpleButton" : "MovieClip";
            if (FrameScript::hasProperty(kind, property))
                continue;
            // The cheap tests come first; classHasMember builds an instance for each question and
            // is asked last.
            if (symbol && declaredMembers(*symbol).count(property))
                continue;
            if (symbol && classHasMember(library, *symbol, property))
                continue;
            problem(frame, "set of \"" + property + "\", which " + what + " (" + kind + ") does not have");
        }
    }
}

std::string rectText(const rt::Rectangle& r)
{
    std::string text = "[";
    for (double v : {r.x, r.y, r.width, r.height}) {
        // A size above 1 means a number already follows the opening bracket, so the comma comes
        // between values: "[0, 0, 10, 5]".
        if (text.size() > 1)
            text += ", ";
        text += rt::numberToString(v);
    }
    return text + "]";
}

// The area a child covers in its symbol's space: its own rect, or for a child built from another
// symbol that symbol's bounds moved to the child's place (a nested symbol takes its own size; the
// rect only places it). A masked child shows no more than its mask: a strip that scrolls under a
// window is measured by the window.
std::optional<rt::Rectangle> childArea(
    const SymbolLibrary& library, const SymbolManifest& m, const SymbolManifest::Child& c)
{
    if (c.properties.hasOwn("mask")) {
        const std::string maskName = c.properties.get("mask").toString();
        for (auto& sibling : m.children) {
            // A sibling that has a mask itself is not used. This keeps the recursion to one step:
            // two children that mask each other fall through to their own areas instead of calling
            // each other without end.
            if (sibling.name == maskName && sibling.name != c.name && !sibling.properties.hasOwn("mask"))
                return childArea(library, m, sibling);
        }
    }
    // No value means the area is unknown, and checkGeometry then skips the child instead of
    // reporting it.
    if (!c.rect)
        return std::nullopt;
    if (c.className.empty())
        return c.rect;
    const SymbolManifest* nested = library.manifest(c.className);
    if (!nested || !nested->bounds)
        return std::nullopt;
    double scale = c.properties.hasOwn("scale") ? c.properties.get("scale").toNumber() : 1;
    // Written as a negated comparison so that NaN, from a scale that is no number, also becomes 1.
    if (!(scale > 0))
        scale = 1;
    // The nested origin is scaled as well. With the rect at x 10, nested bounds from x -5 with
    // width 40 and scale 2, the area starts at 10 - 10 = 0 and is 80 wide.
    return rt::Rectangle(c.rect->x + nested->bounds->x * scale, c.rect->y + nested->bounds->y * scale,
        nested->bounds->width * scale, nested->bounds->height * scale);
}

// Both names must stand in the same group; being listed in two different groups does not excuse an
// overlap.
bool alternates(const SymbolManifest& m, const std::string& a, const std::string& b)
{
    for (auto& group : m.alternates) {
        bool hasA = std::find(group.begin(), group.end(), a) != group.end();
        bool hasB = std::find(group.begin(), group.end(), b) != group.end();
        if (hasA && hasB)
            return true;
    }
    return false;
}

// Half a design unit of slack: the art is placed on whole and half units.
constexpr double Slack = 0.5;

void checkGeometry(
    const SymbolLibrary& library, const SymbolManifest& m, const std::function<void(const std::string&)>& problem)
{
    if (m.bounds) {
        const rt::Rectangle& b = *m.bounds;
        for (auto& c : m.children) {
            auto area = childArea(library, m, c);
            if (!area || area->isEmpty())
                continue;
            // With bounds from 0 to 100, a right edge at 100.5 passes and one at 100.6 is
            // reported.
            if (area->x < b.x - Slack || area->y < b.y - Slack || area->right() > b.right() + Slack
                || area->bottom() > b.bottom() + Slack)
                problem(
                    "child \"" + c.name + "\" " + rectText(*area) + " lies outside the symbol's bounds " + rectText(b));
        }
    }
    // Holds pointers into m.children, which stay valid because the manifest is not changed here.
    // Texts inside nested symbols are not compared.
    std::vector<const SymbolManifest::Child*> texts;
    for (auto& c : m.children) {
        if (c.kind == "TextField" && c.rect && !c.rect->isEmpty())
            texts.push_back(&c);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const auto& a = *texts[i];
            const auto& b = *texts[j];
            // The frames both fields share: spans 1-5 and 4-9 give 4 to 5, while 1-3 and 4-9 give
            // 4 to 3, which means none.
            int first = std::max(a.firstFrame, b.firstFrame);
            int last = std::min(a.lastFrame, b.lastFrame);
            if (first > last || alternates(m, a.name, b.name))
                continue;
            rt::Rectangle overlap = a.rect->intersection(*b.rect);
            // Both sides must exceed the slack, so fields that touch along an edge or overlap by a
            // hair in one direction pass.
            if (overlap.width <= Slack || overlap.height <= Slack)
                continue;
            problem("text fields \"" + a.name + "\" " + rectText(*a.rect) + " and \"" + b.name + "\" "
                + rectText(*b.rect) + " intersect on frame"
                + (first == last ? " " + std::to_string(first)
                                 : "s " + std::to_string(first) + "-" + std::to_string(last))
                + " (list them in \"alternates\" if only one shows at a time)");
        }
    }
}

} // namespace

// A class without a manifest gives an empty list here; validate is the one that reports it.
std::vector<std::string> ManifestValidator::geometry(const SymbolLibrary& library, std::string_view className)
{
    std::vector<std::string> problems;
    const SymbolManifest* m = library.manifest(className);
    if (!m)
        return problems;
    const std::string where = "symbol " + m->qualifiedName() + (m->source.empty() ? "" : " (" + m->source + ")") + ": ";
    checkGeometry(library, *m, [&](const std::string& what) { problems.push_back(where + what); });
    return problems;
}

std::vector<std::string> ManifestValidator::validate(SymbolLibrary& library, std::string_view className)
{
    std::vector<std::string> problems;
    const SymbolManifest* m = library.manifest(className);
    if (!m)
        return {"symbol " + std::string(className) + ": no manifest"};
    const std::string id = m->qualifiedName();
    // Frame 0 stands for the symbol as a whole and leaves the frame out of the text; frame 3 gives
    // "symbol NAME frame 3: ...".
    auto problem = [&](int frame, const std::string& what) {
        problems.push_back("symbol " + id + (frame > 0 ? " frame " + std::to_string(frame) : "") + ": " + what);
    };

    if (!library.knowsBase(m->base))
        problem(0, "unknown base " + m->base);
    // Runs once for the base and once for the symbol's own class when they have requirements; "by"
    // tells in the text which of them asked.
    auto require = [&](const SymbolLibrary::BaseRequirements& req, const std::string& by) {
        for (auto& label : req.labels) {
            bool found = false;
            for (auto& l : m->labels)
                found |= l.name == label;
            if (!found)
                problem(0, "label \"" + label + "\" required by " + by + " is missing");
        }
        for (auto& child : req.children) {
            bool found = false;
            for (auto& c : m->children)
                found |= c.name == child;
            if (!found)
                problem(0, "child \"" + child + "\" required by " + by + " is missing");
        }
        if (req.check) {
            for (auto& p : req.check(*m, library))
                problem(0, p);
        }
    };
    if (auto req = library.requirements(m->base))
        require(*req, m->base);
    if (auto req = library.symbolRequirements(id))
        require(*req, id);

    checkSetProperties(library, *m, problem);
    // The geometry texts already carry the symbol's name, so they are added directly and not
    // through problem().
    for (auto& p : geometry(library, id))
        problems.push_back(p);

    auto fresh = [&]() -> std::shared_ptr<rt::MovieClip> {
        auto obj = library.create(id);
        return std::dynamic_pointer_cast<rt::MovieClip>(obj);
    };
    std::shared_ptr<rt::MovieClip> clip;
    try {
        auto obj = library.create(id);
        clip = std::dynamic_pointer_cast<rt::MovieClip>(obj);
        if (!clip)
            return problems; // a four-state button: nothing more to visit
    } catch (...) {
        problem(0, "does not build: " + describe(std::current_exception()));
        return problems;
    }

    // Every frame, in order, by goto (frame 1 through the deferred pass).
    for (int f = 1; f <= m->totalFrames; ++f) {
        try {
            if (f == 1)
                clip->runPendingFrameScript();
            else
                clip->gotoAndStop(f);
        } catch (...) {
            problem(f, "script fails: " + describe(std::current_exception()));
            continue;
        }
        if (clip->currentFrame() != f)
            continue; // its script moved on; the children belong to another frame
        for (auto& c : m->children) {
            // One name may stand on several spans of frames, each its own child (a bar's mask
            // drawn anew for each of its lengths): the name is expected wherever one of them is.
            bool expected = std::any_of(m->children.begin(), m->children.end(), [&](const auto& other) {
                return other.name == c.name && f >= other.firstFrame && f <= other.lastFrame;
            });
            bool present = clip->getChildByName(c.name) != nullptr;
            if (expected && !present)
                problem(f, "child \"" + c.name + "\" is missing");
            if (!expected && present && clip->timelineChild(c.name))
                problem(f, "child \"" + c.name + "\" is present outside its frames");
        }
    }

    for (auto& ev : m->events) {
        try {
            // The clip above has already run its scripts and may have sent the event, so each
            // event gets an instance of its own.
            auto c = fresh();
            int heardOn = 0;
            bool bubbled = false;
            // Added before the first script runs, or an event sent on frame 1 would be missed. 0
            // means not heard yet, as frames count from 1; later events of the same type leave the
            // first result alone.
            c->addEventListener(ev.type, [&](rt::Event& e) {
                if (heardOn == 0) {
                    heardOn = c->currentFrame();
                    bubbled = e.bubbles();
                }
            });
            c->runPendingFrameScript();
            // The step count ends the loop when a script keeps jumping back: with 10 frames there
            // are at most 10 steps. It also ends once the event is heard or its frame is reached.
            for (int step = 1; heardOn == 0 && step < m->totalFrames + 1 && c->currentFrame() < ev.frame; ++step) {
                // Needed on each step, because the script of the frame just entered may have
                // stopped the clip.
                c->play();
                c->advanceTimeline();
                c->runPendingFrameScript();
            }
            // One problem at most is reported for an event: silence first, then the wrong frame,
            // and bubbling once the frame is right.
            if (heardOn == 0)
                problem(ev.frame, "event \"" + ev.type + "\" does not fire");
            else if (heardOn != ev.frame)
                problem(ev.frame, "event \"" + ev.type + "\" fires on frame " + std::to_string(heardOn));
            else if (bubbled != ev.bubbles)
                problem(ev.frame, "event \"" + ev.type + "\"" + (bubbled ? " bubbles" : " does not bubble"));
        } catch (...) {
            problem(ev.frame, "playing to event \"" + ev.type + "\" fails: " + describe(std::current_exception()));
        }
    }
    return problems;
}

std::vector<std::string> ManifestValidator::validateAll(SymbolLibrary& library)
{
    std::vector<std::string> all;
    for (auto& name : library.classNames()) {
        auto p = validate(library, name);
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

} // namespace brimble

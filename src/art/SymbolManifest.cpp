/*
 * Turns a parsed JSON value into SymbolManifest records, checking as it reads and throwing
 * rt::ArgumentError when a check fails. fromFile splits a file into its symbols and hands each to
 * fromValue, which leans on the small readers above it for numbers, frames, rectangles, colours
 * and text formats. The order inside fromValue matters: name and package come first because
 * messages are built from them, totalFrames precedes the labels, children and scripts that are
 * measured against it, and children precede the alternates that name them. typedValue holds the
 * conversion rules for timeline variables, and variable looks up a declared one by name.
 */
#include "SymbolManifest.h"

#include "FrameScript.h"
#include "PlaceholderArt.h"

#include "runtime/values/Error.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

[[noreturn]] void fail(const std::string& symbol, const std::string& what)
{
    throw rt::ArgumentError("symbol " + (symbol.empty() ? std::string("(unnamed)") : symbol) + ": " + what);
}

// Takes a number or text that reads as one, so a manifest may write a colour as "0x4C626D" or a
// count as "3". Anything else gives nullopt, and the caller decides whether that is an error.
std::optional<double> number(const rt::Value& v)
{
    if (v.isNumber())
        return v.asNumber();
    if (v.isString()) {
        double n = rt::stringToNumber(v.asString());
        if (!std::isnan(n))
            return n;
    }
    return std::nullopt;
}

// Frames count from 1. Both 3 and "3" pass, the text form being needed for script keys; 0, 2.5 and
// 100001 are refused. NaN is refused too, since it never equals its own floor.
int frameNumber(const rt::Value& v, const std::string& symbol, const std::string& what)
{
    auto n = number(v);
    if (!n || *n < 1 || *n > 100000 || std::floor(*n) != *n)
        fail(symbol, what + " is not a frame number");
    return rt::toInt32(*n);
}

// An absent rectangle is nullopt, which stays distinct from one given with no size, such as [0,
// 50, 0, 0]. Only finiteness is checked, so zero or negative sizes pass.
std::optional<rt::Rectangle> rect(const rt::Value& v, const std::string& symbol, const std::string& what)
{
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isArray() || v.asArray()->length() != 4)
        fail(symbol, what + " must be [x, y, width, height]");
    double r[4];
    for (std::size_t i = 0; i < 4; ++i) {
        auto n = number(v.at(i));
        if (!n || !std::isfinite(*n))
            fail(symbol, what + " holds a value that is not a number");
        r[i] = *n;
    }
    return rt::Rectangle(r[0], r[1], r[2], r[3]);
}

std::uint32_t colour(const rt::Value& v, const std::string& symbol, const std::string& what)
{
    // The range is tested before the conversion because toUint32 wraps: 0x100000000 would
    // otherwise turn into black.
    auto n = number(v);
    if (!n || *n < 0 || *n > 0xFFFFFF)
        fail(symbol, what + " is not a 24-bit colour");
    return rt::toUint32(*n);
}

rt::TextFormat format(const rt::Value& v, const std::string& symbol, const std::string& what)
{
    if (!v.isObject())
        fail(symbol, what + " must be an object");
    // Only keys present in the manifest are written; the others stay as TextFormat's constructor
    // leaves them.
    rt::TextFormat f;
    if (v.hasOwn("font"))
        f.font = v.get("font").toString();
    if (v.hasOwn("size")) {
        auto n = number(v.get("size"));
        // The negated comparison refuses NaN along with zero and negative sizes.
        if (!n || !(*n > 0))
            fail(symbol, what + ".size is not a size");
        f.size = *n;
    }
    if (v.hasOwn("color"))
        f.color = colour(v.get("color"), symbol, what + ".color");
    if (v.hasOwn("bold"))
        f.bold = v.get("bold").toBoolean();
    if (v.hasOwn("italic"))
        f.italic = v.get("italic").toBoolean();
    if (v.hasOwn("underline"))
        f.underline = v.get("underline").toBoolean();
    if (v.hasOwn("align"))
        f.align = v.get("align").toString();
    if (v.hasOwn("leading"))
        if (auto n = number(v.get("leading")))
            f.leading = *n;
    return f;
}

// Must list the same names typedValue handles. typedValue returns a value of an unknown type
// unchanged, so without this test a misspelt "integer" would quietly behave as "*".
bool knownType(const std::string& type)
{
    return type == "*" || type == "String" || type == "Boolean" || type == "Number" || type == "int" || type == "uint";
}

// A timeline variable holds a value of its declared type: the default is converted as an
// assignment to a typed variable would convert it; an absent default is the type's own.
rt::Value typedDefault(const std::string& type, const rt::Value& v, const std::string& symbol, const std::string& name)
{
    if (!knownType(type))
        fail(symbol, "timeline variable \"" + name + "\" has the unknown type \"" + type + "\"");
    // Handled here because typedValue would pass undefined straight through; an untyped variable
    // without a default starts as null. A given default is kept as it is, so "3" stays text.
    if (type == "*")
        return v.isUndefined() ? rt::Value::null() : v;
    return SymbolManifest::typedValue(type, v);
}

const char* const Kinds[] = {"TextField", "MovieClip", "Sprite", "Shape", "SimpleButton", "Bitmap"};

} // namespace

// Undefined becomes null for String, false for Boolean, NaN for Number and 0 for the two integer
// types. Integers drop the fraction: the text "99.5" becomes 99.5, then 99 as an int.
rt::Value SymbolManifest::typedValue(const std::string& type, const rt::Value& v)
{
    // Null and undefined stay a null value here, not the words "null" or "undefined".
    if (type == "String")
        return v.isNullish() ? rt::Value::null() : rt::Value(v.toString());
    if (type == "Boolean")
        return rt::Value(v.toBoolean());
    if (type == "Number")
        return rt::Value(v.isUndefined() ? std::nan("") : v.toNumber());
    if (type == "int")
        return rt::Value(rt::toInt32(v.toNumber()));
    // Held as a double because the upper half of the unsigned range does not fit a signed int: -1
    // becomes 4294967295.
    if (type == "uint")
        return rt::Value(static_cast<double>(rt::toUint32(v.toNumber())));
    return v;
}

// Returns null for an undeclared name, and the first match if a name is declared twice. The
// pointer leads into the variables vector, so it lasts only while that vector is left unchanged.
const SymbolManifest::Variable* SymbolManifest::variable(std::string_view name) const
{
    for (const auto& v : variables) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

// Everything is gathered in a local manifest that is returned only once all checks pass, so a
// caller never receives a half-read symbol.
SymbolManifest SymbolManifest::fromValue(const rt::Value& s, std::string_view source)
{
    SymbolManifest m;
    m.source = std::string(source);
    // Until the name is known a message can only say "(unnamed)", so these two errors add the
    // source to tell where the symbol stands.
    if (!s.isObject())
        fail("", "a symbol must be a JSON object" + (source.empty() ? "" : " in " + std::string(source)));
    if (!s.get("name").isString() || s.get("name").asString().empty())
        fail("", "missing \"name\"" + (source.empty() ? "" : " in " + std::string(source)));
    m.name = s.get("name").asString();
    // The whole JSON object is kept, so keys this function does not read, such as "fillAlpha" or
    // "keepExtent", can still be looked up.
    m.properties = s;
    if (s.hasOwn("package"))
        m.package = s.get("package").toString();
    std::string id = m.qualifiedName();
    if (s.hasOwn("base"))
        m.base = s.get("base").toString();
    if (s.hasOwn("totalFrames"))
        m.totalFrames = frameNumber(s.get("totalFrames"), id, "totalFrames");
    m.bounds = rect(s.get("bounds"), id, "bounds");
    if (s.hasOwn("fill"))
        m.fill = colour(s.get("fill"), id, "fill");
    if (s.hasOwn("shape") && !PlaceholderArt::knownShape(s.get("shape").toString()))
        fail(id, "the unknown shape \"" + s.get("shape").toString() + "\"");

    // Two labels may share a frame; the stable sort then leaves them in manifest order. Labels
    // "open" on 3 and "half" on 2 end up as half, open.
    if (auto labels = s.get("labels"); !labels.isUndefined()) {
        if (!labels.isArray())
            fail(id, "\"labels\" must be an array");
        for (auto& l : labels.asArray()->items) {
            if (!l.get("name").isString())
                fail(id, "a label has no name");
            int f = frameNumber(l.get("frame"), id, "label \"" + l.get("name").asString() + "\"");
            if (f > m.totalFrames)
                fail(id,
                    "label \"" + l.get("name").asString() + "\" on frame " + std::to_string(f)
                        + " is past the last frame");
            m.labels.push_back({l.get("name").asString(), f});
        }
        // The timeline lists its labels in frame order, whatever order the manifest gives them in.
        std::stable_sort(m.labels.begin(), m.labels.end(),
            [](const rt::FrameLabel& a, const rt::FrameLabel& b) { return a.frame < b.frame; });
    }

    if (auto children = s.get("children"); !children.isUndefined()) {
        if (!children.isArray())
            fail(id, "\"children\" must be an array");
        for (auto& c : children.asArray()->items) {
            Child child;
            if (!c.isObject() || !c.get("name").isString())
                fail(id, "a child has no name");
            child.name = c.get("name").asString();
            std::string what = "child \"" + child.name + "\"";
            // "class" wins over "kind": when both are given, the kind is neither read nor checked.
            if (c.hasOwn("class"))
                child.className = c.get("class").toString();
            else {
                child.kind = c.hasOwn("kind") ? c.get("kind").toString() : "MovieClip";
                bool known = false;
                for (auto* k : Kinds)
                    known |= child.kind == k;
                if (!known)
                    fail(id, what + " has the unknown kind \"" + child.kind + "\"");
            }
            if (c.hasOwn("declared"))
                child.declared = c.get("declared").toBoolean();
            // Without "frames" a child spans the whole timeline. In a symbol of three frames, [3,
            // 3] places it on the last frame only.
            child.firstFrame = 1;
            child.lastFrame = m.totalFrames;
            if (auto fr = c.get("frames"); !fr.isUndefined()) {
                if (!fr.isArray() || fr.asArray()->length() != 2)
                    fail(id, what + ": \"frames\" must be [first, last]");
                child.firstFrame = frameNumber(fr.at(0), id, what + " first frame");
                child.lastFrame = frameNumber(fr.at(1), id, what + " last frame");
                // The lower end needs no test, as frameNumber has already refused anything below
                // 1.
                if (child.firstFrame > child.lastFrame || child.lastFrame > m.totalFrames)
                    fail(id, what + " spans frames outside the timeline");
            }
            child.rect = rect(c.get("rect"), id, what + " rect");
            if (c.hasOwn("shape") && !PlaceholderArt::knownShape(c.get("shape").toString()))
                fail(id, what + " has the unknown shape \"" + c.get("shape").toString() + "\"");
            if (c.hasOwn("format"))
                child.format = format(c.get("format"), id, what + " format");
            child.properties = c;
            m.children.push_back(std::move(child));
        }
    }

    if (auto vars = s.get("variables"); !vars.isUndefined()) {
        if (!vars.isArray())
            fail(id, "\"variables\" must be an array");
        for (auto& v : vars.asArray()->items) {
            if (!v.get("name").isString())
                fail(id, "a timeline variable has no name");
            std::string name = v.get("name").asString();
            // A missing type, or one that is not text, makes the variable untyped.
            std::string type = v.get("type").isString() ? v.get("type").asString() : "*";
            m.variables.push_back(
                {name, type, typedDefault(type, v.hasOwn("default") ? v.get("default") : rt::Value(), id, name)});
        }
    }

    if (auto scripts = s.get("scripts"); !scripts.isUndefined()) {
        if (!scripts.isObject())
            fail(id, "\"scripts\" must be an object of frame numbers");
        for (auto& [key, actions] : scripts.asObject()->entries()) {
            // JSON keys are text, so the key goes through the same numeric reading as other
            // frames. Keys that spell one frame differently, such as "2" and "2.0", meet in one
            // entry and the later one replaces the earlier.
            int f = frameNumber(rt::Value(key), id, "script key \"" + key.str() + "\"");
            if (f > m.totalFrames)
                fail(id, "frame " + std::to_string(f) + ": a script past the last frame");
            // An empty string means the actions passed. Checking here makes a bad script fail when
            // the manifest is read, not when the playhead reaches its frame.
            std::string problem = FrameScript::check(actions);
            if (!problem.empty())
                fail(id, "frame " + std::to_string(f) + ": " + problem);
            m.scripts[f] = actions;
        }
    }

    if (auto events = s.get("events"); !events.isUndefined()) {
        if (!events.isArray())
            fail(id, "\"events\" must be an array");
        for (auto& e : events.asArray()->items) {
            // Type and frame are required, while "bubbles" may be left out and then counts as
            // false.
            if (!e.get("type").isString())
                fail(id, "an event has no type");
            m.events.push_back({e.get("type").asString(), frameNumber(e.get("frame"), id, "event frame"),
                e.get("bubbles").toBoolean()});
        }
    }
    // Names are matched against m.children, so this has to run after the children are read.
    if (auto groups = s.get("alternates"); !groups.isUndefined()) {
        if (!groups.isArray())
            fail(id, "\"alternates\" must be an array of groups of child names");
        for (auto& g : groups.asArray()->items) {
            if (!g.isArray() || g.asArray()->length() < 2)
                fail(id, "each group of \"alternates\" must name two children or more");
            std::vector<std::string> names;
            for (auto& n : g.asArray()->items) {
                std::string name = n.toString();
                bool known = false;
                for (auto& c : m.children)
                    known |= c.name == name;
                if (!known)
                    fail(id, "\"alternates\" names \"" + name + "\", which is not a child");
                names.push_back(std::move(name));
            }
            m.alternates.push_back(std::move(names));
        }
    }
    return m;
}

// Accepts either an object with a "symbols" array or a single symbol on its own. An empty array
// gives an empty list, and one bad symbol throws, so none of the file's symbols are returned.
std::vector<SymbolManifest> SymbolManifest::fromFile(const rt::Value& file, std::string_view source)
{
    std::vector<SymbolManifest> out;
    if (file.isObject() && file.hasOwn("symbols")) {
        auto list = file.get("symbols");
        if (!list.isArray())
            throw rt::ArgumentError(std::string(source) + ": \"symbols\" must be an array");
        for (auto& s : list.asArray()->items)
            out.push_back(fromValue(s, source));
    } else {
        out.push_back(fromValue(file, source));
    }
    return out;
}

} // namespace brimble

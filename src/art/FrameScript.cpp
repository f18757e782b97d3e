/*
 * Checks and runs the action lists of symbol timelines. FrameScript::check walks a list and
 * returns the first complaint as text; FrameScript::run hands the list to a Runner, which reads
 * fields without testing their types again, so a list must have passed check before it runs. Child
 * paths go through resolve, display properties through getProperty and setProperty. Lists nested
 * under "if" run at once, while the list under "listen" runs later, from the event listener, with
 * a copied environment that shares the same record of listeners.
 */
#include "FrameScript.h"

#include "Symbol.h"

#include "runtime/display/BitmapFilter.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/DisplayProperty.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"

#include <cmath>

namespace brimble {

namespace {

// A filter kept in a timeline variable ("keep": "glow"): a new description of the first filter on
// each run, replacing the one before, so code can read what the frame made.
void keepFilter(rt::MovieClip& symbol, const rt::Value& action)
{
    // Null stays the value when the list is empty, so the variable does not go on describing a
    // filter from an earlier run.
    rt::Value kept = rt::Value::null();
    auto& filters = action.get("filters").asArray()->items;
    if (!filters.empty() && filters.front().isObject()) {
        kept = rt::Value::newObject();
        for (auto& entry : filters.front().asObject()->entries())
            kept.set(entry.first, entry.second);
    }
    symbol.setMember(action.get("keep").toString(), kept);
}

[[noreturn]] void nullReference()
{
    throw rt::TypeError("Error #1009: Cannot access a property or method of a null object reference.", 1009);
}

// Text goes through stringToNumber first, so the numeric fields of a filter may be written as
// numbers or as text.
double num(const rt::Value& v)
{
    if (v.isString())
        return rt::stringToNumber(v.asString());
    return v.toNumber();
}

std::string checkCondition(const rt::Value& c);

// hasOwn looks at presence, not content, so an operand whose "value" is null or false is still
// well formed.
std::string checkOperand(const rt::Value& o)
{
    if (!o.isObject() || !(o.hasOwn("value") || o.get("variable").isString() || o.get("path").isString()))
        return "an operand needs \"value\", \"variable\" or \"path\"";
    return {};
}

// The keys are tested in the same order as in Runner::condition, so an object with two of them is
// checked for the one that will run. Keep both in step: with a different order here, the Runner
// could read a field that was not checked.
std::string checkCondition(const rt::Value& c)
{
    if (!c.isObject())
        return "a condition must be an object";
    if (c.get("exists").isString())
        return {};
    if (c.hasOwn("truthy"))
        return checkOperand(c.get("truthy"));
    if (c.hasOwn("nonEmpty"))
        return checkOperand(c.get("nonEmpty"));
    if (c.hasOwn("equals")) {
        auto e = c.get("equals");
        if (!e.isArray() || e.asArray()->length() != 2)
            return "\"equals\" takes two operands";
        auto p = checkOperand(e.at(0));
        // The second operand is looked at once the first is well formed, so one complaint comes
        // back at a time.
        return p.empty() ? checkOperand(e.at(1)) : p;
    }
    if (c.hasOwn("not"))
        return checkCondition(c.get("not"));
    for (const char* k : {"all", "any"}) {
        if (c.hasOwn(k)) {
            auto list = c.get(k);
            if (!list.isArray())
                return std::string("\"") + k + "\" takes a list";
            // An empty list passes; Runner::condition then gives true for "all" and false for
            // "any".
            for (auto& x : list.asArray()->items) {
                auto p = checkCondition(x);
                if (!p.empty())
                    return p;
            }
            return {};
        }
    }
    return "unknown condition";
}

// Each numeric read passes the filter's present member as the fallback, so a field left out of the
// description keeps the default of the filter type. "inner" and "knockout" have no such fallback
// and are taken from the description directly.
rt::BitmapFilter filterOf(const rt::Value& f)
{
    std::string type = f.get("type").toString();
    auto d = [&](const char* k, double def) { return f.hasOwn(k) ? num(f.get(k)) : def; };
    auto colour = [&](const char* k, std::uint32_t def) { return f.hasOwn(k) ? rt::toUint32(num(f.get(k))) : def; };
    if (type == "glow") {
        rt::GlowFilter g;
        g.color = colour("color", g.color);
        g.alpha = d("alpha", g.alpha);
        g.blurX = d("blurX", g.blurX);
        g.blurY = d("blurY", g.blurY);
        g.strength = d("strength", g.strength);
        g.quality = rt::toInt32(d("quality", g.quality));
        g.inner = f.get("inner").toBoolean();
        g.knockout = f.get("knockout").toBoolean();
        return g;
    }
    if (type == "dropShadow") {
        rt::DropShadowFilter s;
        s.distance = d("distance", s.distance);
        s.angle = d("angle", s.angle);
        s.color = colour("color", s.color);
        s.alpha = d("alpha", s.alpha);
        s.blurX = d("blurX", s.blurX);
        s.blurY = d("blurY", s.blurY);
        s.strength = d("strength", s.strength);
        s.quality = rt::toInt32(d("quality", s.quality));
        s.inner = f.get("inner").toBoolean();
        s.knockout = f.get("knockout").toBoolean();
        return s;
    }
    if (type == "blur") {
        rt::BlurFilter b;
        b.blurX = d("blurX", b.blurX);
        b.blurY = d("blurY", b.blurY);
        b.quality = rt::toInt32(d("quality", b.quality));
        return b;
    }
    // Whatever type is left ends here; after check that can be "colorMatrix" and nothing else.
    rt::ColorMatrixFilter m;
    auto mv = f.get("matrix");
    if (mv.isArray()) {
        // Both limits are needed: cells past the twentieth are ignored, and a short list leaves
        // the rest at their defaults. A list of 5 numbers replaces cells 0 to 4.
        for (std::size_t i = 0; i < 20 && i < mv.asArray()->length(); ++i)
            m.matrix[i] = num(mv.at(i));
    }
    return m;
}

// Carries out one run. It holds the symbol and the environment by reference, so it must not
// outlive the FrameScript::run call that made it; anything that happens later, such as a listener,
// needs its own copies.
struct Runner {
    rt::MovieClip& symbol;
    const FrameScript::Environment& env;

    // An absent or empty "target" gives the symbol itself, because resolve takes no step on an
    // empty path. A missing child raises here, so callers can use the result without a null test.
    std::shared_ptr<rt::DisplayObject> target(const rt::Value& action)
    {
        std::string path = action.get("target").isString() ? action.get("target").asString() : "";
        auto t = FrameScript::resolve(symbol, path);
        if (!t)
            nullReference();
        return t;
    }

    // When several keys are present, "value" wins over "variable", and "variable" over "path". The
    // last branch reads "path" as text without a test, which relies on checkOperand.
    rt::Value operand(const rt::Value& o)
    {
        if (o.hasOwn("value"))
            return o.get("value");
        if (o.get("variable").isString())
            return symbol.getMember(o.get("variable").asString());
        std::string path = o.get("path").asString();
        // The split is at the last dot, so "panel.caption.text" reads "text" from the child
        // "panel.caption". Without a dot the whole text names a member of the symbol.
        auto dot = path.rfind('.');
        if (dot == std::string::npos)
            return symbol.getMember(path);
        auto obj = FrameScript::resolve(symbol, path.substr(0, dot));
        if (!obj)
            nullReference();
        return FrameScript::getProperty(*obj, path.substr(dot + 1));
    }

    // "exists" can ask about a child path without raising. A "path" operand raises error 1009 when
    // its child is missing, so a script that is unsure puts "exists" first in an "all" list, which
    // stops at the first false entry.
    bool condition(const rt::Value& c)
    {
        if (c.get("exists").isString())
            return FrameScript::resolve(symbol, c.get("exists").asString()) != nullptr;
        if (c.hasOwn("truthy"))
            return operand(c.get("truthy")).toBoolean();
        if (c.hasOwn("nonEmpty")) {
            auto v = operand(c.get("nonEmpty"));
            // Values that are not text give false here, numbers included.
            return v.isString() && !v.asString().empty();
        }
        if (c.hasOwn("equals"))
            return operand(c.get("equals").at(0)).looseEquals(operand(c.get("equals").at(1)));
        if (c.hasOwn("not"))
            return !condition(c.get("not"));
        if (c.hasOwn("all")) {
            for (auto& x : c.get("all").asArray()->items) {
                if (!condition(x))
                    return false;
            }
            return true;
        }
        // Reached when no other key matched; checkCondition lets nothing but "any" come this far.
        for (auto& x : c.get("any").asArray()->items) {
            if (condition(x))
                return true;
        }
        return false;
    }

    // Actions take effect one by one. If one throws, those before it stay done and those after it
    // do not run.
    void run(const rt::Value& actions)
    {
        for (auto& a : actions.asArray()->items)
            step(a);
    }

    void step(const rt::Value& a)
    {
        std::string op = a.get("op").asString();
        if (op == "stop" || op == "play") {
            // A target that exists but is no MovieClip, such as a text field, fails the cast and
            // raises the same error as a missing child.
            auto clip = std::dynamic_pointer_cast<rt::MovieClip>(target(a));
            if (!clip)
                nullReference();
            op == "stop" ? clip->stop() : clip->play();
        } else if (op == "goto") {
            auto clip = std::dynamic_pointer_cast<rt::MovieClip>(target(a));
            if (!clip)
                nullReference();
            bool play = a.get("play").toBoolean();
            // A text "label" wins when "frame" is given too.
            if (a.get("label").isString()) {
                auto label = a.get("label").asString();
                play ? clip->gotoAndPlay(label) : clip->gotoAndStop(label);
            } else {
                int f = rt::toInt32(num(a.get("frame")));
                play ? clip->gotoAndPlay(f) : clip->gotoAndStop(f);
            }
        } else if (op == "dispatch") {
            symbol.dispatchEvent(a.get("event").asString(), a.get("bubbles").toBoolean(), false);
        } else if (op == "set") {
            // The target is resolved before the value is read, so a missing target raises first
            // and nothing is written.
            auto t = target(a);
            rt::Value v;
            if (a.hasOwn("value"))
                v = a.get("value");
            else if (a.get("variable").isString())
                v = symbol.getMember(a.get("variable").asString());
            else
                v = operand(rt::Value::object({{"path", a.get("from")}}));
            FrameScript::setProperty(*t, a.get("property").asString(), v);
        } else if (op == "var") {
            // "from" is wrapped as a "path" operand, so it follows the rules of operand():
            // "other.y" reads a child's property, a name without a dot a member of the symbol.
            rt::Value v = a.hasOwn("value") ? a.get("value") : operand(rt::Value::object({{"path", a.get("from")}}));
            Symbol::setVariable(symbol, a.get("name").asString(), v);
        } else if (op == "filters") {
            auto t = target(a);
            // All descriptions are converted before setFilters is called, so a conversion that
            // throws leaves the target's filters as they were.
            std::vector<rt::BitmapFilter> list;
            for (auto& f : a.get("filters").asArray()->items)
                list.push_back(filterOf(f));
            t->setFilters(std::move(list));
            if (a.hasOwn("keep"))
                keepFilter(symbol, a);
        } else if (op == "cacheAsBitmap") {
            auto t = target(a);
            t->setCacheAsBitmap(true);
            // The matrix is read once, when the action runs; moving the target later does not pass
            // a new one from here.
            t->setCacheAsBitmapMatrix(t->concatenatedMatrix());
        } else if (op == "if") {
            // run() expects an array, so a missing "then" is replaced by an empty one. A false
            // condition without "else" does nothing.
            if (condition(a.get("cond")))
                run(a.get("then").isArray() ? a.get("then") : rt::Value::newArray());
            else if (a.get("else").isArray())
                run(a.get("else"));
        } else if (op == "trace") {
            if (env.trace)
                env.trace(a.get("message").toString());
        } else if (op == "listen") {
            auto t = target(a);
            auto& listening = *env.listening;
            // Entries of destroyed targets go first, so the record does not grow with children
            // that are made anew as the timeline moves.
            std::erase_if(listening, [](const auto& l) { return l.target.expired(); });
            // The address of the action object is its identity. This holds while the manifest's
            // values stay alive and in place; a copied action object would count as a new one and
            // add a second listener.
            const void* action = a.asObject().get();
            for (auto& l : listening) {
                if (l.action == action && l.target.lock() == t)
                    return;
            }
            listening.push_back({action, t});
            rt::Value body = a.get("do");
            // A strong pointer in the listener would keep the symbol alive through its own child:
            // the symbol owns the child, the child the listener, the listener the symbol. If the
            // symbol is gone when the event comes, the lock gives null and the body is skipped.
            std::weak_ptr<rt::DisplayObject> weak = symbol.sharedDisplayObject();
            // The copy outlives this Runner. Its "listening" member is a shared pointer, so a
            // "listen" nested in the body is compared with the same record.
            FrameScript::Environment envCopy = env;
            t->addEventListener(a.get("event").asString(), weak, [weak, body, envCopy] {
                auto self = std::dynamic_pointer_cast<rt::MovieClip>(weak.lock());
                if (self)
                    FrameScript::run(body, *self, envCopy);
            });
        } else if (op == "hook") {
            // An environment without a hook lookup and a lookup that finds nothing both end in the
            // same ReferenceError.
            auto fn = env.hook ? env.hook(a.get("name").asString()) : nullptr;
            if (!fn)
                throw rt::ReferenceError("no frame-script hook \"" + a.get("name").asString() + "\"");
            fn(symbol);
        }
    }
};

} // namespace

// Stops at the first problem and descends into "then", "else" and "do", so that every nested list
// is checked before it can run. A new action needs a branch here as well as in Runner::step, or it
// is refused as unknown.
std::string FrameScript::check(const rt::Value& actions)
{
    if (!actions.isArray())
        return "a script must be an array of actions";
    for (auto& a : actions.asArray()->items) {
        if (!a.isObject() || !a.get("op").isString())
            return "an action without \"op\"";
        std::string op = a.get("op").asString();
        if (a.hasOwn("target") && !a.get("target").isString())
            return op + ": \"target\" must be a text";
        if (op == "stop" || op == "play" || op == "cacheAsBitmap")
            continue;
        if (op == "goto") {
            // "frame" has to be a number: the text "3" is refused unless a "label" is given.
            if (!a.get("label").isString() && !a.get("frame").isNumber())
                return "goto needs \"frame\" or \"label\"";
        } else if (op == "dispatch") {
            if (!a.get("event").isString() || a.get("event").asString().empty())
                return "dispatch needs \"event\"";
        } else if (op == "set") {
            if (!a.get("property").isString())
                return "set needs \"property\"";
            if (!a.hasOwn("value") && !a.get("variable").isString() && !a.get("from").isString())
                return "set needs \"value\", \"variable\" or \"from\"";
        } else if (op == "var") {
            if (!a.get("name").isString() || (!a.hasOwn("value") && !a.get("from").isString()))
                return "var needs \"name\" and \"value\" or \"from\"";
        } else if (op == "filters") {
            if (!a.get("filters").isArray())
                return "filters needs a \"filters\" list";
            for (auto& f : a.get("filters").asArray()->items) {
                auto t = f.get("type").toString();
                if (t != "glow" && t != "dropShadow" && t != "blur" && t != "colorMatrix")
                    return "unknown filter type \"" + t + "\"";
            }
        } else if (op == "if") {
            auto p = checkCondition(a.get("cond"));
            if (!p.empty())
                return "if: " + p;
            // Both branches may be absent. One that is present must be an array, since the nested
            // check refuses anything else.
            for (const char* k : {"then", "else"}) {
                if (a.hasOwn(k)) {
                    auto inner = check(a.get(k));
                    if (!inner.empty())
                        return inner;
                }
            }
        } else if (op == "trace") {
            if (!a.hasOwn("message"))
                return "trace needs \"message\"";
        } else if (op == "listen") {
            if (!a.get("event").isString())
                return "listen needs \"event\"";
            // Unlike the branches of "if", "do" is required: a missing one is no array and fails
            // the nested check.
            auto inner = check(a.get("do"));
            if (!inner.empty())
                return inner;
        } else if (op == "hook") {
            if (!a.get("name").isString())
                return "hook needs \"name\"";
        } else {
            return "unknown action \"" + op + "\"";
        }
    }
    return {};
}

void FrameScript::run(const rt::Value& actions, rt::MovieClip& symbol, const Environment& env)
{
    Runner {symbol, env}.run(actions);
}

std::shared_ptr<rt::DisplayObject> FrameScript::resolve(rt::DisplayObject& from, std::string_view path)
{
    std::shared_ptr<rt::DisplayObject> at = from.sharedDisplayObject();
    std::size_t pos = 0;
    // For "panel.caption" the first pass takes "panel" and sets pos to 6; the second takes
    // "caption" and sets pos to 14, past the 13 characters, which ends the loop. A missing child
    // makes "at" null and ends it early.
    while (at && pos < path.size()) {
        std::size_t dot = path.find('.', pos);
        if (dot == std::string_view::npos)
            dot = path.size();
        auto name = path.substr(pos, dot - pos);
        // A step below something that is no container, such as a text field, gives null just like
        // a missing child.
        auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(at);
        at = c ? c->getChildByName(name) : nullptr;
        pos = dot + 1;
    }
    return at;
}

rt::Value FrameScript::getProperty(const rt::DisplayObject& o, std::string_view n)
{
    return rt::DisplayProperty::get(o, n);
}

// The first list holds for any kind, even an unknown one; the later tests add names by kind, so
// "buttonMode" is accepted on a "Sprite" and refused on a "TextField". A property added to
// rt::DisplayProperty has to be added here too, or the validator reports scripts that set it.
bool FrameScript::hasProperty(std::string_view kind, std::string_view n)
{
    for (const char* p :
        {"x", "y", "width", "height", "alpha", "visible", "scaleX", "scaleY", "rotation", "cacheAsBitmap"}) {
        if (n == p)
            return true;
    }
    bool interactive = kind == "TextField" || kind == "MovieClip" || kind == "Sprite" || kind == "SimpleButton";
    bool container = kind == "MovieClip" || kind == "Sprite";
    if (interactive && n == "mouseEnabled")
        return true;
    if (container && (n == "mouseChildren" || n == "buttonMode"))
        return true;
    return kind == "TextField" && (n == "text" || n == "textColor");
}

void FrameScript::setProperty(rt::DisplayObject& o, std::string_view n, const rt::Value& v)
{
    rt::DisplayProperty::set(o, n, v);
}

} // namespace brimble

/*
 * Holds the registry of tween plugins and the base behaviour they share. activate stores plugin
 * classes under their property names and hooks _onTweenEvent into FrameTween. An instance keeps
 * its own linked list of PropTween entries: _addTween puts entries at its head, setRatio writes
 * them, and _roundProps and _kill change or unlink them by name. _onTweenEvent works on the
 * tween's list instead, sorting it by priority and passing hook calls to the plugins in it.
 */
#include "tween/plugins/TweenPlugin.h"

#include "runtime/reflect/Reflection.h"
#include "runtime/values/Number.h"
#include "tween/FrameTween.h"
#include "tween/core/PropTween.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace brimble {

// Plugin name (a vars key) to plugin class; filled by activate.
std::map<std::string, TweenPlugin::Class, std::less<>>& pluginRegistry()
{
    static std::map<std::string, TweenPlugin::Class, std::less<>> plugins;
    return plugins;
}

namespace {
bool named(const TweenPlugin::Names& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

// Splits the comma list into _overwriteProps and takes the first name as _propName: "a,b" gives
// both names and the property name "a". An entry is added before the test for a further comma, so
// the list is not empty when front is called.
TweenPlugin::TweenPlugin(std::string_view props, int priority)
    : _priority(priority)
{
    std::size_t start = 0;
    while (true) {
        std::size_t comma = props.find(',', start);
        _overwriteProps.emplace_back(props.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    _propName = _overwriteProps.front();
}

const rt::ClassInfo& TweenPlugin::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("tween.plugins::TweenPlugin", false);
    return info;
}

bool TweenPlugin::_onInitTween(const rt::Value&, const rt::Value&, FrameTween&)
{
    return false;
}

PropTween* TweenPlugin::_addTween(const rt::Value& target, const std::string& propName, double start,
    const rt::Value& end, const std::string& overwriteProp, bool round)
{
    if (end.isNullish())
        return nullptr;
    double change;
    // A text with '=' as its second character is a relative change: "+=5" gives 1 * 5 and "-=5"
    // gives -1 * 5, whatever the start is.
    if (end.isString() && end.asString().size() > 1 && end.asString()[1] == '=') {
        const std::string& text = end.asString();
        change = rt::parseInt(text.substr(0, 1) + "1", 10) * rt::stringToNumber(text.substr(2));
    } else {
        // A numeric text is an end value here.
        change = end.toNumber() - start;
    }
    // Nothing to move, or no number to move by, adds no entry, so callers must expect a null
    // result.
    if (change == 0 || std::isnan(change))
        return nullptr;
    _firstPT = std::make_shared<PropTween>(
        target, propName, start, change, overwriteProp.empty() ? propName : overwriteProp, false, _firstPT);
    _firstPT->r = round;
    return _firstPT.get();
}

void TweenPlugin::setRatio(double v)
{
    PropTween* pt = _firstPT.get();
    while (pt) {
        double value = pt->s + pt->c * v;
        if (pt->r) {
            // Half away from zero, by addition and truncation.
            value = rt::toInt32(value > 0 ? value + 0.5 : value - 0.5);
        }
        // Keeps the entry alive across set when runsCode says so, because _next is still read from
        // it afterwards.
        auto hold = pt->runsCode() ? pt->shared_from_this() : nullptr;
        pt->set(value);
        pt = pt->_next.get();
    }
}

void TweenPlugin::_roundProps(const Names& lookup, bool value)
{
    for (PropTween* pt = _firstPT.get(); pt; pt = pt->_next.get()) {
        // The plugin's own name in the lookup covers its whole list, so the flag goes to every
        // entry.
        if (named(lookup, _propName)) {
            pt->r = value;
            continue;
        }
        if (pt->n.empty())
            continue;
        std::string n = pt->n;
        // Strips the plugin's name from the entry's: with _propName "p", "p_x" is looked up as
        // "x". The prefix has at least the underscore, so each erase shortens the text and the
        // loop ends.
        std::string prefix = _propName + "_";
        for (std::size_t at; (at = n.find(prefix)) != std::string::npos;)
            n.erase(at, prefix.size());
        if (named(lookup, n))
            pt->r = value;
    }
}

bool TweenPlugin::_kill(const Names& lookup)
{
    if (named(lookup, _propName)) {
        _overwriteProps.clear();
    } else {
        // Runs from the back, so an erase does not shift the indexes still to be visited.
        for (std::size_t i = _overwriteProps.size(); i-- > 0;) {
            if (named(lookup, _overwriteProps[i]))
                _overwriteProps.erase(_overwriteProps.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    std::shared_ptr<PropTween> pt = _firstPT;
    while (pt) {
        if (named(lookup, pt->n)) {
            if (pt->_next)
                pt->_next->_prev = pt->_prev;
            if (pt->_prev) {
                pt->_prev->_next = pt->_next;
                pt->_prev = nullptr;
            } else if (_firstPT == pt) {
                _firstPT = pt->_next;
            }
        }
        // The entry keeps its own link, so the walk goes on.
        pt = pt->_next;
    }
    return false;
}

bool TweenPlugin::activate(const std::vector<Class>& plugins)
{
    FrameTween::_onPluginEvent = &TweenPlugin::_onTweenEvent;
    // Goes from last to first, so where two classes share a property name the one earlier in the
    // list is written last and stays.
    for (std::size_t i = plugins.size(); i-- > 0;) {
        const Class& cls = plugins[i];
        if (cls.API != API || !cls.create)
            continue;
        // This instance only serves to learn the property name; the registry keeps the class,
        // which makes the later ones.
        auto instance = cls.create();
        pluginRegistry()[instance->_propName] = cls;
    }
    return true;
}

bool TweenPlugin::_onTweenEvent(std::string_view type, FrameTween& tween)
{
    if (type == "_onInitAllProps") {
        // Insertion into a new list, highest priority first; equal priorities end reversed.
        std::shared_ptr<PropTween> first;
        std::shared_ptr<PropTween> pt = tween._firstPT;
        while (pt) {
            std::shared_ptr<PropTween> next = pt->_next;
            PropTween* at = first.get();
            PropTween* before = nullptr;
            // Stops at an equal priority, so a later entry goes in front of its equals: 0, 5, 0, 2
            // grows as 0, then 5 0, then 5 0 0, then 5 2 0 0.
            while (at && at->pr > pt->pr) {
                before = at;
                at = at->_next.get();
            }
            if (before) {
                pt->_next = before->_next;
                before->_next = pt;
            } else {
                pt->_next = first;
                first = pt;
            }
            pt->_prev = before;
            if (pt->_next)
                pt->_next->_prev = pt.get();
            pt = std::move(next);
        }
        tween._firstPT = first;
    }
    bool changed = false;
    std::shared_ptr<PropTween> pt = tween._firstPT;
    while (pt) {
        // Taken before the hook runs, so the walk does not depend on what the hook does to this
        // entry's link.
        std::shared_ptr<PropTween> next = pt->_next;
        if (pt->pg && pt->plugin()->hasHook(type) && pt->plugin()->callHook(type))
            changed = true;
        pt = std::move(next);
    }
    return changed;
}

} // namespace brimble

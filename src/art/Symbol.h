#pragma once

#include "runtime/display/MovieClip.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace brimble {

class SymbolManifest;

// What a class attached to an art symbol sees of it. A class declares its named children as typed
// fields with bindChild in its C++ constructor; the library keeps each field set to the child while
// the timeline holds it and null otherwise (a child of another type stays null too). Children the
// class does not declare are still reached by name (getChildByName, or getMember on the clip).
// symbolConstructed() is the symbol class's own constructor body: it runs once frame 1 is built and
// the fields are bound, before the manifest's frame scripts are registered.
class Symbol {
public:
    virtual ~Symbol() = default;

    template<typename T> void bindChild(const std::string& name, std::shared_ptr<T>& field)
    {
        _bindings.emplace(name,
            [&field](const std::shared_ptr<rt::DisplayObject>& child) { field = std::dynamic_pointer_cast<T>(child); });
    }
    virtual void symbolConstructed() { }
    // The manifest this instance was built from.
    const SymbolManifest* manifest() const { return _manifest.get(); }

    // Writes a member of the clip; a timeline variable its manifest declares takes the value in its
    // declared type, as every write to it does (frame scripts' "var" and code alike).
    static void setVariable(rt::MovieClip& clip, std::string_view name, rt::Value value);

    // Called by the library for every timeline change of a named child.
    void childPlaced(const std::string& name, const std::shared_ptr<rt::DisplayObject>& child);
    // The library's debug trace channel, for messages only a developer reads.
    void trace(std::string_view message) const;

protected:
    // A child the class cannot do without: rt::ArgumentError naming the symbol and the child when
    // the art does not place it.
    void requireChild(bool placed, std::string_view child) const;

private:
    friend class SymbolLibrary;
    std::multimap<std::string, std::function<void(const std::shared_ptr<rt::DisplayObject>&)>> _bindings;
    std::shared_ptr<const SymbolManifest> _manifest;
    std::function<void(std::string_view)> _trace;
};

// The class of every timeline symbol that has no C++ class of its own.
class SymbolClip : public rt::MovieClip, public Symbol {
public:
    static std::shared_ptr<SymbolClip> create() { return std::shared_ptr<SymbolClip>(new SymbolClip()); }
    const rt::ClassInfo& classInfo() const override;

protected:
    SymbolClip() = default;
};

} // namespace brimble

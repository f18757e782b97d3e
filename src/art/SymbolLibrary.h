#pragma once

#include "FrameScript.h"
#include "SymbolManifest.h"

#include "runtime/display/DisplayObject.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class MovieClip;
struct Timeline;
} // namespace rt

namespace brimble {

// Builds art symbols by class name from their manifests. Code creates a symbol by its class and
// nothing else; the visuals are placeholders drawn from the manifest's rectangles.
//
// Construction of a symbol: the class's factory makes the instance (a registered C++ class, else the
// symbol's base, else a plain SymbolClip); frame 1's children are built, nested symbols recursively;
// the named children are bound; timeline variables take their defaults; symbolConstructed() runs;
// then the frame scripts are registered, and the frame 1 script follows at the next frame-script pass.
class SymbolLibrary {
public:
    using Factory = std::function<std::shared_ptr<rt::DisplayObject>()>;
    using Hook = std::function<void(rt::MovieClip&)>;
    struct BaseRequirements {
        std::vector<std::string> labels;
        std::vector<std::string> children;
        // Further checks of a symbol's manifest; each returned text is one problem.
        std::function<std::vector<std::string>(const SymbolManifest&, const SymbolLibrary&)> check;
    };

    SymbolLibrary() = default;
    SymbolLibrary(const SymbolLibrary&) = delete;
    SymbolLibrary& operator=(const SymbolLibrary&) = delete;

    // The library the game uses: every manifest under assets/symbols (the BRIMBLE_ASSETS directory
    // when that is set).
    static SymbolLibrary& instance();
    static void resetForTesting();

    // Reads one manifest file; throws rt::ArgumentError naming the file and symbol on a bad one.
    void loadFile(const std::filesystem::path& file);
    // Reads every *.json file of a directory, in name order. Returns the number of symbols.
    std::size_t loadDirectory(const std::filesystem::path& dir);
    // From manifest text (tests).
    void loadText(std::string_view json, std::string_view source = "(text)");
    void add(SymbolManifest manifest);

    // The C++ class attached to a symbol (by its qualified name), or the base class that symbols on
    // a widget base are built from; the factory returns an instance not yet built.
    void registerClass(const std::string& qualifiedName, Factory factory);
    void registerBase(const std::string& base, Factory factory, BaseRequirements requirements = {});
    void registerHook(const std::string& name, Hook hook);
    // What one symbol (by its qualified name) must carry, whatever its base.
    void registerRequirements(const std::string& qualifiedName, BaseRequirements requirements);
    const BaseRequirements* symbolRequirements(std::string_view className) const;
    // The debug trace channel of frame scripts (stderr by default).
    void setTrace(std::function<void(std::string_view)> trace)
    {
        _trace = std::move(trace);
        _environment.reset();
    }

    bool has(std::string_view className) const;
    // "pkg::Name", "pkg.Name" or "Name"; rt::ArgumentError for an unknown class.
    std::shared_ptr<rt::DisplayObject> create(std::string_view className);
    template<typename T> std::shared_ptr<T> createAs(std::string_view className)
    {
        return std::dynamic_pointer_cast<T>(create(className));
    }
    const SymbolManifest* manifest(std::string_view className) const;
    std::vector<std::string> classNames() const;
    const BaseRequirements* requirements(std::string_view base) const;
    bool knowsBase(std::string_view base) const;

private:
    std::string key(std::string_view className) const;
    std::shared_ptr<rt::DisplayObject> build(const std::shared_ptr<const SymbolManifest>& m, int depth);
    std::shared_ptr<rt::DisplayObject> buildChild(
        const SymbolManifest& owner, const SymbolManifest::Child& c, int depth);
    FrameScript::Environment environment() const;

    std::map<std::string, std::shared_ptr<const SymbolManifest>, std::less<>> _symbols;
    std::map<std::string, Factory, std::less<>> _classes;
    std::map<std::string, std::pair<Factory, BaseRequirements>, std::less<>> _bases;
    std::map<std::string, Hook, std::less<>> _hooks;
    std::map<std::string, BaseRequirements, std::less<>> _symbolRequirements;
    std::function<void(std::string_view)> _trace;
    // The timeline of each symbol by the depth it is built at, made on its first instance.
    std::map<std::pair<const SymbolManifest*, int>, std::shared_ptr<const rt::Timeline>> _timelines;
    // The trace and hook look-up every symbol built gets, made again only when either changes.
    mutable std::optional<FrameScript::Environment> _environment;
    // Timelines built here reach back for their children only while this library lives.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble

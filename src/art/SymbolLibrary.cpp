#include "SymbolLibrary.h"

#include "PlaceholderArt.h"
#include "Symbol.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace brimble {

namespace {

constexpr int MaxNesting = 32;

std::shared_ptr<rt::Shape> placeholder(const rt::Rectangle& r, std::uint32_t fill, const rt::Value& art)
{
    auto s = rt::Shape::create();
    PlaceholderArt::draw(s->graphics(), r, fill, art);
    return s;
}

// A simple button's look: its placeholder, and over it the caption the art writes on the button
// ("caption", in "captionColor" at "captionSize"), centred, when the manifest gives one.
std::shared_ptr<rt::DisplayObject> buttonLook(const rt::Rectangle& r, std::uint32_t fill, const rt::Value& art)
{
    if (!art.isObject() || !art.get("caption").isString())
        return placeholder(r, fill, art);
    auto look = rt::Sprite::create();
    PlaceholderArt::draw(look->graphics(), r, fill, art);
    const double size = art.hasOwn("captionSize") ? art.get("captionSize").toNumber() : 24;
    const std::uint32_t colour = art.hasOwn("captionColor")
        ? rt::toUint32(rt::stringToNumber(art.get("captionColor").toString())) & 0xFFFFFF
        : 0xFFFFFF;
    rt::TextFormat format("DejaVu Sans", size, colour, true);
    format.align = "center";
    auto caption = rt::TextField::create();
    caption->setDefaultTextFormat(format);
    caption->setSelectable(false);
    caption->setWidth(r.width);
    caption->setText(art.get("caption").toString());
    caption->setHeight(std::min(r.height, caption->textHeight() + 4));
    caption->setX(r.x);
    caption->setY(r.y + (r.height - caption->height()) / 2);
    look->addChild(caption);
    return look;
}

std::shared_ptr<rt::SimpleButton> simpleButton(const rt::Rectangle& r, std::uint32_t fill, const rt::Value& art)
{
    return rt::SimpleButton::create(
        buttonLook(r, fill, art), buttonLook(r, fill, art), buttonLook(r, fill, art), placeholder(r, fill, art));
}

// A child whose manifest names a "mask" is masked by that sibling whenever both stand on the
// timeline; `placed` is the child that just came or went.
void applyMasks(rt::MovieClip& clip, const SymbolManifest& m, const std::string& placed)
{
    for (auto& c : m.children) {
        if (!c.properties.hasOwn("mask"))
            continue;
        const std::string maskName = c.properties.get("mask").toString();
        if (c.name != placed && maskName != placed)
            continue;
        auto target = clip.timelineChild(c.name);
        if (target)
            target->setMask(clip.timelineChild(maskName));
    }
}

std::unique_ptr<SymbolLibrary>& slot()
{
    static std::unique_ptr<SymbolLibrary> library;
    static const rt::testing::ResetOnce resetRegistration {"brimble::SymbolLibrary", &SymbolLibrary::resetForTesting};
    return library;
}

} // namespace

SymbolLibrary& SymbolLibrary::instance()
{
    auto& lib = slot();
    if (!lib) {
        lib = std::make_unique<SymbolLibrary>();
        const char* env = std::getenv("BRIMBLE_ASSETS");
        std::filesystem::path dir
            = env && *env ? std::filesystem::path(env) : std::filesystem::path(BRIMBLE_DEFAULT_ASSETS_DIR);
        std::error_code ec;
        if (std::filesystem::is_directory(dir / "symbols", ec))
            lib->loadDirectory(dir / "symbols");
    }
    return *lib;
}

void SymbolLibrary::resetForTesting()
{
    slot().reset();
}

void SymbolLibrary::loadText(std::string_view json, std::string_view source)
{
    rt::Value parsed;
    try {
        parsed = rt::JSON::parse(json);
    } catch (const rt::Error& e) {
        throw rt::ArgumentError(std::string(source) + ": not valid JSON (" + e.message() + ")");
    }
    for (auto& m : SymbolManifest::fromFile(parsed, source))
        add(std::move(m));
}

void SymbolLibrary::loadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw rt::ArgumentError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    loadText(text.str(), file.filename().string());
}

std::size_t SymbolLibrary::loadDirectory(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::size_t before = _symbols.size();
    for (auto& f : files)
        loadFile(f);
    return _symbols.size() - before;
}

void SymbolLibrary::add(SymbolManifest manifest)
{
    std::string name = manifest.qualifiedName();
    if (_symbols.count(name))
        throw rt::ArgumentError("symbol " + name + ": defined twice (" + manifest.source + ")");
    _symbols[name] = std::make_shared<const SymbolManifest>(std::move(manifest));
}

void SymbolLibrary::registerClass(const std::string& qualifiedName, Factory factory)
{
    _classes[qualifiedName] = std::move(factory);
}

void SymbolLibrary::registerBase(const std::string& base, Factory factory, BaseRequirements requirements)
{
    _bases[base] = {std::move(factory), std::move(requirements)};
}

void SymbolLibrary::registerRequirements(const std::string& qualifiedName, BaseRequirements requirements)
{
    _symbolRequirements[qualifiedName] = std::move(requirements);
}

const SymbolLibrary::BaseRequirements* SymbolLibrary::symbolRequirements(std::string_view className) const
{
    auto it = _symbolRequirements.find(key(className));
    return it == _symbolRequirements.end() ? nullptr : &it->second;
}

void SymbolLibrary::registerHook(const std::string& name, Hook hook)
{
    _hooks[name] = std::move(hook);
    _environment.reset();
}

std::string SymbolLibrary::key(std::string_view className) const
{
    std::string k(className);
    if (_symbols.count(k))
        return k;
    auto dot = k.rfind('.');
    if (dot != std::string::npos && k.find("::") == std::string::npos)
        return k.substr(0, dot) + "::" + k.substr(dot + 1);
    return k;
}

bool SymbolLibrary::has(std::string_view className) const
{
    return _symbols.count(key(className)) != 0;
}

const SymbolManifest* SymbolLibrary::manifest(std::string_view className) const
{
    auto it = _symbols.find(key(className));
    return it == _symbols.end() ? nullptr : it->second.get();
}

std::vector<std::string> SymbolLibrary::classNames() const
{
    std::vector<std::string> out;
    for (auto& [k, v] : _symbols)
        out.push_back(k);
    return out;
}

const SymbolLibrary::BaseRequirements* SymbolLibrary::requirements(std::string_view base) const
{
    auto it = _bases.find(base);
    return it == _bases.end() ? nullptr : &it->second.second;
}

bool SymbolLibrary::knowsBase(std::string_view base) const
{
    return base == "MovieClip" || base == "SimpleButton" || _bases.count(base) != 0;
}

FrameScript::Environment SymbolLibrary::environment() const
{
    if (!_environment) {
        FrameScript::Environment& shared = _environment.emplace();
        auto trace = _trace;
        shared.trace = [trace](std::string_view message) {
            if (trace)
                trace(message);
            else
                std::cerr << message << '\n';
        };
        // Hooks are looked up when they run, against a copy taken now: a symbol may outlive its library.
        auto hooks = std::make_shared<std::map<std::string, Hook, std::less<>>>(_hooks);
        shared.hook = [hooks](std::string_view name) -> Hook {
            auto it = hooks->find(name);
            return it == hooks->end() ? Hook() : it->second;
        };
    }
    // Each symbol instance keeps its own record of the listeners its scripts added.
    FrameScript::Environment env;
    env.trace = _environment->trace;
    env.hook = _environment->hook;
    return env;
}

std::shared_ptr<rt::DisplayObject> SymbolLibrary::create(std::string_view className)
{
    auto it = _symbols.find(key(className));
    if (it == _symbols.end())
        throw rt::ArgumentError("no symbol class " + std::string(className));
    return build(it->second, 0);
}

std::shared_ptr<rt::DisplayObject> SymbolLibrary::build(const std::shared_ptr<const SymbolManifest>& m, int depth)
{
    const std::string id = m->qualifiedName();
    if (depth > MaxNesting)
        throw rt::ArgumentError("symbol " + id + ": children nested too deeply (does it contain itself?)");
    Factory factory;
    if (auto c = _classes.find(id); c != _classes.end())
        factory = c->second;
    else if (auto b = _bases.find(m->base); b != _bases.end())
        factory = b->second.first;
    else if (m->base == "MovieClip")
        factory = [] { return SymbolClip::create(); };
    else if (m->base == "SimpleButton") {
        rt::Rectangle r = m->bounds.value_or(rt::Rectangle(0, 0, 10, 10));
        std::uint32_t fill = m->fill;
        rt::Value art = m->properties;
        factory = [r, fill, art] { return simpleButton(r, fill, art); };
    } else
        throw rt::ArgumentError("symbol " + id + ": unknown base " + m->base);

    auto object = factory();
    if (!object)
        throw rt::ArgumentError("symbol " + id + ": its class made no instance");
    object->setName("");
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(object);
    if (!clip) {
        if (!m->children.empty() || !m->scripts.empty() || m->totalFrames > 1)
            throw rt::ArgumentError("symbol " + id + ": a " + m->base + " cannot hold a timeline");
        return object;
    }
    auto* symbol = dynamic_cast<Symbol*>(object.get());
    if (symbol)
        symbol->_manifest = m;
    if (m->bounds)
        PlaceholderArt::draw(clip->graphics(), *m->bounds, m->fill, m->properties);

    // One timeline serves every instance of a symbol at a depth: it holds nothing of an instance.
    std::shared_ptr<const rt::Timeline>& shared = _timelines[{m.get(), depth}];
    if (!shared) {
        auto timeline = std::make_shared<rt::Timeline>();
        timeline->totalFrames = m->totalFrames;
        timeline->labels = m->labels;
        // Children are built when the playhead enters their span, possibly long after this call: they hold
        // what they need, and the library only while it lives.
        auto alive = std::weak_ptr<int>(_alive);
        for (std::size_t i = 0; i < m->children.size(); ++i) {
            rt::Timeline::Placement p;
            p.name = m->children[i].name;
            p.firstFrame = m->children[i].firstFrame;
            p.lastFrame = m->children[i].lastFrame;
            p.create = [this, alive, m, i, depth]() -> std::shared_ptr<rt::DisplayObject> {
                if (alive.expired())
                    return nullptr;
                return buildChild(*m, m->children[i], depth + 1);
            };
            timeline->placements.push_back(std::move(p));
        }
        shared = std::move(timeline);
    }
    std::shared_ptr<const rt::Timeline> timeline = shared;
    rt::MovieClip* raw = clip.get();
    // Most symbols mask nothing: their children are then placed without a look for masks.
    const bool masks = std::any_of(
        m->children.begin(), m->children.end(), [](const auto& c) { return c.properties.hasOwn("mask"); });
    clip->onTimelineChild
        = [raw, symbol, m, masks](const std::string& name, const std::shared_ptr<rt::DisplayObject>& child) {
              if (symbol)
                  symbol->childPlaced(name, child);
              raw->setMember(name, child ? rt::Value(child) : rt::Value::null());
              if (masks)
                  applyMasks(*raw, *m, name);
          };
    // A declared child is a field of the class: null until the art places it, never undefined.
    for (auto& c : m->children) {
        if (c.declared)
            clip->setMember(c.name, rt::Value::null());
    }
    clip->setTimeline(timeline);
    for (auto& v : m->variables)
        clip->setMember(v.name, v.defaultValue);
    auto env = environment();
    if (symbol) {
        symbol->_trace = env.trace;
        symbol->symbolConstructed();
    }
    for (auto& [frame, actions] : m->scripts) {
        rt::Value script = actions;
        clip->addFrameScript(frame - 1, [raw, script, env] { FrameScript::run(script, *raw, env); });
    }
    return object;
}

std::shared_ptr<rt::DisplayObject> SymbolLibrary::buildChild(
    const SymbolManifest& owner, const SymbolManifest::Child& c, int depth)
{
    if (!c.className.empty()) {
        auto it = _symbols.find(key(c.className));
        if (it == _symbols.end())
            throw rt::ArgumentError("symbol " + owner.qualifiedName() + ": child \"" + c.name
                + "\" is of the unknown class " + c.className);
        auto child = build(it->second, depth);
        if (c.rect) {
            child->setX(c.rect->x);
            child->setY(c.rect->y);
        }
        // The art may place a nested symbol enlarged (a small photo frame drawn big on a page).
        if (c.properties.hasOwn("scale")) {
            double scale = c.properties.get("scale").toNumber();
            if (std::isfinite(scale) && scale > 0) {
                child->setScaleX(scale);
                child->setScaleY(scale);
            }
        }
        // A nested symbol the art keeps hidden (a twin of another) neither shows nor takes taps.
        if (c.properties.hasOwn("visible"))
            child->setVisible(c.properties.get("visible").toBoolean());
        return child;
    }
    const rt::Value& p = c.properties;
    // A child's settings are the members of its manifest object, each looked up once, in place.
    const rt::Object* members = p.isObject() ? p.asObject().get() : nullptr;
    auto member = [members](std::string_view key) { return members ? members->find(key) : nullptr; };
    rt::Rectangle r = c.rect.value_or(rt::Rectangle(0, 0, 0, 0));
    const rt::Value* fillMember = member("fill");
    std::uint32_t fill = fillMember ? rt::toUint32(rt::stringToNumber(fillMember->toString())) & 0xFFFFFF : 0xDDDDDD;
    std::shared_ptr<rt::DisplayObject> child;
    if (c.kind == "TextField") {
        auto tf = rt::TextField::create();
        if (c.format)
            tf->setDefaultTextFormat(*c.format);
        if (const rt::Value* v = member("multiline"))
            tf->setMultiline(v->toBoolean());
        if (const rt::Value* v = member("wordWrap"))
            tf->setWordWrap(v->toBoolean());
        if (const rt::Value* v = member("type"))
            tf->setType(v->toString() == "input" ? "input" : "dynamic");
        if (const rt::Value* v = member("selectable"))
            tf->setSelectable(v->toBoolean());
        // A label laid over a button lets the taps through to it from the first frame on.
        if (const rt::Value* v = member("mouseEnabled"))
            tf->setMouseEnabled(v->toBoolean());
        if (c.rect) {
            tf->setWidth(r.width);
            tf->setHeight(r.height);
        }
        const rt::Value* text = member("text");
        tf->setText(text ? text->toString() : "");
        if (const rt::Value* v = member("autoSize")) {
            auto a = v->toString();
            if (a == "left" || a == "center" || a == "right" || a == "none")
                tf->setAutoSize(a);
        }
        child = tf;
    } else if (c.kind == "Shape") {
        child = c.rect ? placeholder({0, 0, r.width, r.height}, fill, p) : rt::Shape::create();
    } else if (c.kind == "Sprite" || c.kind == "MovieClip") {
        std::shared_ptr<rt::Sprite> s;
        if (c.kind == "Sprite")
            s = rt::Sprite::create();
        else
            s = SymbolClip::create();
        if (c.rect)
            PlaceholderArt::draw(s->graphics(), {0, 0, r.width, r.height}, fill, p);
        child = s;
    } else if (c.kind == "SimpleButton") {
        rt::Rectangle box {0, 0, r.width, r.height};
        child = simpleButton(box, fill, p);
    } else if (c.kind == "Bitmap") {
        std::shared_ptr<rt::BitmapData> data;
        int w = rt::toInt32(r.width), h = rt::toInt32(r.height);
        if (w >= 1 && h >= 1 && w <= 2048 && h <= 2048)
            data = rt::BitmapData::create(w, h, true, 0xFF000000u | fill);
        child = rt::Bitmap::create(data);
    }
    if (!child)
        throw rt::ArgumentError("symbol " + owner.qualifiedName() + ": child \"" + c.name + "\" cannot be built");
    child->setX(r.x);
    child->setY(r.y);
    if (const rt::Value* v = member("visible"))
        child->setVisible(v->toBoolean());
    if (const rt::Value* v = member("alpha"))
        child->setAlpha(v->toNumber());
    return child;
}

} // namespace brimble

#pragma once

#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Number.h"
#include "ui/generic/Part.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How the profile page's parts write its texts and hear its taps.
namespace brimble::profilepage {

inline std::string textOf(const std::optional<std::string>& value)
{
    return value.value_or("");
}

// Shrunk to its field when the language writes it longer than the field holds, where it stands.
inline void setTranslated(const std::shared_ptr<rt::TextField>& field, std::string_view key)
{
    if (field)
        TranslationManager::setText(field, key, rt::Value::null(), true, false);
}

inline void setPlain(const std::shared_ptr<rt::TextField>& field, const std::string& text)
{
    if (field)
        FontManager::setFormatedText(field, text);
}

inline void show(const std::shared_ptr<rt::DisplayObject>& object, bool visible)
{
    if (object)
        object->setVisible(visible);
}

inline std::shared_ptr<rt::TextField> codeText(
    double width, double height, const char* font, double size, std::uint32_t color)
{
    auto field = rt::TextField::create();
    field->setDefaultTextFormat(
        rt::TextFormat(std::string(font), size, color, {}, {}, {}, {}, {}, std::string("center")));
    field->setEmbedFonts(true);
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setWidth(width);
    field->setHeight(height);
    return field;
}

// "{key}" replaced at its first occurrence only.
inline std::string replaceFirst(std::string text, std::string_view key, std::string_view value)
{
    auto at = text.find(key);
    if (at != std::string::npos)
        text.replace(at, key.size(), value);
    return text;
}

// The pictures an earlier push of the details left in `item`: each push draws its own set.
inline void removeNamed(const std::shared_ptr<rt::MovieClip>& item, std::string_view prefix)
{
    for (int i = item->numChildren() - 1; i >= 0; --i)
        if (item->getChildAt(i)->name().starts_with(prefix))
            item->removeChildAt(i);
}

inline double stageY(const rt::DisplayObject& item)
{
    return item.localToGlobal(rt::Point(0, item.y())).y;
}

// Tells a tap on an item of the page from the end of a drag: an item pressed and then moved 11
// stage pixels or more before the release was dragged, the page scrolling under the finger. An
// item that never records its press always takes the tap.
class ItemPress {
public:
    void press(rt::Event& event)
    {
        auto* item = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
        if (!item)
            return;
        _item = item->sharedDisplayObject();
        _y = rt::toInt32(stageY(*item));
    }
    // Whether the release is a tap; the pressed item is forgotten either way.
    bool isTap(rt::Event& event)
    {
        auto* item = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
        bool result = true;
        if (item && item == _item.get()) {
            double moved = std::abs(stageY(*item) - _y);
            result = rt::toInt32(moved) < 11;
        }
        _item = nullptr;
        return result;
    }

private:
    std::shared_ptr<rt::DisplayObject> _item;
    std::int32_t _y {0};
};

// The listeners a part of the page keeps on the view's pieces for all its stays: each is heard
// through the part's subscriptions from the stay it was asked in, and again from each arrival.
// Asked again for the same piece and event, as each push of the details asks, a listener stays one.
class StayTaps {
public:
    using Listener = std::function<void(rt::Event&)>;

    void hear(Part& part, const std::shared_ptr<rt::DisplayObject>& target, std::string_view type, Listener fn)
    {
        for (const auto& held : _held)
            if (held.target == target && held.type == type)
                return;
        _held.push_back({target, std::string(type), std::move(fn)});
        if (part.arrived())
            listen(part, _held.back());
    }
    // On each arrival of `part`: its last stay's end let them all go.
    void arrive(Part& part)
    {
        for (const auto& held : _held)
            listen(part, held);
    }

private:
    struct Held {
        std::shared_ptr<rt::DisplayObject> target;
        std::string type;
        Listener fn;
    };
    static void listen(Part& part, const Held& held)
    {
        part.subscriptions().listen(held.target, held.type, [fn = held.fn](rt::Event& event) { fn(event); });
    }

    std::vector<Held> _held;
};

} // namespace brimble::profilepage

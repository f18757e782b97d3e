#pragma once

#include "runtime/text/TextFormat.h"
#include "runtime/values/Value.h"
#include "ui/generic/Part.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class Bitmap;
class Event;
class KeyboardEvent;
class MovieClip;
class StageText;
class TextField;
} // namespace rt

namespace brimble {

// A native text input (the platform's StageText, floating above the display list in stage pixels)
// wrapped in a sprite that takes a designer's text field's place, size, text and format. It keeps
// the native viewport over the placeholder, drives the text-field symbol's states on focus, and can
// be frozen into a picture so that popups can be drawn over it. Every field is registered under an
// identifier ("Screen.fieldName") so that screens find, freeze and dispose theirs.
class NativeText : public Part {
public:
    using Instances = std::vector<std::pair<std::string, std::shared_ptr<NativeText>>>;
    using FocusCallback = std::function<void(const std::shared_ptr<NativeText>&)>;

    static std::shared_ptr<NativeText> create(unsigned numberOfLines = 1);
    ~NativeText() override;

    // The factory: a registered identifier returns its field unchanged.
    static std::shared_ptr<NativeText> replaceInstance(const std::shared_ptr<rt::TextField>& toReplace,
        const std::string& identifier, FocusCallback onFocus = nullptr, const rt::Value& properties = rt::Value::null(),
        const std::optional<rt::TextFormat>& tFormat = std::nullopt, int lineCount = 1, bool forceListeners = false);
    static std::shared_ptr<NativeText> getById(std::string_view identifier);
    static void dispose(std::string_view identifier);
    // The fields whose identifier holds the bare class name followed by more; all without a class.
    // In registration order.
    static std::vector<std::shared_ptr<NativeText>> retrieveByScreen(std::string_view screenClass = {});
    // Whether the device's input mishandles "restrict": an Amazon device, or a system whose leading
    // version number is above 13. Worked out once.
    static bool isBuggy();
    static bool isBuggyFor(std::string_view deviceModel, std::string_view osVersion);
    static void resetForTesting();

    // Sets the native input's options by name; an unknown name is logged and skipped.
    void setProperties(const rt::Value& properties);
    void assignFocus();
    std::string text() const;
    void setText(std::string_view value);
    int maxChars() const;
    void setMaxChars(int value);
    void setTextColor(std::uint32_t value);
    void setTextFormat(const rt::TextFormat& value);
    // Design units; kept in stage pixels.
    void setWidth(double value) override;
    void setHeight(double value) override;
    void render();
    void setForceLowerCase(bool value);
    // Disposes the native input only: the field stays registered and shown.
    void dispose();
    bool isFrozen() const { return _frozen; }
    void freeze(bool replaceWithBitmaps = true);
    void unfreeze();
    virtual void setupEventListeners(bool focusIn = true, bool focusOut = true, bool keyUp = true);

    const std::shared_ptr<rt::StageText>& stageText() const { return st; }
    const std::shared_ptr<rt::Bitmap>& snapshot() const { return _snapshot; }

    FocusCallback onFocus;
    bool defaultEventBehavior {true};
    // Given the field (which a callback may ignore).
    FocusCallback onFocusOutCallback;
    std::function<void()> onChangeCallback;

protected:
    explicit NativeText(unsigned numberOfLines);
    // Copies the placeholder's place, size and text, hides it and takes its place.
    void takePlaceOf(rt::TextField& toReplace);
    virtual void onFocusIn();
    virtual void onFocusOut();
    void onTextInput(rt::KeyboardEvent& event);
    void onChange();
    void toLowerCase();
    std::shared_ptr<rt::MovieClip> getParentAsMovieClip() const;

    // The registry operations, over one registry.
    static void disposeIn(Instances& instances, std::string_view identifier);
    static std::vector<std::shared_ptr<NativeText>> retrieveIn(
        const Instances& instances, std::string_view screenClass);
    static std::shared_ptr<NativeText> findIn(const Instances& instances, std::string_view identifier);

    std::shared_ptr<rt::StageText> st;
    double _scaleRatio;

private:
    void applyFormat();
    // The native field shows on the stage only while the part stands on it.
    void onArrive() override;
    void onLeave() override;

    [[maybe_unused]] unsigned _numberOfLines;
    unsigned _width {0};
    unsigned _height {0};
    std::optional<rt::TextFormat> _textFormat;
    std::shared_ptr<rt::Bitmap> _snapshot;
    bool _frozen {false};
    rt::ListenerId _lowerCaseListener {0};
};

} // namespace brimble

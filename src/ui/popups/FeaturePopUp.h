#pragma once

// The frame every feature popup shares: construction only stores arguments; the display is built
// once the screen manager has put the popup on the stage; the close path plays the click sound and
// the art's "Exit" animation and, at its end, takes the popup away while it is still the current
// one. A popup that the manager replaced in the meantime leaves the later popup alone.

#include "ui/generic/Screen.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class DisplayObject;
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

class IScreenManager;

class FeaturePopUp : public Screen {
public:
    using Callback = std::function<void()>;

    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    // The manager whose current popup the family closes; the registration of the popups sets it.
    static void setScreenManager(const std::shared_ptr<IScreenManager>& manager);
    static std::shared_ptr<IScreenManager> screenManager();

    // Whether the close path has started.
    bool isClosing() const { return _closing; }

    // Design-width scale and centre: the dialog stands `lift` units above the stage's bottom edge.
    static void place(rt::DisplayObject& symbol, double lift = 0);
    // A bottom sheet: `animation` at the stage's width scale, placed so that `sheet`, inside it,
    // spans the stage from its left edge and stands on its bottom edge, `overhang` stage pixels
    // past it. The sheet's own place is what counts: the animation's origin and height are its
    // motion's, not the sheet's.
    static void placeOnBottomEdge(rt::DisplayObject& animation, const rt::DisplayObject& sheet, double overhang = 0);
    static std::shared_ptr<rt::MovieClip> createSymbol(std::string_view className);

    // The text operations; a field the art lacks is ignored.
    static void setText(const std::shared_ptr<rt::TextField>& field, std::string_view key);
    static void setFormatted(const std::shared_ptr<rt::TextField>& field, std::string_view text);
    // A short label (19 characters at most) is set in size 32; a longer one keeps the art's size.
    static void setButtonLabel(const std::shared_ptr<rt::TextField>& label, std::string_view key);
    static void playClickSound();
    // Tells the player that the address a button meant to open (a page, an app, a store) cannot be
    // opened on this device.
    static void tellCannotOpen();
    // The text with the first occurrence of `placeholder` replaced.
    static std::string replaceFirst(std::string text, std::string_view placeholder, std::string_view value);
    // "Get N free coins!" with the coins a validated address earns.
    static std::string emailRewardText();

    static constexpr std::string_view EXIT_LABEL = "Exit";
    static constexpr std::string_view EXIT_COMPLETED = "ExitAnimationCompleted";

protected:
    FeaturePopUp();
    // Builds the display; runs once, on the first stay on the stage.
    virtual void build() = 0;
    void onArrive() override;

    // The wrapper shape: a new `wrapper` symbol added to this popup, with a new `contentSymbol` put
    // into its child `content`; returns the wrapper and sets `content`.
    std::shared_ptr<rt::MovieClip> wrap(
        std::string_view wrapper, std::string_view contentSymbol, std::shared_ptr<rt::MovieClip>& content);
    // Clicks on `target` run `handler` while this popup lives.
    void onClick(const std::shared_ptr<rt::DisplayObject>& target, Callback handler);
    // The shared close path on the symbol that carries the exit: click sound, `exitLabel`, and at
    // "ExitAnimationCompleted" the removal and then `closed`, both only while this is the current
    // popup. A second close restarts the exit; the end is handled once. `beforeRemoval` runs at
    // that end just before the removal, on the same condition.
    void close(const std::shared_ptr<rt::MovieClip>& animation, Callback closed = nullptr,
        std::string_view exitLabel = EXIT_LABEL, bool clickSound = true, Callback beforeRemoval = nullptr);
    // Whether this popup is the manager's current one.
    bool isCurrent() const;
    // Takes this popup off the stage when it is the current one; tells whether it was.
    bool removeIfCurrent();

private:
    bool _built {false};
    bool _closing {false};
    bool _exitPending {false};
};

} // namespace brimble

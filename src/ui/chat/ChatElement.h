#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Part.h"

#include <memory>
#include <optional>
#include <string>

namespace rt {
class Shape;
class TextField;
} // namespace rt

namespace brim {
class BrimApp;
class BrimMessage;
} // namespace brim

namespace brimble {

// The base of every row of the chat list: the message it shows, the opponent's display name, and
// the pieces several rows share (the time line under a bubble, the light-blue context box and its
// centred text). A row's x = 0 is the middle of the design width and y = 0 its top; rows build
// their content once, when first added to the stage, and take no touches unless a part asks.
class ChatElement : public Part {
public:
    const rt::ClassInfo& classInfo() const override;

    // How long ago a message was sent ("a few moments ago", "3 days"...), with the name of the
    // sibling app first when it was written in another app of the family. `timestamp` is in
    // seconds since 1970.
    static std::string getDisplayedTimeFromTimestamp(
        double timestamp, const std::shared_ptr<brim::BrimApp>& fromApp = nullptr);

    const std::shared_ptr<brim::BrimMessage>& message() const { return _message; }
    const std::shared_ptr<rt::TextField>& timeTextfield() const { return _timeTextfield; }
    const std::shared_ptr<rt::Shape>& contextBackground() const { return _contextBackground; }
    // The time line as the row drew it; none before the row is built.
    const std::optional<std::string>& shownTime() const { return _shownTime; }
    // Says again how long ago the message was sent, by the loop's clock, keeping the time line
    // where the row placed it; whether the text changed.
    bool refreshTime();

protected:
    ChatElement();

    virtual std::shared_ptr<rt::TextField> createContextTextfield(const std::string& text);
    virtual void createContextBackground(double paddingY, double textHeight);
    virtual void createTimeTextfield(const std::shared_ptr<brim::BrimMessage>& message, bool isUser);
    // Which point of the time line stays put when its text changes width.
    enum class TimeAnchor { Left, Centre, Right };
    // Places the time line with its left edge, middle or right edge at `x`.
    void placeTimeTextfield(double x, TimeAnchor anchor);
    // The row's content, built on its first arrival on the stage.
    void onFirstArrival() final;
    virtual void build() = 0;

    std::shared_ptr<brim::BrimMessage> _message;
    std::shared_ptr<rt::TextField> _timeTextfield;
    std::string _opponentName;
    std::shared_ptr<rt::Shape> _contextBackground;
    std::optional<std::string> _shownTime;

private:
    void sizeTimeTextfield();

    std::shared_ptr<brim::BrimMessage> _timeMessage;
    double _timeAnchorX {0};
    TimeAnchor _timeAnchor {TimeAnchor::Left};
};

} // namespace brimble

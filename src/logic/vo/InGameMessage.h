/*
 * Holds the content and display settings of one in-game popup as public fields, with read-only
 * getters beside them. Header, message and button texts are stored as language maps and go through
 * localized() when read, while names, actions and links are returned as stored.
 */
#pragma once

#include "logic/vo/LocalizedModel.h"

#include <limits>
#include <optional>
#include <string>

namespace brimble {

// A message the server schedules for display inside the game: a popup with a header, a text and
// one or two buttons, its texts per language. The in-game message controller fills it.
class InGameMessage : public LocalizedModel {
    RT_CLASS(InGameMessage)
public:
    explicit InGameMessage(std::string identity = "");

    const std::optional<std::string>& name() const { return _name; }
    // The whole language map, not the text picked from it as header() gives.
    const rt::Value& rawHeader() const { return _header; }
    std::optional<std::string> header() const { return localized(_header); }
    std::optional<std::string> message() const { return localized(_message); }
    std::optional<std::string> button1Text() const { return localized(_button1Text); }
    std::optional<std::string> button2Text() const { return localized(_button2Text); }
    const std::optional<std::string>& frequency() const { return _frequency; }
    double priority() const { return _priority; }
    double lastDisplay() const { return _lastDisplay; }
    const std::optional<std::string>& trackingRef() const { return _trackingRef; }
    const std::optional<std::string>& button1Action() const { return _button1Action; }
    const std::optional<std::string>& button1Link() const { return _button1Link; }
    // The second button's getters do not consult this flag, so a caller must test it before
    // showing that button.
    bool useButton2() const { return _useButton2; }
    const std::optional<std::string>& button2Action() const { return _button2Action; }
    const std::optional<std::string>& button2Link() const { return _button2Link; }

    std::optional<std::string> _name;
    std::optional<std::string> _frequency;
    // NaN marks a priority or last display that was never set. Each ordered comparison with NaN is
    // false, so test for it before sorting or comparing times.
    double _priority {std::numeric_limits<double>::quiet_NaN()};
    double _lastDisplay {std::numeric_limits<double>::quiet_NaN()};
    std::optional<std::string> _trackingRef;
    // Each text map starts as an empty object of its own, so the lookup has an object to search
    // before the message is filled.
    rt::Value _header {rt::Value::newObject()};
    rt::Value _message {rt::Value::newObject()};
    rt::Value _button1Text {rt::Value::newObject()};
    std::optional<std::string> _button1Action;
    std::optional<std::string> _button1Link;
    bool _useButton2 {false};
    rt::Value _button2Text {rt::Value::newObject()};
    std::optional<std::string> _button2Action;
    std::optional<std::string> _button2Link;

private:
    std::optional<std::string> localized(const rt::Value& map) const;
};

} // namespace brimble

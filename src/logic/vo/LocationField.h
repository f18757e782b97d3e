#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rt {
class TextField;
}

namespace brimble {

// A text field registered to show a player's location: held weakly, forgotten while it is off the
// stage and taken again when it comes back; the listeners it adds die with this object.
class LocationField {
public:
    using TextProvider = std::function<std::string()>;

    LocationField() = default;
    LocationField(const LocationField&) = delete;
    LocationField& operator=(const LocationField&) = delete;

    void registerField(const std::shared_ptr<rt::TextField>& field, TextProvider text);
    // Shows the current text in the field, when one is registered and on hand.
    void fill() const;
    std::shared_ptr<rt::TextField> field() const { return _field.lock(); }

private:
    std::weak_ptr<rt::TextField> _registered;
    std::weak_ptr<rt::TextField> _field;
    TextProvider _text;
    std::shared_ptr<int> _lifetime {std::make_shared<int>(0)};
};

} // namespace brimble

/*
 * Writes a provider's text into a weakly held text field, at registration and at each fill(). One
 * pointer remembers the field while it is off the stage, so that the other, which fill() uses, can
 * be restored on its return.
 */
#include "logic/vo/LocationField.h"

#include "core/translations/FontManager.h"
#include "runtime/display/TextField.h"

namespace brimble {

void LocationField::registerField(const std::shared_ptr<rt::TextField>& field, TextProvider text)
{
    _registered = field;
    _field = field;
    _text = std::move(text);
    if (field) {
        std::weak_ptr<int> lifetime = _lifetime;
        field->addEventListener("addedToStage", lifetime, [this] { _field = _registered; });
        field->addEventListener("removedFromStage", lifetime, [this] { _field.reset(); });
    }
    fill();
}

void LocationField::fill() const
{
    auto field = _field.lock();
    if (!field)
        return;
    FontManager::setFormatedText(field, _text ? _text() : std::string());
}

} // namespace brimble

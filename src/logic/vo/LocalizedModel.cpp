/*
 * Ties a platform model to the interface language: texts are looked up in the language current at
 * the call, and a language change marks the model changed and passes it to the store. Listening
 * starts in the constructor and ends at remove() or destruction, whichever comes first.
 */
#include "logic/vo/LocalizedModel.h"

#include "brimsdk/core/Store.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/SettingsController.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

LocalizedModel::LocalizedModel(std::string identity)
    : BrimModel(std::move(identity))
{
    // Removed in remove() and in the destructor, so the listener never outlives the model.
    _languageListener = Listener<std::string>::create([this] { onUpdateLanguage(); });
    SettingsController::updatedLanguage().add(_languageListener);
}

LocalizedModel::~LocalizedModel()
{
    SettingsController::updatedLanguage().remove(_languageListener);
}

rt::Value LocalizedModel::getLocalizedProperty(const rt::Value& data) const
{
    return TranslationManager::localizedMember(data, SettingsController::language());
}

void LocalizedModel::onUpdateLanguage()
{
    // The store takes a shared pointer. A model that no shared_ptr owns, or one already being
    // destroyed, has none to give, so the change is ignored.
    auto self = std::static_pointer_cast<brim::BrimModel>(weak_from_this().lock());
    if (!self)
        return;
    setState(STATE_CHANGED);
    brim::Store::instance().updateModel(self, true, false);
}

brim::BrimModelPtr LocalizedModel::remove()
{
    SettingsController::updatedLanguage().remove(_languageListener);
    return BrimModel::remove();
}

RT_REFLECT(LocalizedModel, "com.corvane.brimble.logic.vo::LocalizedModel", brim::BrimModel)
{
}

} // namespace brimble

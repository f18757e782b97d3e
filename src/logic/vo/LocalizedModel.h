#pragma once

#include "async/Listener.h"
#include "brimsdk/core/BrimModel.h"

#include <string>

namespace brimble {

// A platform model whose texts come per interface language ({"en": ..., "fr": ...}); it is
// announced as changed, without a database write, whenever the interface language changes.
class LocalizedModel : public brim::BrimModel {
    RT_CLASS(LocalizedModel)
public:
    explicit LocalizedModel(std::string identity = "");
    ~LocalizedModel() override;

    // The entry of the interface language, else the English one, else null.
    virtual rt::Value getLocalizedProperty(const rt::Value& data) const;
    virtual void onUpdateLanguage();
    // Stops listening to language changes, then leaves the store.
    brim::BrimModelPtr remove() override;

private:
    Listener<std::string>::Ref _languageListener;
};

} // namespace brimble

#pragma once

// Stand-in of the translation service, kept to the operations the start-up calls: an English
// table with the texts the start-up and the controllers' shared error popups show.

#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class TextField;
}

namespace brimble {

class TranslationManager {
public:
    TranslationManager() = delete;

    // Loads the text tables of the interface language (the English table here).
    static void init();
    // The translation of the key with each "{name}" filled from the member `name` of values; a key
    // the table does not have gives the key itself.
    static std::string getText(std::string_view key, const rt::Value& values = rt::Value::null());
    // Puts the translation into the text field. Fitting the font and centring belong to the
    // toolkit's text helpers; here the text is set as it is.
    static void setText(const std::shared_ptr<rt::TextField>& textfield, std::string_view translationKey,
        const rt::Value& values = rt::Value::null(), bool resize = false, bool center = false);

    static bool initialized();
    static void resetForTesting();
};

} // namespace brimble

/*
 * Looks texts up in a built-in English table and fills their "{name}" placeholders from an object
 * of values. Setting a text field goes through the same lookup, which falls back to the key when
 * the table has no entry. The initialized flag is only recorded: lookups work before init, and a
 * reset leaves the table alone.
 */
#include "ui/TranslationManager.h"

#include "runtime/display/TextField.h"

#include <map>

namespace brimble {

namespace {

bool s_initialized = false;

// The transparent comparator std::less<> lets find take a string_view without building a
// std::string. The table is built on the first call and shared afterwards.
const std::map<std::string, std::string, std::less<>>& englishTable()
{
    static const std::map<std::string, std::string, std::less<>> table {
        {"LOADING_DATA", "Loading..."},
        {"OK_BTN", "OK"},
        {"UPDATE_BTN", "Update"},
        {"UNSUPPORTED_VERSION_POPUP_TITLE", "Update required"},
        {"UNSUPPORTED_VERSION_POPUP_BODY", "This version of Brimble is no longer supported. Please update the game."},
        {"NO_NETWORK_POPUP_TITLE", "No connection"},
        {"NO_NETWORK_POPUP_BODY", "Brimble needs an internet connection. Please check your network and try again."},
        {"AUTHENTICATION_ERROR_POPUP_TITLE", "Signed out"},
        {"AUTHENTICATION_ERROR_POPUP_BODY", "Your session has expired. Please sign in again."},
        {"SERVER_ERROR_POPUP_TITLE", "Something went wrong"},
        {"SERVER_ERROR_POPUP_BODY", "The server could not handle the request. Please try again later."},
        {"USERNAME_INVALID_POPUP_TITLE", "Invalid username"},
        {"USERNAME_INVALID_LENGTH_ERROR", "Your username must be between 3 and 20 characters long."},
        {"USERNAME_LEADING_LETTER_ERROR", "Your username must start with a letter."},
        {"USERNAME_INVALID_CHARACTERS_ERROR", "Your username may only contain letters, digits and underscores."},
        {"USERNAME_TAKEN_ERROR", "This username is already taken."},
        {"INVALID_EMAIL_ERROR_POPUP_TITLE", "Invalid e-mail address"},
        {"INVALID_EMAIL_ERROR_POPUP_BODY", "Please enter a valid e-mail address."},
    };
    return table;
}

// One pass over the text, so that a filled-in value (a player's name, say) is never read as a
// placeholder itself.
std::string fill(const std::string& text, const rt::Object& values)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t open = text.find('{', at);
        std::size_t close = open == std::string::npos ? std::string::npos : text.find('}', open + 1);
        // No complete placeholder is left, either because there is no "{" or because the last one
        // is never closed, so the rest is copied unchanged.
        if (close == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, open - at);
        std::string_view name(text.data() + open + 1, close - open - 1);
        if (const rt::Value* value = values.find(name)) {
            out += value->toString();
            at = close + 1;
        } else {
            // For an unknown name only the brace is copied and the scan resumes right behind it,
            // so a placeholder inside is still found: "{x {name}" with name "Ada" first tries "x
            // {name", then gives "{x Ada".
            out += '{';
            at = open + 1;
        }
    }
    return out;
}

} // namespace

void TranslationManager::init()
{
    s_initialized = true;
}

std::string TranslationManager::getText(std::string_view key, const rt::Value& values)
{
    const auto& table = englishTable();
    auto found = table.find(key);
    std::string text = found == table.end() ? std::string(key) : found->second;
    // Without an object of values the placeholders stay in the text. A key used as its own text is
    // filled too, so "{a}" with a = "B" gives "B".
    return values.isObject() ? fill(text, *values.asObject()) : text;
}

void TranslationManager::setText(const std::shared_ptr<rt::TextField>& textfield, std::string_view translationKey,
    const rt::Value& values, bool, bool)
{
    // A null field is skipped, and the two unnamed flags have no effect here.
    if (textfield)
        textfield->setText(getText(translationKey, values));
}

bool TranslationManager::initialized()
{
    return s_initialized;
}

void TranslationManager::resetForTesting()
{
    s_initialized = false;
}

} // namespace brimble

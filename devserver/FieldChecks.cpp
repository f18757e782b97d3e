/*
 * Checks request fields against a table of rules for the service that received them. A rule bounds
 * a field's size and may also ask for a form, such as a date. The first field to break a rule,
 * query before form, decides the refusal; a field without a rule passes unchecked.
 */
#include "FieldChecks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

namespace devserver {

namespace {

enum class Form { Text, Email, Date, Gender, Boolean };

// A name may have several rules in one table, and a value has to fit them all. The game's "email"
// uses this: 254 bytes on any path, and the form of an address on "/user/update/" as well.
struct Rule {
    const char* name;
    size_t maxBytes;
    Form form {Form::Text};
    const char* path {nullptr}; // the form is checked on this path only; the bound on every one
};

// The game server's fields: names as a person has them, texts a player types, tokens and ids of
// their platforms. The JSON lists and objects have room for what the client batches.
constexpr Rule gameRules[] = {
    {"firstName", 64},
    {"lastName", 64},
    {"description", 500},
    {"feedback", 2000},
    {"pushToken", 512},
    {"deviceType", 32},
    {"locale", 35},
    {"albumId", 128},
    {"fuid", 64},
    {"fbId", 64},
    {"reason", 200},
    {"ref", 128},
    {"type", 64},
    {"counter", 128},
    {"cId", 128},
    {"emailAddress", 254},
    {"phoneNumber", 32},
    {"flags", 16 * 1024},
    {"events", 256 * 1024},
    {"email", 254},
    {"email", 254, Form::Email, "/user/update/"},
    {"gender", 16, Form::Gender, "/user/update/"},
};

// The platform's: the profile's members, the device ids, chat groups and reports.
constexpr Rule platformRules[] = {
    {"firstName", 64},
    {"lastName", 64},
    {"description", 500},
    {"location", 200},
    {"locale", 35},
    {"deviceId", 128},
    {"deviceIds", 8 * 1024},
    {"deviceType", 32},
    {"pushToken", 512},
    {"topic", 100},
    {"reason", 500},
    {"pictureUrl", 2048},
    {"email", 254},
    {"gender", 16, Form::Gender},
    {"birthdate", 10, Form::Date},
    {"markAsRead", 5, Form::Boolean},
};

bool isGender(const std::string& text)
{
    // As the social network and the profile spell it; empty: not told.
    return text.empty() || text == "male" || text == "female";
}

// The size comes first, so it holds on paths where the form is not checked. The path is compared
// whole: "/user/update" without its last slash does not match "/user/update/".
bool fits(const Rule& rule, const std::string& path, const std::string& value)
{
    if (value.size() > rule.maxBytes)
        return false;
    if (rule.path && path != rule.path)
        return true;
    switch (rule.form) {
    case Form::Text:
        return true;
    case Form::Email:
        // An empty address or date passes, while an empty Boolean is refused below.
        return value.empty() || isEmailAddress(value);
    case Form::Date:
        return value.empty() || isCalendarDate(value);
    case Form::Gender:
        return isGender(value);
    case Form::Boolean:
        return value == "true" || value == "false" || value == "1" || value == "0";
    }
    return false;
}

// Goes on past a rule that fits, since a later one may have the same name, and looks at repeated
// fields one by one, so a bad second value is found too. The rule is returned so that the caller
// can choose its error by name.
template<size_t N>
const Rule* brokenRule(const Rule (&rules)[N], const std::string& path, const FormFields& query, const FormFields& form)
{
    for (const FormFields* fields : {&query, &form}) {
        for (const auto& [name, value] : *fields) {
            for (const Rule& rule : rules) {
                if (name == rule.name && !fits(rule, path, value))
                    return &rule;
            }
        }
    }
    return nullptr;
}

} // namespace

bool isEmailAddress(const std::string& text)
{
    if (text.size() > 254)
        return false;
    // The lambda takes unsigned char so that bytes of 0x80 and up do not turn negative and count
    // as control characters.
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return false;
    auto at = text.find('@');
    // The index of "@" is also the length of the local part, so 1 to 64 bytes are accepted before
    // it.
    if (at == std::string::npos || at == 0 || at > 64 || text.find('@', at + 1) != std::string::npos)
        return false;
    auto dot = text.rfind('.');
    return dot != std::string::npos && dot > at + 1 && dot + 1 < text.size();
}

bool isCalendarDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    // With digits established here, std::stoi below cannot throw.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    int year = std::stoi(text.substr(0, 4));
    int month = std::stoi(text.substr(5, 2));
    int day = std::stoi(text.substr(8, 2));
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month has to be in range before it indexes days.
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    // 2024-02-29 passes, as 2024 divides by 4; 1900-02-29 does not, as 1900 divides by 100 but not
    // by 400.
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<Reply> refusedField(
    const std::string& service, const std::string& path, const FormFields& query, const FormFields& form)
{
    if (service == "game") {
        if (brokenRule(gameRules, path, query, form))
            return Reply::json(nlohmann::ordered_json {{"error", "GENERIC_ERROR"}});
    } else if (service == "platform") {
        if (const Rule* rule = brokenRule(platformRules, path, query, form))
            return Reply::json(nlohmann::ordered_json {
                {"error", std::strcmp(rule->name, "email") == 0 ? "INVALID_EMAIL" : "INVALID_INPUT"}});
    }
    return std::nullopt;
}

} // namespace devserver

#include "brimsdk/utils/BrimUtils.h"

#include "runtime/json/FormEncoding.h"

namespace brim {

namespace {

// The address and number checks run on user text of any length, so they scan by hand what the
// expressions describe instead of running a backtracking engine over it.

bool isAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isWordChar(unsigned char c)
{
    return isAsciiAlnum(c) || c == '_';
}

// '.' matches anything but a line terminator: \n, \r, U+2028 and U+2029.
bool hasLineTerminator(std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' || s[i] == '\r')
            return true;
        if (i + 2 < s.size() && static_cast<unsigned char>(s[i]) == 0xE2 && static_cast<unsigned char>(s[i + 1]) == 0x80
            && (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9))
            return true;
    }
    return false;
}

} // namespace

bool BrimUtils::static_isValidEmailAddress(std::string_view email)
{
    // An alphanumeric first character; some "@" after it that is followed by an alphanumeric; and a
    // last "." beyond that, followed by two to four word characters up to the end.
    if (email.empty() || !isAsciiAlnum(email[0]) || hasLineTerminator(email))
        return false;
    std::size_t lastDot = email.rfind('.');
    if (lastDot == std::string_view::npos)
        return false;
    std::size_t suffix = email.size() - lastDot - 1;
    if (suffix < 2 || suffix > 4)
        return false;
    for (std::size_t i = lastDot + 1; i < email.size(); ++i) {
        if (!isWordChar(email[i]))
            return false;
    }
    for (std::size_t at = 1; at + 2 <= lastDot; ++at) {
        if (email[at] == '@' && isAsciiAlnum(email[at + 1]))
            return true;
    }
    return false;
}

bool BrimUtils::static_isValidPhoneNumber(std::string_view phoneNumber)
{
    std::string_view rest = phoneNumber;
    if (!rest.empty() && rest.front() == '+')
        rest.remove_prefix(1);
    if (rest.size() < 3)
        return false;
    for (char c : rest) {
        if (!((c >= '0' && c <= '9') || c == ' ' || c == '(' || c == ')' || c == '-'))
            return false;
    }
    return true;
}

bool BrimUtils::hasKeys(const rt::Value& obj)
{
    if (obj.isObject())
        return !obj.asObject()->empty();
    if (obj.isArray()) {
        const auto& array = obj.asArray();
        const rt::Object* named = array->namedOrNull();
        return array->length() > 0 || (named && !named->empty());
    }
    return false;
}

rt::Value BrimUtils::static_toArray(const rt::Value& iterable)
{
    auto result = rt::Array::create();
    if (iterable.isArray()) {
        result->items = iterable.asArray()->items;
    } else if (iterable.isObject()) {
        for (const auto& [name, value] : iterable.asObject()->entries())
            result->push(value);
    }
    return rt::Value(result);
}

rt::URLVariables BrimUtils::static_objectToURLVariables(const rt::Value& object)
{
    rt::URLVariables variables;
    for (auto& [name, value] : rt::FormEncoding::fields(object))
        variables.set(name, rt::Value(std::move(value)));
    return variables;
}

} // namespace brim

/*
 * Keeps the stored player record in one process-wide pointer and builds the short name and the
 * flag object. Saving shares the record itself, so later changes to it show through getStoredUser.
 */
#include "logic/User.h"

#include "runtime/values/Text.h"

namespace brimble {

namespace {

std::shared_ptr<User>& storedUser()
{
    static std::shared_ptr<User> user;
    return user;
}

} // namespace

std::shared_ptr<User> User::getStoredUser()
{
    return storedUser();
}

std::string User::getFbName(const std::string& firstName, const std::string& lastName)
{
    std::string name = firstName;
    // "Ann" and "Lee" give "Ann L."; an empty first name gives "L.".
    if (!lastName.empty()) {
        if (!name.empty())
            name += ' ';
        name += rt::utf16CharAt(lastName, 0);
        name += '.';
    }
    return name;
}

void User::saveLocally()
{
    // Requires a record already owned by a shared_ptr; otherwise shared_from_this throws.
    storedUser() = shared_from_this();
}

void User::removeLocally()
{
    storedUser().reset();
}

void User::resetForTesting()
{
    storedUser().reset();
    userRegion.reset();
}

rt::Value User::getFlags() const
{
    rt::Value flags = rt::Value::newObject();
    // A flag without a stored value reads as true.
    for (const auto& name : _flags)
        flags.set(name, _flagValues.hasOwn(name) ? _flagValues.get(name) : rt::Value(true));
    return flags;
}

void User::setFlag(const std::string& flag, const rt::Value& value)
{
    _flags.insert(flag);
    _flagValues.set(flag, value);
}

void User::setFlagsFromObject(const rt::Value& flags)
{
    // Cleared first, so a non-object argument leaves no flags.
    _flags.clear();
    _flagValues = rt::Value::newObject();
    if (!flags.isObject())
        return;
    for (const auto& [name, value] : flags.asObject()->entries())
        setFlag(name, value);
}

} // namespace brimble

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

} // namespace brimble

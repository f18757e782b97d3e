#pragma once

#include "runtime/values/Value.h"

#include <optional>
#include <string>

namespace brimble {

class BrimUtil {
public:
    BrimUtil() = delete;

    // The name a platform profile is shown under: "First L.", "First", "L.", else the user name,
    // else "?". Never empty.
    static std::string getBrimDisplayName(const std::optional<std::string>& firstName,
        const std::optional<std::string>& lastName, const std::optional<std::string>& userName);

    // The same for any profile with firstName, lastName and userName members or accessors (texts,
    // optional texts or dynamic values); an absent profile is shown as "?".
    template<typename Profile> static std::string getBrimDisplayName(const Profile* profile)
    {
        if (!profile)
            return "?";
        if constexpr (requires { profile->firstName(); })
            return getBrimDisplayName(text(profile->firstName()), text(profile->lastName()), text(profile->userName()));
        else
            return getBrimDisplayName(text(profile->firstName), text(profile->lastName), text(profile->userName));
    }

private:
    static std::optional<std::string> text(const std::string& s) { return s; }
    static std::optional<std::string> text(const std::optional<std::string>& s) { return s; }
    static std::optional<std::string> text(const rt::Value& v)
    {
        if (v.isNullish())
            return std::nullopt;
        return v.toString();
    }
};

} // namespace brimble

/*
 * Builds an app record, registers its members for reflection and picks the address that opens the
 * app from its list.
 */
#include "brimsdk/core/BrimApp.h"

#include "brimsdk/core/ModelVectors.h"

namespace brim {

BrimApp::BrimApp(std::string identity)
    : BrimModel(std::move(identity))
    , _openURLs(ModelVectors::strings())
{
}

std::set<std::string> BrimApp::doNotParse() const
{
    // Adds to the base class's exclusions; the name must match the field registered below.
    auto names = BrimModel::doNotParse();
    names.insert("_authToken");
    return names;
}

RT_REFLECT(BrimApp, "com.corvane.brimsdk.models::BrimApp", BrimModel)
{
    RT_FIELD(_displayName).internal();
    RT_FIELD(_iconURL).internal();
    RT_FIELD(_installURL).internal();
    RT_FIELD(_numEvents).internal();
    RT_FIELD(_availableToUser).internal();
    RT_FIELD(_host).internal();
    RT_FIELD(_authToken).internal();
    RT_FIELD(_openURLs).internal().type(rt::vectorTypeName("String"));
    c.accessor("displayName", &BrimApp::displayName);
    c.accessor("numPendingEvents", &BrimApp::numPendingEvents);
    c.accessor("host", &BrimApp::host);
    c.accessor("authToken", &BrimApp::authToken);
}

std::optional<std::string> BrimApp::openURL() const
{
    // The field is public, so it can be replaced by a null pointer after construction.
    if (!_openURLs)
        return std::nullopt;
    // Entries that are empty or not strings are passed over: for null, "" and "abc:" the result is
    // "abc:".
    for (const auto& url : _openURLs->items) {
        if (url.isString() && !url.asString().empty())
            return url.asString();
    }
    return std::nullopt;
}

} // namespace brim

#include "platform/SingleSignOnManager.h"

#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "platform/native/SingleSignOn.h"

namespace brimble {

SingleSignOnManager::SingleSignOnManager()
{
    if (SingleSignOn::supported())
        _ane = std::make_unique<SingleSignOn>(accessGroup());
}

SingleSignOnManager::~SingleSignOnManager() = default;

std::string SingleSignOnManager::accessGroup()
{
    return (GameConstants::isInHouse ? GameConfig::KEYCHAIN_INHOUSE_TEAM_ID : GameConfig::KEYCHAIN_TEAM_ID)
        + ".com.corvane";
}

bool SingleSignOnManager::isSupported()
{
    return SingleSignOn::supported();
}

void SingleSignOnManager::setLoginCredentials(const std::string& credentials)
{
    if (!_ane || _saved)
        return;
    _ane->setValueForKey(SSO_KEY, credentials);
    _saved = true;
}

void SingleSignOnManager::getLoginCredentials(std::function<void(const std::optional<std::string>&)> callback)
{
    if (_ane)
        _ane->getValueForKey(SSO_KEY, std::move(callback));
}

void SingleSignOnManager::removeLoginCredentials()
{
    if (!_ane)
        return;
    _ane->removeValueForKey(SSO_KEY);
    _saved = false;
}

} // namespace brimble

/*
 * Stores the shop lists and announces each change under the key that getAttr maps back to the
 * field. Setters store before they announce, because value-taking callbacks get what getAttr reads
 * at that moment.
 */
#include "logic/proxy/OffersProxy.h"

#include "logic/vo/Genre.h"

namespace brimble {

OffersProxy::OffersProxy()
{
    s_instance = this;
}

OffersProxy::~OffersProxy()
{
    // A proxy constructed later has already taken the pointer over and must keep it.
    if (s_instance == this)
        s_instance = nullptr;
}

void OffersProxy::setAllGenreList(GenreMap value)
{
    _allGenreList = std::move(value);
    triggerUpdate(onUpdateAllGenreList);
}

void OffersProxy::setRequestedGenreLocales(rt::Value value)
{
    _requestedGenreLocales = std::move(value);
    triggerUpdate(onUpdateRequestedGenreLocales);
}

void OffersProxy::setAvailableGenreLocales(rt::Value value)
{
    _availableGenreLocales = std::move(value);
    triggerUpdate(onUpdateAvailableGenreLocales);
}

void OffersProxy::setPowerupsList(std::optional<PowerUpPacks> value)
{
    _powerupsList = std::move(value);
    triggerUpdate(onUpdatePowerupsList);
}

void OffersProxy::updatePlaylistActivation(const Genre& genre)
{
    if (!genre.getId())
        return;
    auto found = _allGenreList.find(*genre.getId());
    if (found == _allGenreList.end() || !found->second)
        return;
    // The Genre is shared, so whoever holds the stored pointer sees the change too. With "9"
    // stored as inactive, an active genre "9" switches it on, while an unknown id changes and
    // announces nothing.
    found->second->setActivated(genre.isActivated());
    triggerUpdate(onUpdateAllGenreList);
}

std::any OffersProxy::getAttr(std::string_view key) const
{
    if (key == onUpdateAllGenreList)
        return _allGenreList;
    if (key == onUpdateRequestedGenreLocales)
        return _requestedGenreLocales;
    if (key == onUpdateAvailableGenreLocales)
        return _availableGenreLocales;
    if (key == onUpdatePowerupsList)
        return _powerupsList;
    if (key == onUpdateVipOffersList)
        return _vipOffersList;
    return {};
}

void OffersProxy::purge()
{
    ++_purges;
    // Listeners go before the values are reset, so none of them hears the emptied lists.
    AbstractProxy::purge();
    setAllGenreList({});
    setRequestedGenreLocales(rt::Value::newObject());
    setAvailableGenreLocales(rt::Value::null());
    setPowerupsList(std::nullopt);
}

} // namespace brimble

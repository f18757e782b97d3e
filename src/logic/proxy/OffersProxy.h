/*
 * Declares a proxy whose string keys tie three things together: the listener list, the
 * announcement made by a setter and the field getAttr returns. A new observable field therefore
 * needs a key, a getAttr branch and a triggerUpdate call with that same key.
 */
#pragma once

#include "logic/proxy/AbstractProxy.h"
#include "logic/vo/PowerUpPack.h"
#include "runtime/values/Value.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// A forward declaration is enough for the shared pointers and references here; code that uses a
// Genre's members must include its own header.
class Genre;

// The shop's playlist lists and power-up offers.
class OffersProxy : public AbstractProxy {
public:
    using GenreMap = std::map<std::string, std::shared_ptr<Genre>>;

    static constexpr std::string_view onUpdateAllGenreList = "_allGenreList";
    static constexpr std::string_view onUpdateRequestedGenreLocales = "_requestedGenreLocales";
    static constexpr std::string_view onUpdateAvailableGenreLocales = "_availableGenreLocales";
    static constexpr std::string_view onUpdatePowerupsList = "_powerupsList";
    static constexpr std::string_view onUpdateVipOffersList = "_vipOffersList";

    OffersProxy();
    ~OffersProxy() override;
    // Null before the first proxy is constructed and after the registered one is destroyed.
    static OffersProxy* instance() { return s_instance; }

    // Each setter stores and always announces.
    const GenreMap& getAllGenreList() const { return _allGenreList; }
    void setAllGenreList(GenreMap value);
    const rt::Value& getRequestedGenreLocales() const { return _requestedGenreLocales; }
    void setRequestedGenreLocales(rt::Value value);
    const rt::Value& getAvailableGenreLocales() const { return _availableGenreLocales; }
    void setAvailableGenreLocales(rt::Value value);
    // None until the packs come.
    const std::optional<PowerUpPacks>& getPowerupsList() const { return _powerupsList; }
    void setPowerupsList(std::optional<PowerUpPacks> value);
    // The stored playlist of that id takes over the activation, and the list is announced.
    void updatePlaylistActivation(const Genre& genre);

    // The type inside the std::any is the field's own: for onUpdatePowerupsList that is the
    // optional, so a callback made with ProxyCallback::taking must name
    // std::optional<PowerUpPacks> to receive the packs.
    std::any getAttr(std::string_view key) const override;
    void purge() override;
    int purges() const { return _purges; }

private:
    static inline OffersProxy* s_instance {nullptr};
    GenreMap _allGenreList;
    rt::Value _requestedGenreLocales {rt::Value::newObject()};
    rt::Value _availableGenreLocales;
    std::optional<PowerUpPacks> _powerupsList;
    rt::Value _vipOffersList;
    int _purges {0};
};

} // namespace brimble

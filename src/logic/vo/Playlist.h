#pragma once

#include "brimsdk/core/BrimModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brimble {

// A playlist of the shop catalogue: a platform model, one per id in the model store, filled by the
// catalogue controller. The cover's file part is relative to PIC_URL_PREFIX.
class Playlist : public brim::BrimModel {
    RT_CLASS(Playlist)
public:
    // The cover-art storage directory: a setting, the built-in value by default.
    static constexpr std::string_view DEFAULT_PIC_URL_PREFIX = "https://api.brimble.example/images/facebook/";
    static const std::string& PIC_URL_PREFIX();
    static void setPIC_URL_PREFIX(std::string prefix);

    explicit Playlist(std::string identity = "");

    const std::optional<std::string>& name() const { return _name; }
    // The prefix and the file part; none without a file part.
    std::optional<std::string> picUrl() const;
    std::int32_t price() const { return _price; }
    std::int32_t basePrice() const { return _basePrice; }
    std::uint32_t buyCount() const { return _buyCount; }
    double saleEndDate() const { return _saleEnd; }
    // Copies: changing them does not change the model.
    rt::Value categories() const;
    rt::Value locales() const;
    bool isArtistPlaylist() const;
    bool isInternational() const { return _international; }
    bool isNewRelease() const { return _newRelease; }
    const std::optional<std::string>& releaseDate() const { return _releaseDate; }
    std::int32_t userXP() const { return _userXP; }
    bool getIsActivated() const { return isActivated; }
    void setIsActivated(bool value) { isActivated = value; }
    std::int32_t getSentCount() const { return sentCount; }
    void setSentCount(std::int32_t value) { sentCount = value; }

    static void resetForTesting();

    std::optional<std::string> _name;
    std::optional<std::string> _picUrl;
    std::int32_t _price {0};
    std::int32_t _basePrice {0};
    double _saleEnd {0};
    std::uint32_t _buyCount {0};
    rt::Value _categories {rt::Value::newArray()};
    bool _international {false};
    rt::Value _locales {rt::Value::newArray()};
    bool _newRelease {false};
    std::optional<std::string> _releaseDate;
    std::int32_t _userXP {0};
    std::int32_t sentCount {0};
    bool isActivated {false};
};

} // namespace brimble

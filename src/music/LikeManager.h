#pragma once

#include "music/ILikeManager.h"

#include <memory>
#include <optional>
#include <string>

namespace brimble {

class LikeManager : public ILikeManager {
public:
    // The Open Graph action a like publishes.
    static constexpr std::string_view OG_LIKES = "/me/og.likes";

    LikeManager() = default;

    void setFacebookInterface(std::shared_ptr<brim::IFacebook> value) override { _facebook = std::move(value); }
    const std::shared_ptr<brim::IFacebook>& facebookInterface() const { return _facebook; }

    void isLiked(const rt::Value& objects, const std::string& userId, IsLikedBackEndFunction backEndFunction) override;
    void isLikedDataReady(ReadyCallback isReadyCallback) override;
    void like(const std::shared_ptr<ILikeableObject>& object, BackEndFunction backEndFunction) override;
    void unlike(const std::shared_ptr<ILikeableObject>& object, BackEndFunction backEndFunction) override;

    bool isFacebookEnabled() const;
    // The reply text of a liked-state query.
    void processDataFromBackend(const rt::Value& data);
    void onFail(const rt::Value& evt);

    const std::shared_ptr<IsLikedSearchResults>& results() const { return _results; }

    // The id of an existing like action in the social network's refusal ("...: <actionId>"), when
    // it is one: letters, digits and "_" only, so that no other graph path can be deleted.
    static std::optional<std::string> actionIdFromError(const rt::Value& error);

private:
    void onUnlikeRepost(const rt::Value& reply, const std::string& openGraphUrl);

    std::shared_ptr<brim::IFacebook> _facebook;
    std::shared_ptr<IsLikedSearchResults> _results;
    ReadyCallback _callback;
    // Replies are matched to their query: an older query's late reply is dropped.
    unsigned _query {0};
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble

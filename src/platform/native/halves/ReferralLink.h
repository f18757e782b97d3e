#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rt {
class URLStream;
}

namespace brimble::native {

// Follows a referral link's redirects one by one, without showing a browser, until one leads to
// the app store's web domain; that address is then handed on. A chain that ends anywhere else,
// has a redirect without a Location, fails, or runs past MAX_HOPS opens nothing.
class ReferralLink : public std::enable_shared_from_this<ReferralLink> {
public:
    static constexpr int MAX_HOPS = 10;
    using Open = std::function<void(const std::string& url)>;

    static std::shared_ptr<ReferralLink> follow(const std::string& url, std::string storeDomain, Open open);
    // Whether the address is of the store: http or https on the domain or a host under it.
    static bool isStoreAddress(const std::string& url, const std::string& storeDomain);
    // The address a redirect's Location names, relative ones taken against `base`.
    static std::string resolved(const std::string& base, const std::string& location);

private:
    ReferralLink() = default;
    void request(const std::string& url);
    void onStatus();
    void end();

    std::string _url;
    std::string _storeDomain;
    Open _open;
    int _hops {0};
    std::shared_ptr<rt::URLStream> _stream;
    std::shared_ptr<ReferralLink> _self; // alive while a request runs
};

} // namespace brimble::native

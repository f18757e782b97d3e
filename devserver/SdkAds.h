#pragma once

#include "Reply.h"

#include <optional>
#include <string>

namespace devserver {

struct Call;

// The ad network of the client's simulated ad-mediation SDK: every request is filled with a
// plain creative of the asked size, unless a script answers otherwise.
class SdkAds {
public:
    // GET /ads/fill?format=banner|interstitial&unit=&width=&height=[&keywords=&testing=]
    static Reply fill(const Call& call);
    // The page an ad's link leads to.
    static Reply landing(const Call& call);
};

} // namespace devserver

#pragma once

#include "logic/proxy/AbstractProxy.h"
#include "runtime/values/Value.h"

#include <string_view>

namespace brimble {

// The new-challenge and best-match suggestions.
class MatchProxy : public AbstractProxy {
public:
    static constexpr std::string_view onUpdateNewChallengesDetails = "_newChallengesDetails";
    static constexpr std::string_view onUpdateBestMatchesDetails = "_bestMatchesDetails";

    MatchProxy();
    ~MatchProxy() override;
    static MatchProxy* instance() { return s_instance; }

    const rt::Value& getNewChallengesDetails() const { return _newChallengesDetails; }
    // Always announces.
    void setNewChallengesDetails(rt::Value value);
    // An empty list is created and kept when there is none.
    const rt::Value& getBestMatchesDetails();
    // Announces only a different list object.
    void setBestMatchesDetails(rt::Value value);

    std::any getAttr(std::string_view key) const override;
    void purge() override;
    int purges() const { return _purges; }

private:
    static inline MatchProxy* s_instance {nullptr};
    rt::Value _newChallengesDetails {rt::Value::newArray()};
    rt::Value _bestMatchesDetails;
    int _purges {0};
};

} // namespace brimble

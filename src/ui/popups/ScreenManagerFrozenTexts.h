#pragma once

// The native text fields frozen while something stands over the screen: each reason freezes the
// fields on display as it comes, and a field thaws once no reason that froze it still holds.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimble {

class NativeText;

class ScreenManagerFrozenTexts {
public:
    void freeze(std::string_view reason);
    // A reason that froze nothing, or is already released, thaws nothing.
    void unfreeze(std::string_view reason);

private:
    // Freeze reason to the fields frozen for it, in the order the reasons came.
    std::vector<std::pair<std::string, std::vector<std::shared_ptr<NativeText>>>> _frozen;
};

} // namespace brimble

#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace rt {
class Sprite;
}

namespace brimble {

// The rounded banner a screen shows while something is being sent and once it went through or
// failed: a new sprite per call, 605 by 160 design units, that the caller places, scales and removes.
class SendingMessageTootlipUtil {
public:
    SendingMessageTootlipUtil() = delete;

    static constexpr std::uint32_t DEFAULT_FONT_COLOR = 0x4E2C1D;

    static std::shared_ptr<rt::Sprite> createTooltipMessage(std::string_view keyText, std::uint32_t lineColor,
        std::uint32_t fillColor, std::uint32_t fontColor = DEFAULT_FONT_COLOR);
    static std::shared_ptr<rt::Sprite> createSendingMessage(std::string_view keyText = "CHAT_SENDING_MESSAGE");
    static std::shared_ptr<rt::Sprite> createSuccessMessage(std::string_view keyText = "CHAT_SENDING_MESSAGE_SUCCESS");
    static std::shared_ptr<rt::Sprite> createErrorMessage(std::string_view keyText = "CHAT_SENDING_MESSAGE_ERROR");
};

} // namespace brimble

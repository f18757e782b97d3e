#pragma once

namespace brimble {

// The ticket meter with the coin and power-up headers; its controller keeps it up to date.
class ITicketView {
public:
    virtual ~ITicketView() = default;
};

} // namespace brimble

#pragma once

#include "brimsdk/core/BrimModel.h"

#include <memory>
#include <vector>

namespace brim {

class BrimChat;

// A conversation the signed-in player takes part in, a contact or a group: its chat, the
// multiplayer game records played over it and whether it is archived.
class BrimConnection : public BrimModel {
    RT_CLASS(BrimConnection)
public:
    explicit BrimConnection(std::string identity = "");

    // Removes the chat, every game record and then the connection itself.
    BrimModelPtr remove() override;

    const std::shared_ptr<BrimChat>& chat() const { return _chat; }
    // A copy: changing it leaves the connection as it is.
    std::vector<BrimModelPtr> games() const;
    bool isArchived() const { return _isArchived; }

    std::shared_ptr<BrimChat> _chat;
    std::shared_ptr<rt::Array> _games;
    bool _isArchived {false};
};

} // namespace brim

#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devserver {

class App;

// The mail the servers send (address confirmations, password resets), delivered to a mailbox a
// person or a test can read: `mailbox.jsonl` in the data directory, one mail a line, and the
// control call `GET /mail`. Nothing leaves the machine.
class Mailbox {
public:
    explicit Mailbox(App& app);

    // Appends the mail {"seq", "time", "to", "kind", "subject", "text", "link"}; returns it.
    nlohmann::ordered_json deliver(const std::string& to, const std::string& kind, const std::string& subject,
        const std::string& text, const std::string& link);
    // The confirmation mail of an address waiting on the account, with its link.
    void deliverConfirmation(const std::string& userId, const std::string& email);
    // The mails to that address (no case), oldest first; every mail for an empty address.
    nlohmann::ordered_json read(const std::string& to) const;

    // A link of a mail: a password reset ("password") or an address confirmation ("confirm") for
    // the account and address, good for one use within an hour; its address on the web service.
    // The code is kept only as its hash.
    std::string startLink(const std::string& purpose, const std::string& userId, const std::string& email);
    struct Link {
        std::string userId;
        std::string email;
    };
    // What the link of this code is for, while it is good.
    std::optional<Link> link(const std::string& purpose, const std::string& code) const;
    void endLink(const std::string& purpose, const std::string& code);

    static constexpr int LINK_SECONDS = 3600;

private:
    App& _app;
};

} // namespace devserver

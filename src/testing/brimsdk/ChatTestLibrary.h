/*
 * Builds chat fixtures in two layers. The first feeds account, contact and chat data to the
 * library's own services, as if the platform had sent it. The second is constructed on top of the
 * first, creates accounts and a contact on the local server, then replaces the user, contact and
 * chat of the first layer with those. Tests act through the services, run the loop until a future
 * settles, and read the outcome from the chat, the error or the server's log.
 */
#pragma once

#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/chat/BrimMessage.h"
#include "brimsdk/services/chat/ChatService.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "runtime/json/JSON.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/AccountsTestLibrary.h"

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace brim::testing {

// The library with "me" signed in and a contact "c1" whose chat holds nothing yet.
class ChatTestLibrary : public AccountsTestLibrary {
protected:
    explicit ChatTestLibrary(bool realDatabase = false, bool chatSync = false)
        : AccountsTestLibrary(realDatabase, chatSync)
    {
        Brim::accountService().processMeData(rt::Value::object({{"userId", "me"}, {"authToken", "token-me"}}));
        Brim::setMeID(std::string("me"));
        duo = std::make_shared<BrimDuo>("c1");
        // The contact is in the store before a chat is made for it; ChatServerLibrary keeps the
        // same order.
        Store::instance().updateModel(duo);
        chat = Brim::chatService().processChatData(rt::Value::newObject(), duo);
    }

    ChatService& service() { return Brim::chatService(); }
    std::shared_ptr<BrimProfile> profileOf(const std::string& userId)
    {
        return Brim::userService().processProfileData(rt::Value::object({{"userId", rt::Value(userId)}}));
    }
    std::shared_ptr<BrimProfile> myProfile() { return Brim::me()->profile(); }

    // A message object as the platform writes it.
    static rt::Value messageData(
        double sentAt, const std::string& from, const std::string& text, const std::string& type = "text")
    {
        return rt::Value::object({{"sentAt", sentAt}, {"fromUserId", rt::Value(from)}, {"type", rt::Value(type)},
            {"data", rt::Value(text)}});
    }
    std::shared_ptr<BrimMessage> received(double sentAt, const std::string& from, const std::string& text)
    {
        // The message goes to whatever the chat member holds at that moment, which in
        // ChatServerLibrary is the chat of the server's contact.
        return service().processMessageData(messageData(sentAt, from, text), chat);
    }

    // The contents of a chat's messages, in its order.
    static std::vector<std::string> texts(const std::shared_ptr<BrimChat>& of)
    {
        std::vector<std::string> out;
        for (const auto& m : of->messages())
            out.push_back(m->data().toString());
        return out;
    }
    std::vector<std::string> texts() const { return texts(chat); }

    std::shared_ptr<BrimDuo> duo;
    std::shared_ptr<BrimChat> chat;
};

// The same, against the local platform server: "me" and "bob" are accounts there, and "c1" is
// their contact.
class ChatServerLibrary : public ChatTestLibrary {
protected:
    // The one flag is passed on twice, as realDatabase and as chatSync, so chats are synced only
    // when the store writes to the real model database and not to the fake one.
    explicit ChatServerLibrary(bool chatSync = false)
        : ChatTestLibrary(chatSync, chatSync)
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        BrimSdkConfig::setServerOverride(server.url("platform"));
        // The server is shared between fixtures, so replies scripted by an earlier test could
        // otherwise answer this one.
        server.clearScripts("platform");
        static int n = 0;
        // Process id plus a counter keeps user names apart on the shared server: in process 4120
        // the first fixture makes chat_me_4120_1 and the second chat_me_4120_2.
        const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(++n);
        rt::Value me = seed(R"({"username":"chat_me_)" + tag + R"(","firstName":"Meg"})");
        rt::Value bob = seed(
            R"({"username":"chat_bob_)" + tag + R"(","firstName":"Bob","email":"bob.)" + tag + R"(@mail.test"})");
        meId = me.get("userId").toString();
        bobId = bob.get("userId").toString();
        bobToken = bob.get("authToken").toString();
        Brim::accountService().processMeData(
            rt::Value::object({{"userId", rt::Value(meId)}, {"authToken", me.get("authToken")}}));
        // From here on "me" is the seeded account, and the id set by the base constructor no
        // longer applies.
        Brim::setMeID(meId);
        contactId = connect(meId, bobId);
        duo = std::make_shared<BrimDuo>(contactId);
        Store::instance().updateModel(duo);
        chat = service().processChatData(rt::Value::newObject(), duo);
        // Taken last, so that paths() leaves out whatever the setup above caused to be logged.
        mark = server.logMark();
    }
    // This body runs before the base destructor, which still runs the loop to close the library.
    ~ChatServerLibrary() override
    {
        server.clearScripts("platform");
        BrimServerRequest::resetForTesting();
        rt::URLRequestDefaults::setCAFile({});
    }

    rt::Value seed(const std::string& body) { return rt::JSON::parse(server.control("POST", "/users", body)); }
    // The platform's next reply to an API path ("/contact/list"), whatever it is asked.
    void scriptReply(const std::string& path, const std::string& body)
    {
        server.script(brimble::testing::ScriptedReply("platform", "/api" + path).withBody(body));
    }
    std::string connect(const std::string& a, const std::string& b, const std::string& extra = "")
    {
        // The extra text lands between the array and the closing brace, so it must be empty or
        // start with a comma: users u1 and u2 with ,"k":1 give {"users":["u1","u2"],"k":1}.
        rt::Value made = rt::JSON::parse(
            server.control("POST", "/contacts", R"({"users":[")" + a + R"(",")" + b + "\"]" + extra + "}"));
        return made.get("contactId").toString();
    }
    // A message of bob's at the given time, as the platform stores it.
    void bobWrites(int64_t ms, const std::string& text)
    {
        // The text is placed between the quotes as it is, so it must already be valid inside a
        // JSON string.
        server.control("POST", "/chat/messages",
            R"({"contactId":")" + contactId + R"(","fromUserId":")" + bobId + R"(","sentAtMs":)" + std::to_string(ms)
                + R"(,"data":")" + text + "\"}");
    }
    template<typename F> bool settle(const F& future)
    {
        // The loop has to run for the reply to arrive; the last argument bounds the wait. Settle a
        // future before passing it to errorOf, which does not run the loop.
        return loop->runUntil([&] { return future->isComplete(); }, 15000);
    }
    template<typename F> std::string errorOf(const F& future)
    {
        // This value stays unless the failure handler runs during the call, so an unfinished
        // future would also read as succeeded. The handler writes to this local by reference,
        // which is a second reason why the future must be complete first.
        std::string code = "(succeeded)";
        future->onError([&](const brimble::Failure& f) {
            auto e = ServerError::of(f);
            // A server error is reported by its type, any other failure by its own text.
            code = e ? e->type().toString() : f.toString();
        });
        return code;
    }
    std::vector<std::string> paths(const std::string& suffix = "")
    {
        std::vector<std::string> out;
        for (const auto& entry : server.log(mark, "platform")) {
            // With "/list" as suffix, "/api/contact/list" is kept and "/api/contact/list/x" is
            // not; an empty suffix keeps every path since the mark.
            if (suffix.empty() || entry.path.ends_with(suffix))
                out.push_back(entry.path);
        }
        return out;
    }

    brimble::testing::DevServer& server = brimble::testing::DevServer::shared();
    std::string meId;
    std::string bobId;
    std::string bobToken;
    std::string contactId;
    int64_t mark {0};
};

} // namespace brim::testing

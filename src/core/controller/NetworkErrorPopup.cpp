/*
 * Keeps one flag per popup kind so that a run of failed calls opens each kind at most once. open
 * tests and sets the flag, told reads it, and serverAnswered clears both flags.
 */
#include "core/controller/NetworkErrorPopup.h"

#include "core/log/Logger.h"
#include "runtime/testing/ResetList.h"

namespace brimble {

namespace {

struct Told {
    bool serverError {false};
    bool noConnection {false};

    // Returns a reference, so open can set the same flag that told reads.
    bool& of(NetworkErrorPopup::Kind kind)
    {
        return kind == NetworkErrorPopup::Kind::ServerError ? serverError : noConnection;
    }
};

Told& toldState()
{
    static Told state;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::NetworkErrorPopup", &NetworkErrorPopup::resetForTesting};
    return state;
}

} // namespace

bool NetworkErrorPopup::open(Kind kind, const std::function<void()>& show)
{
    bool& already = toldState().of(kind);
    if (already) {
        Logger::info("NetworkErrorPopup",
            kind == Kind::ServerError ? "server error already told of this outage"
                                      : "no connection already told of this outage");
        return false;
    }
    // Set before show runs, so a failure raised inside show finds the kind already told and opens
    // no second popup.
    already = true;
    if (show)
        show();
    return true;
}

bool NetworkErrorPopup::told(Kind kind)
{
    return toldState().of(kind);
}

void NetworkErrorPopup::serverAnswered()
{
    toldState() = Told {};
}

void NetworkErrorPopup::resetForTesting()
{
    toldState() = Told {};
}

} // namespace brimble

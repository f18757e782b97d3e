#pragma once

#include "async/Either.h"

#include <functional>
#include <string>
#include <vector>

namespace brimble {

class IGame;

// Base of the game's controllers: the game reference, and one shared mapping from the error
// codes of failed server calls to popups, so the same failure shows the same popup whichever
// feature met it.
class AbstractController {
public:
    // A feature's error handler: true when it recognised the code and showed its popup.
    using ErrorHandler = std::function<bool(const std::string& error)>;

    virtual ~AbstractController() = default;

protected:
    // Holds the running game as it stands now; a controller built by the game's constructor holds
    // the game under construction.
    AbstractController();

    // Makes a step optional: a failure becomes a success with no value; a success passes unchanged.
    template<typename L, typename R> Either<L, R> ignoreErrors(const Either<L, R>& result) const
    {
        if (result.isLeft())
            return Either<L, R>::Right(detail::absentValue<R>());
        return result;
    }

    // The common handler first, then the feature's handlers in order, until one recognises the
    // code. The caller's list is left as it was, so the common handler runs once per call.
    virtual bool handleError(const std::vector<ErrorHandler>& handlers, const std::string& error);
    // Logs every code as an error, then maps the four common codes to their popups.
    virtual bool handleGenericError(const std::string& error);
    virtual bool handleUsernameValidationError(const std::string& error);
    virtual bool handleEmailValidationError(const std::string& error);

    IGame* _game {nullptr};

private:
    void showError(const std::string& titleKey, const std::string& bodyKey, std::function<void()> callback);
};

} // namespace brimble

#pragma once

#include "FormDecoder.h"
#include "Reply.h"

#include <optional>
#include <string>

namespace devserver {

// The fields the game and platform servers keep, bounded to what each means (a first name, a
// push token, a locale, ...), and those with a form of their own (an e-mail address, a birth date,
// a gender, a Boolean): checked before any handler, so that nothing of a refused request is kept.
// The refusal is the service's own reply for a bad field: the game's "GENERIC_ERROR", the
// platform's "INVALID_INPUT" ("INVALID_EMAIL" for an address). None for another service, or when
// every field fits.
std::optional<Reply> refusedField(
    const std::string& service, const std::string& path, const FormFields& query, const FormFields& form);

// Whether the text is an e-mail address: one "@", a local part, a domain with a dot, no spaces or
// control characters, at most 254 bytes.
bool isEmailAddress(const std::string& text);
// Whether the text is a calendar date "YYYY-MM-DD".
bool isCalendarDate(const std::string& text);

} // namespace devserver

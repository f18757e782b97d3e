#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

// Name/value pairs in the order they were sent; a name may repeat.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Decodes an application/x-www-form-urlencoded text (a request body or a URL query).
// The decoder is strict, so that a client that encodes badly is caught here rather than
// understood by accident: a "%" must be followed by two hex digits, and the decoded names
// and values must be UTF-8. Empty segments ("a=1&&b=2", a trailing "&") are skipped, a
// segment without "=" is a name with an empty value, "+" is a space.
// Returns nothing and sets `error` when the text is malformed.
std::optional<FormFields> decodeForm(std::string_view text, std::string* error = nullptr);

bool isValidUtf8(std::string_view text);

// One segment of a URL path, percent-decoded ("+" stays itself); nothing when malformed.
std::optional<std::string> decodePathSegment(std::string_view segment);

// The first value of a name, if sent.
std::optional<std::string> formValue(const FormFields& fields, std::string_view name);

} // namespace devserver

#pragma once

#include "runtime/reflect/XmlElement.h"
#include "runtime/values/Error.h"

#include <string>
#include <string_view>

namespace rt {

// A document that is not well-formed XML; the original raised a TypeError. The message names the
// line and column (both from 1) where reading stopped.
class XMLError : public Error {
public:
    XMLError(const std::string& message, int line, int column)
        : Error(message, 1090, "TypeError")
        , _line(line)
        , _column(column)
    {
    }
    int line() const { return _line; }
    int column() const { return _column; }

private:
    int _line {0};
    int _column {0};
};

class XML {
public:
    XML() = delete;

    // The document element of `text` as an element tree. Each element's text is its own
    // character data (CDATA included) joined and trimmed of white space at both ends; character
    // references and the five predefined entities are decoded; a document type declaration is
    // skipped and no other entity is expanded, so a document cannot make the reader fetch or
    // grow anything. Comments and processing instructions are dropped. Throws XMLError.
    static XmlElement parse(std::string_view text);
};

} // namespace rt

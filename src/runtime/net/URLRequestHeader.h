/*
 * Holds one request header as a plain name and value pair; URLRequest keeps a list.
 */
#pragma once

#include <string>

namespace rt {

class URLRequestHeader {
public:
    URLRequestHeader() = default;
    URLRequestHeader(std::string name, std::string value)
        : name(std::move(name))
        , value(std::move(value))
    {
    }

    std::string name;
    std::string value;
};

} // namespace rt

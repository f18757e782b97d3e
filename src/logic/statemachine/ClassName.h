#pragma once

#include <string>
#include <typeinfo>

namespace brimble {

// The unqualified name of an object's most derived class, as the machines' debug lines show it.
class ClassName {
public:
    ClassName() = delete;

    static std::string of(const std::type_info& type);
};

} // namespace brimble

#include "logic/statemachine/ClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace brimble {

std::string ClassName::of(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
    // Only the last component counts: "brimble::PvpMachine" is shown as "PvpMachine".
    std::size_t cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

} // namespace brimble

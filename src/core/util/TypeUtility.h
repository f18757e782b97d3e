#pragma once

#include "runtime/reflect/Reflection.h"
#include "runtime/reflect/XmlElement.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace brimble::util {

// The type description of a value and whether its class is dynamic, described once per class.
class TypeUtility {
public:
    // The qualified class name; for a class object, the name of the class it stands for.
    static std::string getObjectClassName(const rt::Value& object);
    // The description of the value's class, made on first use and kept under the qualified class
    // name: a class object and its instances share the entry, the first described fixing it.
    static const rt::XmlElement& getTypeDescription(const rt::Value& object);
    static const rt::XmlElement& getTypeDescription(const rt::ClassInfo* cls);
    // True for a class object, else whether the described class is dynamic.
    static bool isDynamic(const rt::Value& object);
    static bool isDynamic(const rt::ClassInfo* cls);

private:
    static std::unordered_map<std::string, std::unique_ptr<const rt::XmlElement>>& _typeDescriptions();
};

} // namespace brimble::util

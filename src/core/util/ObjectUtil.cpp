/*
 * Lists keys along one of three paths: none for an absent value, the enumerable keys of a dynamic
 * one, and names read from the cached type description for a sealed instance.
 */
#include "ObjectUtil.h"

#include "TypeUtility.h"

namespace brimble::util {

std::vector<std::string> ObjectUtil::getKeys(const rt::Value& source)
{
    // Comes before isDynamic, which would otherwise fetch a type description for an absent value.
    if (source.isNullish())
        return {};
    if (TypeUtility::isDynamic(source))
        return rt::enumerableKeys(source);
    const rt::XmlElement& description = TypeUtility::getTypeDescription(source);
    std::vector<std::string> keys;
    for (const rt::XmlElement* accessor : description.childrenNamed("accessor")) {
        const std::string* access = accessor->attribute("access");
        const std::string* name = accessor->attribute("name");
        // Attributes may be missing, hence the pointer tests before access is read.
        if (access && name && *access == "readwrite")
            keys.push_back(*name);
    }
    for (const rt::XmlElement* variable : description.childrenNamed("variable"))
        if (const std::string* name = variable->attribute("name"))
            keys.push_back(*name);
    return keys;
}

std::vector<std::string> ObjectUtil::getKeys(const rt::ClassInfo* cls)
{
    return getKeys(cls ? cls->classObject() : rt::Value::null());
}

int ObjectUtil::countKeys(const rt::Value& myDictionary)
{
    return static_cast<int>(rt::enumerableKeys(myDictionary).size());
}

} // namespace brimble::util

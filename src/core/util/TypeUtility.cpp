/*
 * Looks up a value's type description in a cache keyed by qualified class name, asking the runtime
 * only on a miss; isDynamic reads its answer from that description.
 */
#include "TypeUtility.h"

namespace brimble::util {

std::unordered_map<std::string, std::unique_ptr<const rt::XmlElement>>& TypeUtility::_typeDescriptions()
{
    // Entries are never erased or replaced, so references returned by getTypeDescription stay
    // valid while the map grows.
    static std::unordered_map<std::string, std::unique_ptr<const rt::XmlElement>> descriptions;
    return descriptions;
}

std::string TypeUtility::getObjectClassName(const rt::Value& object)
{
    return rt::getQualifiedClassName(object);
}

const rt::XmlElement& TypeUtility::getTypeDescription(const rt::Value& object)
{
    auto& cache = _typeDescriptions();
    const std::string name = getObjectClassName(object);
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, std::make_unique<const rt::XmlElement>(rt::describeType(object))).first;
    return *it->second;
}

const rt::XmlElement& TypeUtility::getTypeDescription(const rt::ClassInfo* cls)
{
    return getTypeDescription(cls ? cls->classObject() : rt::Value::null());
}

bool TypeUtility::isDynamic(const rt::Value& object)
{
    // Must come first: a class object shares its description with its instances, so the attribute
    // could not tell them apart.
    if (rt::asClass(object))
        return true;
    const std::string* dynamic = getTypeDescription(object).attribute("isDynamic");
    return dynamic && *dynamic == "true";
}

bool TypeUtility::isDynamic(const rt::ClassInfo* cls)
{
    return cls ? true : isDynamic(rt::Value::null());
}

} // namespace brimble::util

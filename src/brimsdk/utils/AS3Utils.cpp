/*
 * Type questions are answered here from the runtime's description of a class, turned from XML into
 * a record tree. The path runs from a value to its qualified class name, then to the record cache,
 * the XML cache and, if both miss, rt::describeType. Finding the class of a value takes the name
 * out of that record and looks it up by name. The three caches live in the single instance, which
 * the static methods reach through instance().
 */
#include "AS3Utils.h"

#include "runtime/values/Error.h"

#include <utility>
#include <vector>

namespace brim {

std::unique_ptr<AS3Utils> AS3Utils::_instance;

namespace {

// Lets the overloads that take a class share the path for values; no class becomes a null value.
rt::Value classValue(const rt::ClassInfo* cls)
{
    return cls ? cls->classObject() : rt::Value::null();
}

std::string localName(const std::string& name)
{
    // Cuts at the last colon, so "ns:type" and "ns::type" both give "type".
    const auto colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

using VisitedPairs = std::vector<std::pair<const void*, const void*>>;

// visiting holds the pairs on the current path from the root, not every pair seen so far.
bool compare(const rt::Value& a, const rt::Value& b, VisitedPairs& visiting)
{
    if (a.looseEquals(b))
        return true;
    if (a.typeOf() != b.typeOf())
        return false;
    // Unequal plain values such as 1 and 2 end here, and so does null, before identities and keys
    // are read.
    if (a.isNull() || b.isNull() || a.typeOf() != "object")
        return false;
    // Data that loops back to a pair already being compared matches so far; without this a
    // cyclic structure would recurse for ever.
    const std::pair<const void*, const void*> pair {a.identity(), b.identity()};
    for (const auto& p : visiting)
        if (p == pair)
            return true;
    visiting.push_back(pair);
    bool equal = true;
    // Only the keys of a are walked: {x:1} matches {x:1, y:2}, but the other way round 2 meets an
    // undefined y and fails.
    for (const std::string& key : rt::enumerableKeys(a)) {
        if (!compare(a.get(key), b.get(key), visiting)) {
            equal = false;
            break;
        }
    }
    // The loop leaves by break, not return, so each push is matched by this pop.
    visiting.pop_back();
    return equal;
}

} // namespace

AS3Utils::AS3Utils()
{
    // The first construction passes because _instance is assigned only after the constructor has
    // finished.
    if (_instance)
        throw rt::Error("AS3Utils should be accessed only in a static way.");
}

AS3Utils& AS3Utils::instance()
{
    if (!_instance)
        _instance = std::make_unique<AS3Utils>();
    return *_instance;
}

const rt::ClassInfo* AS3Utils::getClassFromObj(const rt::Value& obj)
{
    const rt::Value record = getTypeJsonForObject(obj);
    return getClassFromString(record.get("name").toString());
}

const rt::ClassInfo* AS3Utils::getClassFromObj(const rt::ClassInfo* cls)
{
    return getClassFromObj(classValue(cls));
}

const rt::ClassInfo* AS3Utils::getClassFromString(std::string_view typeName)
{
    AS3Utils& self = instance();
    const std::string key(typeName);
    if (const auto it = self._classCache.find(key); it != self._classCache.end())
        return it->second;
    const rt::ClassInfo* found = rt::ClassInfo::forName(typeName);
    if (found)
        self._classCache.emplace(key, found);
    return found;
}

rt::Value AS3Utils::getTypeJsonForObject(const rt::Value& obj)
{
    return instance()._getTypeJsonForObject(obj);
}

rt::Value AS3Utils::getTypeJsonForObject(const rt::ClassInfo* cls)
{
    return getTypeJsonForObject(classValue(cls));
}

bool AS3Utils::isClassOfType(const rt::ClassInfo* sub, const rt::ClassInfo* parent)
{
    if (!sub || !parent)
        return false;
    return sub->isSubclassOf(*parent);
}

bool AS3Utils::valueCompare(const rt::Value& a, const rt::Value& b)
{
    instance();
    VisitedPairs visiting;
    return compare(a, b, visiting);
}

rt::Value AS3Utils::jsonFromXml(const rt::XmlElement& xml)
{
    auto record = rt::Object::create();
    for (const auto& [name, value] : xml.attributes)
        record->set(localName(name), value);
    for (const rt::XmlElement& child : xml.children) {
        if (child.name == "constructor")
            continue;
        const std::string name = localName(child.name);
        // Attributes were set first, so a child with the same name as one replaces its text with
        // an array.
        rt::Value list = record->get(name);
        if (!list.isArray()) {
            list = rt::Value::newArray();
            record->set(name, list);
        }
        // The record already holds this same array, so the push reaches it without another set.
        list.asArray()->push(jsonFromXml(child));
    }
    return rt::Value(record);
}

rt::Value AS3Utils::_getTypeJsonForObject(const rt::Value& obj)
{
    const std::string name = rt::getQualifiedClassName(obj);
    auto it = _jsonDefCache.find(name);
    if (it == _jsonDefCache.end())
        it = _jsonDefCache.emplace(name, jsonFromXml(_getTypeXMLForObject(obj, name))).first;
    return it->second;
}

const rt::XmlElement& AS3Utils::_getTypeXMLForObject(const rt::Value& obj, const std::string& name)
{
    auto it = _xmlDefCache.find(name);
    // The element sits on the heap and entries are not removed, so the returned reference stays
    // valid as the cache grows.
    if (it == _xmlDefCache.end())
        it = _xmlDefCache.emplace(name, std::make_unique<const rt::XmlElement>(rt::describeType(obj))).first;
    return *it->second;
}

} // namespace brim

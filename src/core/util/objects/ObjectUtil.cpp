/*
 * Clones a value by serializing it into a byte buffer and reading it back, and judges emptiness by
 * the kind of value.
 */
#include "ObjectUtil.h"

#include "runtime/reflect/Reflection.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Text.h"

#include <cmath>

namespace brimble::util::objects {

rt::Value ObjectUtil::clone(const rt::Value& obj)
{
    if (obj.isNullish())
        return rt::Value::null();
    rt::ByteArray bytes;
    bytes.writeObject(obj);
    // Writing leaves the position behind the data, so reading has to start over at 0.
    bytes.setPosition(0);
    return bytes.readObject();
}

bool ObjectUtil::isEmpty(const rt::Value& obj)
{
    if (obj.isNullish())
        return true;
    // Among numbers only NaN is empty; 0 is not.
    if (obj.isNumber())
        return std::isnan(obj.asNumber());
    if (obj.isString())
        return obj.asString().empty();
    if (obj.isArray())
        return obj.asArray()->length() == 0;
    return rt::enumerableKeys(obj).empty();
}

} // namespace brimble::util::objects

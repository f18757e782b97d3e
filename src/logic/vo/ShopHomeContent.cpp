/*
 * Constructs the shop home model under the given identity and registers its `sections` with the
 * runtime's reflection.
 */
#include "logic/vo/ShopHomeContent.h"

#include "runtime/reflect/Reflection.h"

namespace brimble {

ShopHomeContent::ShopHomeContent(std::string identity)
    : LocalizedModel(std::move(identity))
{
}

RT_REFLECT(ShopHomeContent, "com.corvane.brimble.logic.vo::ShopHomeContent", LocalizedModel)
{
    RT_FIELD(sections);
}

} // namespace brimble

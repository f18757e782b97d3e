/*
 * Picks a category's label from its language map at each call, and registers that map, but not the
 * child list, with the runtime's reflection.
 */
#include "logic/vo/MusicShopCategory.h"

#include "runtime/reflect/Reflection.h"

namespace brimble {

MusicShopCategory::MusicShopCategory(std::string identity)
    : LocalizedModel(std::move(identity))
{
}

std::optional<std::string> MusicShopCategory::label() const
{
    rt::Value text = getLocalizedProperty(_label);
    if (text.isNullish())
        return std::nullopt;
    return text.toString();
}

RT_REFLECT(MusicShopCategory, "com.corvane.brimble.logic.vo::MusicShopCategory", LocalizedModel)
{
    RT_FIELD(_label).internal();
}

} // namespace brimble

/*
 * Tries casts in turn for the content and asks about children apart from it; DisplayKinds::of
 * calls this when its slot holds another class.
 */
#include "render/DisplayKinds.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

namespace brimble {

DisplayKinds::Kind DisplayKinds::classify(const rt::DisplayObject& o)
{
    Kind kind;
    if (dynamic_cast<const rt::Shape*>(&o))
        kind.content = Shape;
    else if (dynamic_cast<const rt::Sprite*>(&o))
        kind.content = Sprite;
    else if (dynamic_cast<const rt::Bitmap*>(&o))
        kind.content = Bitmap;
    else if (dynamic_cast<const rt::TextField*>(&o))
        kind.content = TextField;
    else if (dynamic_cast<const rt::SimpleButton*>(&o))
        kind.content = SimpleButton;
    // Not part of the chain above, since an object can have content of its own and children too.
    kind.container = dynamic_cast<const rt::DisplayObjectContainer*>(&o) != nullptr;
    return kind;
}

} // namespace brimble

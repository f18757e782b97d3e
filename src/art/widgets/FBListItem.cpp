/*
 * Switches a list row between its friend and letter looks by showing and hiding its bound children
 * and setting its height and mouse use. Both conversions use the children without a null test, so
 * construction first requires that the art has placed all four.
 */
#include "FBListItem.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/TextField.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(FBListItem, "brimble::FBListItem")

FBListItem::FBListItem()
{
    bindChild("friendsName", friendsName);
    bindChild("friendsPicture", friendsPicture);
    bindChild("letter", letter);
    bindChild("text", text);
}

void FBListItem::symbolConstructed()
{
    for (auto [placed, name] :
        {std::pair {friendsName != nullptr, "friendsName"}, std::pair {friendsPicture != nullptr, "friendsPicture"},
            std::pair {letter != nullptr, "letter"}, std::pair {text != nullptr, "text"}})
        requireChild(placed, name);
    // Script indices count from 0, so this one stops the row on frame 1.
    addFrameScript(0, [this] { stop(); });
    // With its children out of mouse handling, a click on any of them targets the row itself.
    setMouseChildren(false);
    convertToFriendState();
}

void FBListItem::convertToLetterState()
{
    currentHeight = LETTER_STATE_HEIGHT;
    setMouseEnabled(false);
    letter->setVisible(true);
    friendsPicture->setVisible(false);
    text->setVisible(false);
    friendsName->setVisible(false);
    gotoAndStop(4);
}

void FBListItem::convertToFriendState()
{
    currentHeight = FRIEND_STATE_HEIGHT;
    setMouseEnabled(true);
    letter->setVisible(false);
    friendsPicture->setVisible(true);
    text->setVisible(true);
    friendsName->setVisible(true);
}

} // namespace brimble

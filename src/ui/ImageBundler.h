#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class Bitmap;
}

namespace brimble {

// The images compiled into the game: the achievement badges (up to three grades a family) and a
// pile of coins. A name from the server is looked up in this table only. Never instantiated.
class ImageBundler {
public:
    ImageBundler() = delete;

    // Constant name and embedded asset, in declaration order.
    static const std::vector<std::pair<std::string_view, std::string_view>>& images()
    {
        static const std::vector<std::pair<std::string_view, std::string_view>> table {
            {"duel1", "duel1_png"},
            {"duel2", "duel2_png"},
            {"genreGenius1", "genreGenius1_png"},
            {"genreGenius2", "genreGenius2_png"},
            {"genreGenius3", "genreGenius3_png"},
            {"highscore1", "highscore1_png"},
            {"highscore2", "highscore2_png"},
            {"highscore3", "highscore3_png"},
            {"makingFriends", "makingFriends_png"},
            {"moneyMaker1", "moneyMaker1_png"},
            {"moneyMaker2", "moneyMaker2_png"},
            {"moneyMaker3", "moneyMaker3_png"},
            {"musicMaster1", "musicMaster1_png"},
            {"musicMaster2", "musicMaster2_png"},
            {"musicMaster3", "musicMaster3_png"},
            {"nameThatTune1", "nameThatTune1_png"},
            {"nameThatTune2", "nameThatTune2_png"},
            {"nameThatTune3", "nameThatTune3_png"},
            {"overeager", "overeager_png"},
            {"popular1", "popular1_png"},
            {"popular2", "popular2_png"},
            {"popular3", "popular3_png"},
            {"powerPlayer1", "powerPlayer1_png"},
            {"powerPlayer2", "powerPlayer2_png"},
            {"powerPlayer3", "powerPlayer3_png"},
            {"speedster1", "speedster1_png"},
            {"speedster2", "speedster2_png"},
            {"speedster3", "speedster3_png"},
            {"sweetStreak1", "sweetStreak1_png"},
            {"sweetStreak2", "sweetStreak2_png"},
            {"sweetStreak3", "sweetStreak3_png"},
            {"coinsPile", "coins_png"},
        };
        return table;
    }

    // A new bitmap of the constant `name`; a server's image name counts up to its first ".".
    // Null, logged, for a name that is none of the table's.
    static std::shared_ptr<rt::Bitmap> create(std::string_view name);
};

} // namespace brimble

#include "logic/pvp/PvPModel.h"

#include "app/seams/IGame.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Quiz.h"

namespace brimble {

PvPModel::PvPModel(rt::Value data)
    : quizRequestData(std::move(data))
    , game(IGame::instance())
{
}

PvPModel::~PvPModel() = default;

} // namespace brimble

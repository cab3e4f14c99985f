/*
 * Stores the experience before raising the event, so listeners that read the total see the new
 * one.
 */
#include "game/data/StatisticsManager.h"

#include "game/data/DataModel.h"

namespace game {

void StatisticsManager::AddExp(int val) {
    DataModel::AddExp(val);
    ExpChanged->Raise();
}

}  // namespace game

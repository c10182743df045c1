// Rolling dice: the values, the two result lines the dice window shows, and the roll's entry in
// the replay log. The values come from the play generator (PlayRandom), so they are even over the
// faces and do not repeat from run to run unless the seed is fixed.
#pragma once

#include <QStringList>

#include <vector>

// count dice of sides faces each, in the order rolled; a die of fewer than one side shows 1.
std::vector<int> RollDice(int count, int sides);
// "Results: " + the sum, then every value followed by one blank ("3 6 1 ").
QStringList DiceResultLines(const std::vector<int>& values);
// Rolls and, in Game Play only, records the roll (count, sides, values); the values rolled.
std::vector<int> RollAndRecordDice(int count, int sides);

/*
 * Rolls dice, formats the results as a total line and a values line, and records rolls only during
 * game play.
 */
#include "play/Play_dice.h"

#include "platform/Random.h"
#include "game/Replay_recording.h"
#include "state/View_state.h"

#include <algorithm>

std::vector<int> RollDice(int count, int sides)
{
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(std::max(count, 0)));
    // A count of zero or less gives no dice; sides of zero or less make every die 1.
    for (int i = 0; i < count; ++i) values.push_back(sides > 0 ? PlayRandom(sides) + 1 : 1);
    return values;
}

QStringList DiceResultLines(const std::vector<int>& values)
{
    long long sum = 0;
    QString line;
    for (int v : values) {
        sum += v;
        line += QString::number(v) + QLatin1Char(' ');
    }
    // For 3 and 5: "Results: 8" and "3 5 ".
    return {QStringLiteral("Results: ") + QString::number(sum), line};
}

std::vector<int> RollAndRecordDice(int count, int sides)
{
    std::vector<int> values = RollDice(count, sides);
    if (ProgramMode == GamePlayMode) RecordDiceReplay(count, sides, values);
    return values;
}

// Playing the replay log back: the game goes back to the replay start point, every recorded
// entry is applied to it in log order while a text account of it is written line by line, and
// the game is then restored as it was before the run.
//
// The account goes to a sink the caller gives (the replay window's memo, or a list in a test).
// A run is one game undo step "Replay" (kind -1): it starts only once that step was pushed, and
// the step is popped and read back at the end, so objects, groups, pools, alliances, the undo
// list and the log are afterwards as they were. While it runs ReplayRunning is set: no undo step
// is pushed and nothing is recorded. Indices named by an entry are checked before they are
// followed; pieces the viewer sees neither before nor after an entry stay hidden in the account.
#pragma once

#include <QString>

#include <vector>

struct replay_struct;

// Where the account of a run goes, one line at a time.
class ReplayLogSink {
public:
    virtual ~ReplayLogSink() = default;
    virtual void AddReplayLogLine(const QString& line) = 0;
};

// A sink that keeps the lines (tests, benchmarks).
class ReplayLogLines : public ReplayLogSink {
public:
    void AddReplayLogLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

// The lines of a run over an empty log.
constexpr const char* ReplayEmptyLogText = "Game currently contains no replay informaion.";
// The line that stops a run whose start point is missing or does not read.
constexpr const char* ReplayNoStartPointText = "The replay start point could not be read.";
// Most slots an entry that adds an object may add to the object store.
constexpr int ReplayMostNewSlots = 10000;

// "Unknown replay type: " + kind + " Replay Entry: " + index.
QString UnknownReplayEntryLine(int kind, int index);

// The whole run (see above). False when it did not start (a run is already under way, or its undo
// step could not be pushed) or stopped at the start point; the account says which.
bool RunReplayPlayback(ReplayLogSink& sink);

// Applies one entry (its index in the log, for the messages) to the game and writes its lines.
// Called by the run with ReplayRunning set.
void PlayReplayEntry(int index, const replay_struct& entry, ReplayLogSink& sink);

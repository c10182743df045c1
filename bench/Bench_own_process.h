// Every benchmark in a process of its own.
//
// A benchmark leaves its process changed: the allocator's settings, a heap fragmented by a large
// game, warm caches, program-wide values. Run after it in the same process, the next benchmark
// measures that state instead of its own case (tile assembly reads about twice its figure after
// the imported-game benchmarks). So the benchmark program, given a console run, starts itself once
// per benchmark that the filter selects and passes their lines through: a figure reads the same
// alone and in a whole run.
#pragma once

namespace benchproc {

// The switch that runs the selected benchmarks in this one process, one after another.
inline constexpr const char* kOneProcess = "--one_process";

// Whether the command line asks for the benchmarks to run in this process: the switch above, a
// listing, a help text, or output other than the console's (a file, JSON, CSV), which this
// program does not merge from several processes.
bool RunHere(int argc, char** argv);

// Runs each benchmark the command line selects in a process of its own (the program started again
// with the same arguments, the benchmark's name as its filter and kOneProcess), its console lines
// passed through (the table heading and the machine's description once). The exit status: 0 when
// every process ended well.
int RunEachInOwnProcess(int argc, char** argv);

}  // namespace benchproc

// A disk that fills, for the tests of saves that fail part-way: each case runs in a child process
// with a small file system of its own (a tmpfs mounted on a folder, private to the child and gone
// when it ends), as root or as an ordinary user. Mounting needs root; without it the caller skips.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace QelTest {

// True when this process may mount a small file system (it runs as root).
bool CanMountSmallDisk();

enum class DiskUser { Root, Ordinary };

// Runs the case in a child process, given a folder (ending in "/") that is a file system of
// `bytes` bytes owned by the user the case runs as (Ordinary: uid and gid 65534, without the
// powers of root); the folder lies where that user may reach it. The case's EXPECT and ASSERT
// failures are printed by the child; the answer is true when the case ran and none failed.
bool RunOnSmallDisk(std::int64_t bytes, DiskUser user, const std::function<void(const QString& folder)>& work);

// Bytes free on the file system holding the path (for this user).
std::int64_t FreeBytes(const QString& path);
// Takes space with the file `filler` until at most `left` bytes are free. False when it cannot.
bool LeaveFree(const QString& filler, std::int64_t left);

}  // namespace QelTest

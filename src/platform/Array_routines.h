// Integer, string and array routines: stable sorts with companions, finding, removing, and a few
// text helpers.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Sorts are stable (equal values keep their order). A companion array's element i belongs to
// element i of the values; it is reordered alike (an element past the values' length is dropped,
// a missing one is skipped). An empty companion stays empty.
void SortIntsDescending(std::vector<std::int32_t>& values);
void SortIntsAscending(std::vector<std::int32_t>& values);
void SortIntsDescendingWith(std::vector<std::int32_t>& values, std::vector<std::int32_t>& companion);
void SortIntsAscendingWith(std::vector<std::int32_t>& values, std::vector<std::int32_t>& companion);
// Descending, with an int and a byte companion reordered alike.
void SortIntsWithCompanions(std::vector<std::int32_t>& values, std::vector<std::int32_t>& intCompanion,
                            std::vector<std::uint8_t>& byteCompanion);

// The largest (smallest) value and the index of its first occurrence; an empty array answers -1
// with index -1.
std::int32_t MaxWithIndex(const std::vector<std::int32_t>& values, int& index);
std::int32_t MinWithIndex(const std::vector<std::int32_t>& values, int& index);

bool FindIntIndex(std::int32_t value, const std::vector<std::int32_t>& values);
// True and the index of the first occurrence; index -1 when absent.
bool FindIntIndexWorker(std::int32_t value, const std::vector<std::int32_t>& values, int& index);
// Exact, case-sensitive comparison.
bool IndexOfString(const QString& text, const std::vector<QString>& strings);
bool IndexOfString(const QString& text, const QStringList& strings);
bool IndexOfStringWorker(const QString& text, const std::vector<QString>& strings, int& index);
bool IndexOfStringWorker(const QString& text, const QStringList& strings, int& index);

// Removes every occurrence, keeping the order of the rest.
void RemoveIntValue(std::int32_t value, std::vector<std::int32_t>& values);
// Remove the element at the index (later elements move down). An index outside the array changes
// nothing.
void RemoveIntAt(int index, std::vector<std::int32_t>& values);
void RemoveByteAt(int index, std::vector<std::uint8_t>& values);
void RemoveStringAt(int index, std::vector<QString>& values);
void RemoveStringAt(int index, QStringList& values);
// Keeps the first occurrence of each value, in their order.
void RemoveDuplicateInts(std::vector<std::int32_t>& values);

// Not empty and all digits "0".."9", except that the first may be "-" when there are at least two
// characters.
bool IsIntegerString(const QString& text);
// The values in decimal joined by ", ".
QString IntsToText(const std::vector<std::int32_t>& values);
// The characters "0".."9" of the text, in order.
QString DigitsOnly(const QString& text);
void SwapInts(std::int32_t& a, std::int32_t& b);
// Waits that many milliseconds without handling window messages; answers true.
bool DelayMs(int milliseconds);

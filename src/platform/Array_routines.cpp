// Integer, string and array routines.
#include "platform/Array_routines.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <numeric>

namespace {

// The stable order of the indices of values: descending or ascending by value, ties by index.
std::vector<int> StableOrder(const std::vector<std::int32_t>& values, bool descending)
{
    // Numbers every position, then stable-sorts the positions by value, so equal values keep their
    // first-seen order; for example, {5, 2, 5} descending gives {0, 2, 1}.
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] > values[b]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] < values[b]; });
    return order;
}

// Positions past the end of items are skipped, so a shorter companion comes out shorter. For
// example, companion {10, 20} with order {1, 2, 0} gives {20, 10}.
template <typename T>
std::vector<T> Reordered(const std::vector<T>& items, const std::vector<int>& order)
{
    std::vector<T> out;
    out.reserve(std::min(items.size(), order.size()));
    for (int i : order)
        if (i < static_cast<int>(items.size())) out.push_back(items[i]);
    return out;
}

// The single order is computed before anything is reassigned and then applied to both vectors, so
// each value stays paired with its companion entry. An empty companion stays empty.
void SortWith(std::vector<std::int32_t>& values, std::vector<std::int32_t>& companion, bool descending)
{
    const std::vector<int> order = StableOrder(values, descending);
    if (!companion.empty()) companion = Reordered(companion, order);
    values = Reordered(values, order);
}

}  // namespace

void SortIntsDescending(std::vector<std::int32_t>& values)
{
    std::stable_sort(values.begin(), values.end(), std::greater<std::int32_t>());
}

void SortIntsAscending(std::vector<std::int32_t>& values)
{
    std::stable_sort(values.begin(), values.end());
}

void SortIntsDescendingWith(std::vector<std::int32_t>& values, std::vector<std::int32_t>& companion)
{
    SortWith(values, companion, true);
}

void SortIntsAscendingWith(std::vector<std::int32_t>& values, std::vector<std::int32_t>& companion)
{
    SortWith(values, companion, false);
}

// Always descending; both companions follow the same order as the values.
void SortIntsWithCompanions(std::vector<std::int32_t>& values, std::vector<std::int32_t>& intCompanion,
                            std::vector<std::uint8_t>& byteCompanion)
{
    const std::vector<int> order = StableOrder(values, true);
    intCompanion = Reordered(intCompanion, order);
    byteCompanion = Reordered(byteCompanion, order);
    values = Reordered(values, order);
}

// On an empty vector both the result and index are -1. Because -1 can also be a real maximum,
// callers should test index. For example, {3, 7, 7} gives 7 with index 1.
std::int32_t MaxWithIndex(const std::vector<std::int32_t>& values, int& index)
{
    index = -1;
    if (values.empty()) return -1;
    const auto it = std::max_element(values.begin(), values.end());  // first of the largest
    index = static_cast<int>(it - values.begin());
    return *it;
}

// Same rules as MaxWithIndex; for example, {4, 1, 1} gives 1 with index 1.
std::int32_t MinWithIndex(const std::vector<std::int32_t>& values, int& index)
{
    index = -1;
    if (values.empty()) return -1;
    const auto it = std::min_element(values.begin(), values.end());  // first of the smallest
    index = static_cast<int>(it - values.begin());
    return *it;
}

// True when value occurs anywhere; the position is not reported.
bool FindIntIndex(std::int32_t value, const std::vector<std::int32_t>& values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// index is the first occurrence, or -1 when value is absent.
bool FindIntIndexWorker(std::int32_t value, const std::vector<std::int32_t>& values, int& index)
{
    const auto it = std::find(values.begin(), values.end(), value);
    index = it == values.end() ? -1 : static_cast<int>(it - values.begin());
    return index >= 0;
}

// Delegates to the worker and discards the found position.
bool IndexOfString(const QString& text, const std::vector<QString>& strings)
{
    int index;
    return IndexOfStringWorker(text, strings, index);
}

bool IndexOfString(const QString& text, const QStringList& strings)
{
    return strings.contains(text, Qt::CaseSensitive);
}

bool IndexOfStringWorker(const QString& text, const std::vector<QString>& strings, int& index)
{
    const auto it = std::find(strings.begin(), strings.end(), text);
    index = it == strings.end() ? -1 : static_cast<int>(it - strings.begin());
    return index >= 0;
}

// indexOf gives the first exact, case-sensitive match, or -1.
bool IndexOfStringWorker(const QString& text, const QStringList& strings, int& index)
{
    index = static_cast<int>(strings.indexOf(text));
    return index >= 0;
}

// Every occurrence is removed and the rest keep their order.
void RemoveIntValue(std::int32_t value, std::vector<std::int32_t>& values)
{
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

// An index outside the vector is ignored rather than treated as an error.
void RemoveIntAt(int index, std::vector<std::int32_t>& values)
{
    if (index >= 0 && index < static_cast<int>(values.size())) values.erase(values.begin() + index);
}

void RemoveByteAt(int index, std::vector<std::uint8_t>& values)
{
    if (index >= 0 && index < static_cast<int>(values.size())) values.erase(values.begin() + index);
}

void RemoveStringAt(int index, std::vector<QString>& values)
{
    if (index >= 0 && index < static_cast<int>(values.size())) values.erase(values.begin() + index);
}

void RemoveStringAt(int index, QStringList& values)
{
    if (index >= 0 && index < values.size()) values.removeAt(index);
}

// Keeps the first occurrence of each value in its original order; for example, {4, 1, 4, 2, 1}
// becomes {4, 1, 2}. Each value is searched for in the growing output.
void RemoveDuplicateInts(std::vector<std::int32_t>& values)
{
    std::vector<std::int32_t> out;
    out.reserve(values.size());
    for (std::int32_t v : values)
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    values.swap(out);
}

// Accepts ASCII digits with one optional leading minus that must be followed by something, so "-"
// and "" fail. The size is not checked, so an over-long string of digits still passes.
bool IsIntegerString(const QString& text)
{
    if (text.isEmpty()) return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
        if (i == 0 && c == QLatin1Char('-') && text.size() >= 2) continue;
        return false;
    }
    return true;
}

// Comma-space separated, for example "1, 2, 3"; an empty vector gives an empty string.
QString IntsToText(const std::vector<std::int32_t>& values)
{
    QString out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += QLatin1String(", ");
        out += QString::number(values[i]);
    }
    return out;
}

// Keeps only ASCII digits, so "a-12b3" becomes "123" and a minus sign is lost.
QString DigitsOnly(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
    return out;
}

void SwapInts(std::int32_t& a, std::int32_t& b)
{
    std::swap(a, b);
}

// Zero or negative returns at once. Otherwise it sleeps in slices of at most 5 ms until the time
// has passed, blocking the calling thread. The result is always true.
bool DelayMs(int milliseconds)
{
    if (milliseconds <= 0) return true;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        const qint64 left = milliseconds - timer.elapsed();
        if (left > 0) QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
    }
    return true;
}

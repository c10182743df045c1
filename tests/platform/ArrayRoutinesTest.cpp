/*
 * Checks the vector and string helpers: sorts that reorder companion arrays in step, removal by
 * value or index, first-match searches that report an index, and small text utilities. Most cases
 * are rows of one table, each giving inputs and the expected state of all three arrays afterwards.
 * Untouched arrays must come out unchanged.
 */
#include "QelTest.h"

#include "platform/Array_routines.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using Ints = std::vector<std::int32_t>;
using ByteList = std::vector<std::uint8_t>;

}  // namespace

// One table: each row runs a routine on its input and compares every array it changes.
TEST(ArrayRoutines, Table)
{
    // run receives all three arrays even when the routine uses only some, so every row compares
    // every array.
    struct Row {
        const char* what;
        std::function<void(Ints&, Ints&, ByteList&)> run;
        Ints values, companion;
        ByteList bytes;
        Ints valuesOut, companionOut;
        ByteList bytesOut;
    };
    // Equal keys keep their input order. In the first row the two 3s keep 'a' before 'c'. In the
    // two-companion row the equal 2s keep 20 before 21 and bytes 1 before 3.
    const Row rows[] = {
        // sorts: stable, companions reordered alike
        {"descending with", [](Ints& v, Ints& c, ByteList&) { SortIntsDescendingWith(v, c); },
         {3, 1, 3}, {'a', 'b', 'c'}, {}, {3, 3, 1}, {'a', 'c', 'b'}, {}},
        {"ascending with", [](Ints& v, Ints& c, ByteList&) { SortIntsAscendingWith(v, c); },
         {3, 1, 3, 1}, {'a', 'b', 'c', 'd'}, {}, {1, 1, 3, 3}, {'b', 'd', 'a', 'c'}, {}},
        {"descending with an empty companion", [](Ints& v, Ints& c, ByteList&) { SortIntsDescendingWith(v, c); },
         {1, 5, 2}, {}, {}, {5, 2, 1}, {}, {}},
        {"short companion: missing elements skipped", [](Ints& v, Ints& c, ByteList&) { SortIntsDescendingWith(v, c); },
         {1, 5, 2}, {10, 50}, {}, {5, 2, 1}, {50, 10}, {}},
        {"extreme values", [](Ints& v, Ints&, ByteList&) { SortIntsDescending(v); },
         {0, INT_MIN, INT_MAX, -1}, {}, {}, {INT_MAX, 0, -1, INT_MIN}, {}, {}},
        {"ascending", [](Ints& v, Ints&, ByteList&) { SortIntsAscending(v); },
         {2, INT_MAX, -7, 2}, {}, {}, {-7, 2, 2, INT_MAX}, {}, {}},
        {"with two companions", [](Ints& v, Ints& c, ByteList& b) { SortIntsWithCompanions(v, c, b); },
         {2, 9, 2, 5}, {20, 90, 21, 50}, {1, 2, 3, 4}, {9, 5, 2, 2}, {90, 50, 20, 21}, {2, 4, 1, 3}},
        {"with two companions, one element", [](Ints& v, Ints& c, ByteList& b) { SortIntsWithCompanions(v, c, b); },
         {4}, {40}, {}, {4}, {40}, {}},
        // removal
        {"remove every occurrence", [](Ints& v, Ints&, ByteList&) { RemoveIntValue(4, v); },
         {4, 1, 4, 2}, {}, {}, {1, 2}, {}, {}},
        {"remove at", [](Ints& v, Ints&, ByteList& b) { RemoveIntAt(1, v); RemoveByteAt(0, b); },
         {7, 8, 9}, {}, {1, 2}, {7, 9}, {}, {2}},
        {"remove at outside the array", [](Ints& v, Ints&, ByteList& b) { RemoveIntAt(3, v); RemoveIntAt(-1, v); RemoveByteAt(5, b); },
         {7, 8, 9}, {}, {1}, {7, 8, 9}, {}, {1}},
        {"remove duplicates", [](Ints& v, Ints&, ByteList&) { RemoveDuplicateInts(v); },
         {4, 2, 4, 2, 7}, {}, {}, {4, 2, 7}, {}, {}},
        {"swap", [](Ints& v, Ints&, ByteList&) { SwapInts(v[0], v[1]); },
         {1, 2}, {}, {}, {2, 1}, {}, {}},
    };
    // Rows are copied before running so the table stays const, and SCOPED_TRACE names the failing
    // row.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Ints v = r.values, c = r.companion;
        ByteList b = r.bytes;
        r.run(v, c, b);
        EXPECT_EQ(v, r.valuesOut);
        EXPECT_EQ(c, r.companionOut);
        EXPECT_EQ(b, r.bytesOut);
    }
}

TEST(ArrayRoutines, SearchesAndTexts)
{
    int index = 99;
    // When values tie, the first index wins: 8 appears at indexes 1 and 3, and 1 is reported.
    EXPECT_EQ(MaxWithIndex({3, 8, 1, 8}, index), 8);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(MinWithIndex({3, 1, 8, 1}, index), 1);
    EXPECT_EQ(index, 1);
    // An empty input returns -1 and also sets the index to -1, overwriting the earlier value.
    EXPECT_EQ(MaxWithIndex({}, index), -1);
    EXPECT_EQ(index, -1);
    index = 99;
    EXPECT_EQ(MinWithIndex({}, index), -1);
    EXPECT_EQ(index, -1);

    EXPECT_TRUE(FindIntIndex(5, {1, 5}));
    EXPECT_FALSE(FindIntIndex(6, {1, 5}));
    // The first match is reported, so 5 gives index 0 rather than 2.
    EXPECT_TRUE(FindIntIndexWorker(5, {5, 1, 5}, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(FindIntIndexWorker(6, {5}, index));
    EXPECT_EQ(index, -1);

    const std::vector<QString> strings{"Road", "road", "River"};
    const QStringList list{"Road", "road", "River"};
    EXPECT_TRUE(IndexOfString("River", strings));
    EXPECT_FALSE(IndexOfString("RIVER", strings));  // case-sensitive
    // A case-sensitive match picks "road" at index 1 over "Road" at index 0, for both the vector
    // and the QStringList overloads.
    EXPECT_TRUE(IndexOfStringWorker("road", strings, index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(IndexOfStringWorker("road", list, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(IndexOfStringWorker("Trail", list, index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(IndexOfString("Trail", list));

    std::vector<QString> s = strings;
    RemoveStringAt(0, s);
    EXPECT_EQ(s, (std::vector<QString>{"road", "River"}));
    QStringList l = list;
    RemoveStringAt(2, l);
    // An out-of-range index leaves the list unchanged.
    RemoveStringAt(7, l);
    EXPECT_EQ(l, (QStringList{"Road", "road"}));

    // Only an optional single leading minus followed by at least one digit counts as an integer.
    // Leading zeros are allowed, but spaces, dots and a trailing minus are not.
    struct { const char* text; bool integer; } texts[] = {
        {"", false}, {"-", false}, {"-5", true}, {"5-", false}, {"0123", true}, {"1.5", false}, {" 1", false},
        {"--1", false},
    };
    for (const auto& t : texts) EXPECT_EQ(IsIntegerString(t.text), t.integer) << t.text;

    EXPECT_EQ(IntsToText({1, 2, 3}), "1, 2, 3");
    EXPECT_EQ(IntsToText({-4}), "-4");
    EXPECT_EQ(IntsToText({}), "");
    EXPECT_EQ(DigitsOnly("a1-2 b3"), "123");
    EXPECT_EQ(DigitsOnly("none"), "");
    // The call returns true for zero and negative delays as well as for positive ones.
    EXPECT_TRUE(DelayMs(0));
    EXPECT_TRUE(DelayMs(-5));
    EXPECT_TRUE(DelayMs(2));
}

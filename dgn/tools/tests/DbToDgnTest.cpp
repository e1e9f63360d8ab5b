#include "dgn/tools/DbToDgn.h"

#include "platform/DataSet.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using platform::TFieldType;

// Five points: coordinates in centimetres, their numbers, codes and texts.
platform::TDataSet Points() {
    platform::TDataSet t;
    t.FieldDefs = {{"XSOURA", TFieldType::ftFloat, 0},
                   {"YSOURA", TFieldType::ftFloat, 0},
                   {"Cislo", TFieldType::ftInteger, 0},
                   {"ZNACKA", TFieldType::ftString, 30},
                   {"popis", TFieldType::ftString, 20}};
    t.CreateDataSet();
    const char* codes[] = {"A", "a", "X", "B", "B", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    for (int i = 0; i < 7; ++i) {
        const int32_t r = t.Append();
        t.SetValue(r, 0, 100000.0 * i);
        t.SetValue(r, 1, 200000.0 * i);
        t.SetValue(r, 2, 10 + i);
        t.SetValue(r, 3, std::string(codes[i]));
        t.SetValue(r, 4, "t" + std::to_string(i + 1));
    }
    t.SetRecNo(2);
    return t;
}

TEST(DbToDgn, FieldsAreFoundByTheirUsualNamesInAnyCase) {
    platform::TDataSet t = Points();
    const TDbToDgnFields f = DetectFields(t);
    EXPECT_EQ(f.X, "XSOURA");
    EXPECT_EQ(f.Y, "YSOURA");
    EXPECT_EQ(f.Msl, "Cislo");
    EXPECT_EQ(f.Sym, "ZNACKA");
    EXPECT_EQ(f.Txt, "popis");
    EXPECT_TRUE(FieldsComplete(t, f, 100));
    EXPECT_FALSE(FieldsComplete(t, f, 0)) << "a divisor of 0 goes no further";
    EXPECT_TRUE(FieldsComplete(t, {f.Y, f.X, f.Msl, "", f.Txt}, 1)) << "a text field alone";
    EXPECT_FALSE(FieldsComplete(t, {f.Y, f.X, f.Msl, "", ""}, 1));
    EXPECT_FALSE(FieldsComplete(t, {f.Y, "NIC", f.Msl, f.Sym, ""}, 1));
    EXPECT_EQ(DetectFields(platform::TDataSet()).X, "") << "a table that is not open";
}

TEST(DbToDgn, TheCellsPageIsPassedOverWithoutACodeField) {
    EXPECT_EQ(NextPage(0, false), 2);
    EXPECT_EQ(PriorPage(2, false), 0);
    EXPECT_EQ(NextPage(0, true), 1);
    EXPECT_EQ(NextPage(1, true), 2);
    EXPECT_EQ(PriorPage(2, true), 1);
    EXPECT_EQ(PriorPage(0, true), 0);
}

TEST(DbToDgn, TheDistinctCodesAreSortedOnceEachAndCut) {
    platform::TDataSet t = Points();
    EXPECT_EQ(DistinctCodes(t, "znacka"),
              (std::vector<std::string>{"A", "ABCDEFGHIJKLMNOPQRSTUVW", "B", "X"}));
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_TRUE(DistinctCodes(t, "NIC").empty());
}

} // namespace
} // namespace tarvo

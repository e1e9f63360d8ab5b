// The data module opened on the work database of Export_vse for a test, skipped without the outside data.
#pragma once

#include "KnTestDb.h"
#include "cadastre/db/DmKnA.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tarvo::test {

class TKnExportVseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (ExportVseDb().empty())
            GTEST_SKIP() << "no outside test data";
        dm.OpenDb(ExportVseDb());
        ASSERT_TRUE(dm.IsOpened());
    }
    // The first column of the query's first row in the database itself; -1 when there is no row.
    static int64_t Count(const std::string& sql) {
        platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
        platform::TDbStatement s = db.Prepare(sql);
        return s.Step() ? s.ColumnInt64(0) : -1;
    }
    TDmKnAdo dm;
};

} // namespace tarvo::test

// A drawing's cadastral link over a SQLite work database, for the tests of what reads the database.
#pragma once

#include "platform/Db.h"
#include "workdrawing/DWorkGds_DbLink.h" // TCadastralLink

#include <string>

namespace tarvo::test {

class TSqliteLink : public TCadastralLink {
public:
    TSqliteLink(const std::string& file, platform::TDbConnection::TOpen mode) : Db(file, mode) {}
    int64_t Par_IDtoOP_ID(int64_t) override { return 0; }
    bool TestRuianIsknMdb() override { return false; }
    platform::TDbConnection* Connection() override { return &Db; }
    platform::TDbConnection Db;
};

} // namespace tarvo::test

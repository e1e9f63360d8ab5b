// Test doubles of the JVF work database and its attribute window.
#pragma once

#include "platform/Path.h"
#include "workdrawing/DWorkGds_Ports.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

constexpr uint16_t AtrJvfId = 4226; // the element's identifier in the JVF work database

// The rows of a JVF work database by element id with their write states: 'n' new, 'u' changed, 'd'
// deleted, ' ' exported; what it is asked is logged.
struct TJvfRows {
    // Ordered by id, which kopiePrvku relies on to find the highest one.
    std::map<int32_t, char> Rows;
    std::vector<std::string> Log;
    // What Nove leaves the database as; false plays a database that does not open.
    bool Opens = true;
};

class TFakeJvfDb : public TJvfWorkDb {
public:
    explicit TFakeJvfDb(TJvfRows& rows, bool open = false) : F(rows), FOpen(open) {}
    // The rows and the log live in TJvfRows outside this object, so a test can still read them
    // after the database is freed.
    ~TFakeJvfDb() override { F.Log.push_back("freed"); }
    void Nove(const std::string& file) override {
        F.Log.push_back("Nove " + platform::ExtractFileName(file));
        FOpen = F.Opens;
    }
    bool Otevrena() const override { return FOpen; }
    // A new row stays 'n' when changed, since it has not been exported yet; other states become
    // 'u'. An unknown id gives false and adds no row.
    bool zmenaPrvku(int32_t id) override {
        auto it = F.Rows.find(id);
        if (it == F.Rows.end())
            return false;
        if (it->second != 'n')
            it->second = 'u';
        return true;
    }
    // The copy takes the highest id plus one: with rows 3 and 7, copying 3 gives 8. The check
    // above it also ensures that the map is not empty when rbegin is read.
    int32_t kopiePrvku(int32_t id) override {
        if (!F.Rows.contains(id))
            return -1;
        const int32_t copy = F.Rows.rbegin()->first + 1;
        F.Rows[copy] = 'n';
        F.Log.push_back("kopie " + std::to_string(id) + " " + std::to_string(copy));
        return copy;
    }
    // A new row is erased and zachovat becomes false; another row is kept, marked 'd', and
    // zachovat becomes true. For an unknown id zachovat is left untouched.
    bool zmenaPrvkuDel(int32_t id, bool& zachovat) override {
        auto it = F.Rows.find(id);
        if (it == F.Rows.end())
            return false;
        zachovat = it->second != 'n';
        if (zachovat)
            it->second = 'd';
        else
            F.Rows.erase(it);
        return true;
    }
    void zavrit() override {
        F.Log.push_back("zavrit");
        FOpen = false;
    }

private:
    TJvfRows& F;
    bool FOpen;
};

class TFakeJvfWindow : public TJvfAttrWindow {
public:
    explicit TFakeJvfWindow(TJvfRows& rows) : F(rows) {}
    bool Showing() const override { return Shows; }
    int32_t NovyPrvek(int32_t typElem, const std::string& feat) override {
        F.Log.push_back("NovyPrvek " + std::to_string(typElem) + " " + feat);
        return NewId;
    }
    void NovyPrvekHotov(int32_t id) override { F.Log.push_back("Hotov " + std::to_string(id)); }
    // Lends the database that Db owns; null until a test sets one.
    TJvfWorkDb* JvfA() override { return Db.get(); }
    void Obnovit(int32_t id, int32_t second) override {
        F.Log.push_back("Obnovit " + std::to_string(id) + " " + std::to_string(second));
    }

    bool Shows = true;
    int32_t NewId = -1;
    std::unique_ptr<TJvfWorkDb> Db;

private:
    TJvfRows& F;
};

} // namespace tarvo::test

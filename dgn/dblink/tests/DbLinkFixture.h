// A folder of linked tables built with the dBASE writer: the catalogue "mscatlog" of entities 1 and 7,
// the table of entity 1 "parcely" (MSLINK, MAPID, ID, POZN, TEXT and the memo POPIS), the table of
// entity 7 "budovy" with a compound index beside it, and "sluzby" (ID, POZN, TEXT) and "vse" (ENTITY,
// MSLINK, TEXT) for the lists of tables.
#pragma once

#include "foundation/DbfUtil.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Dbf.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

namespace tarvo::test {

inline void WriteDbLinkFolder(const std::string& dir) {
    using platform::TDbfWriter;
    {
        TDbfWriter w({{"ENTITYNUM", 'N', 5, 0}, {"TABLENAME", 'C', 32, 0}}, 88);
        for (auto [n, t] : {std::pair{1, "parcely"}, std::pair{7, "budovy"}}) {
            w.Append();
            w.SetInteger(0, n);
            w.SetString(1, t);
        }
        w.SaveToFile(dir + "/mscatlog.dbf");
    }
    {
        TDbfWriter w({{"MSLINK", 'N', 10, 0},
                      {"MAPID", 'N', 5, 0},
                      {"ID", 'N', 5, 0},
                      {"POZN", 'C', 20, 0},
                      {"TEXT", 'C', 30, 0},
                      {"POPIS", 'M', 10, 0}},
                     0xC8); // Windows-1250
        const struct {
            int msl;
            const char* text;
            const char* memo;
        } rows[] = {{101, "první", "{\\rtf1 dlouhý}"}, {102, "druhý", ""}, {103, "třetí", "poznámka"}};
        for (const auto& r : rows) {
            w.Append();
            w.SetInteger(0, r.msl);
            w.SetInteger(1, 1);
            w.SetInteger(2, r.msl - 100);
            w.SetString(3, "pozn");
            w.SetString(4, r.text);
            w.SetString(5, r.memo);
        }
        w.SaveToFile(dir + "/parcely.dbf");
    }
    {
        TDbfWriter w({{"MSLINK", 'N', 10, 0}, {"TEXT", 'C', 30, 0}}, 88);
        w.Append();
        w.SetInteger(0, 701);
        w.SetString(1, "budova");
        w.SaveToFile(dir + "/budovy.dbf");
        std::ofstream(dir + "/BUDOVY.CDX", std::ios::binary) << std::string(512, '\0') + "MSLINK";
    }
    {
        TDbfWriter w({{"ID", 'N', 5, 0}, {"POZN", 'C', 20, 0}, {"TEXT", 'C', 30, 0}}, 88);
        w.Append();
        w.SetInteger(0, 1);
        w.SaveToFile(dir + "/sluzby.dbf");
    }
    {
        TDbfWriter w({{"ENTITY", 'N', 5, 0}, {"MSLINK", 'N', 10, 0}, {"TEXT", 'C', 30, 0}}, 88);
        for (auto [e, m, t] : {std::tuple{1, 5, "a1"}, std::tuple{2, 5, "b5"}, std::tuple{2, 6, "b6"}}) {
            w.Append();
            w.SetInteger(0, e);
            w.SetInteger(1, m);
            w.SetString(2, t);
        }
        w.SaveToFile(dir + "/vse.dbf");
    }
}

// Every file of the folder with its bytes.
inline std::map<std::string, std::string> FolderBytes(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files[e.path().filename().string()] = ReadTestFile(e.path().string());
    return files;
}

class DbLinkTest : public ::testing::Test {
protected:
    TTestDir Root;
    std::string Dir;
    void SetUp() override {
        Dir = Root.Dir("db");
        BindDbfCodePages();
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = Root.Dir("tmp");
        InitFolders(std::move(folders));
        platform::MessageBus().Reset();
        WriteDbLinkFolder(Dir);
    }
    void TearDown() override {
        platform::MessageBus().Reset();
        ResetFolders();
        platform::SetDbfCodecFinder({});
    }
};

} // namespace tarvo::test

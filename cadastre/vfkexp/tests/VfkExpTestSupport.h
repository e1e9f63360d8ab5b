// An exporter over the work database of Export_vse (imported once by the VFK import), its structure file
// in the user's data folder and the drawing-object types of its TYPPPD table; elements and new points.
#pragma once

#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "cadastre/register/LyxDm.h"
#include "cadastre/vfk/VFKOBJ.h"
#include "cadastre/vfkexp/VfkExp.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/Db.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

// The rows of a VFK file by block, as our VFK reader reads them.
inline std::map<std::string, int32_t> ReadBack(const std::string& file) {
    std::map<std::string, int32_t> rows;
    TVFKObj v;
    v.InitOpenOld(file);
    while (v.GetLine()) {
        v.Nacteno = false;
        if (v.iStat == 3)
            ++rows[std::string(v.IKey)];
    }
    return rows;
}

// The drawing-object types of the work database's TYPPPD table.
inline void LoadTypes(platform::TDbConnection& db, TTYPPPDMem& types) {
    platform::TDbStatement s = db.Prepare("SELECT KOD, POLOHOPIS, PLATNOST_DO, TYP_PRVKU FROM TYPPPD ORDER BY KOD");
    while (s.Step()) {
        TVfkTYPPPDrecN r;
        r.kod = int32_t(s.ColumnInt64(0));
        r.Polohopis = s.ColumnText(1) == "a";
        r.Platny = s.ColumnNull(2);
        r.typ_prvku = uint8_t(s.ColumnInt64(3));
        types.InsertRecord(&r);
    }
}

class TVfkExpFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (ExportVseDb().empty())
            return;
        Shared = new TShared;
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Documents = Shared->Dir.Dir("docs");
        InitFolders(std::move(folders));
        TVFKObj v;
        v.InitOpenOld(UnzipExportVse(Shared->Dir.Dir("vfk")));
        Shared->Struct = v.NaplnStructVfk(Shared->Dir.Dir("struct"));
        WriteStruct("VfkStruct.bin");
        WriteStruct("VfkStruct6.bin");
        Shared->Dm.OpenDb(ExportVseDb());
        platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
        LoadTypes(db, Shared->Types);
    }
    static void TearDownTestSuite() {
        delete Shared;
        Shared = nullptr;
        ResetFolders();
    }
    void SetUp() override {
        if (!Shared)
            GTEST_SKIP() << "no outside test data";
    }

    static std::string StructDir() { return DataSubDir("Vfk"); }
    static void WriteStruct(const std::string& name) {
        std::filesystem::copy_file(Shared->Struct, StructDir() + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static TVfkExpSource Source(TSezTyp kind) {
        TVfkExpSource s;
        s.DM1 = &Shared->Dm;
        s.JeVfk2 = kind;
        s.TypPPD = &Shared->Types;
        s.KatuzeKod = 693936;
        s.CisloZpmz = 99;
        s.Verze = "1.0.0.0";
        return s;
    }
    TFExportVfkObj& Fresh(TSezTyp kind) {
        Exporters.push_back(std::make_unique<TFExportVfkObj>(Source(kind)));
        return *Exporters.back();
    }
    // A ready exporter.
    TFExportVfkObj& Exporter(TSezTyp kind) {
        TFExportVfkObj& x = Fresh(kind);
        EXPECT_EQ(x.ActivateObj(), 0);
        x.BeginRead();
        x.DatumNove = "20.12.2026 05:00:00";
        return x;
    }
    static TVfkExpElem Line(int32_t feature, const std::vector<TVfkPoint>& xy) {
        TVfkExpElem el;
        el.Feature = feature;
        for (const TVfkPoint& p : xy)
            el.V.push_back({p.X, p.Y, 1, {}});
        return el;
    }
    // A point of ZPMZ 99 in the sample's territory, not in its SOBR.
    static TVfkExpBod NewPoint(int32_t n, double X, double Y) {
        TVfkExpBod b;
        b.HasNumber = true;
        b.G2 = 99;
        b.G3 = n;
        b.KatuzeKod = 693936;
        b.X = b.PX = X;
        b.Y = b.PY = Y;
        b.HasPos = true;
        b.K_O = b.K_P = 3;
        return b;
    }

    struct TShared {
        TTestDir Dir;
        std::string Struct;
        TDmKnAdo Dm;
        TTYPPPDMem Types;
    };
    static inline TShared* Shared = nullptr;
    TTestDir Dir;
    std::vector<std::unique_ptr<TFExportVfkObj>> Exporters;
};

} // namespace tarvo::test

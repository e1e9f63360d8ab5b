// Test support of the land-take project: its parcel and take drawings built in code in a broker, and a take
// overlay that writes each category's drawing and table and fills its slot.
#pragma once

#include "landtake/project/UProjZabor.h"
#include "landtake/project/ZaborOverlay.h"

#include "cadastre/parcel/DbfStruk.h" // DbfStrukPlochy
#include "platform/Files.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_Hooks.h" // ReposPorts
#include "store/tests/CatalogueBuilder.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h" // MakeLine, AddCentroid

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::test {

// A drawing of the 2 coordinate kind under edit: made empty with the catalogue, then opened again.
inline std::unique_ptr<TGdsPoly> NovyVykresQyd2(TGDBroker& broker, const std::string& jm,
                                                const std::string& katalog) {
    TDataLoadPar dlp;
    TGdsPoly::CreateObj(&broker, jm, katalog, otNew, ss_qyd2, false, dlp, true).reset();
    return TGdsPoly::CreateObj(&broker, jm, {}, otEdit, ss_qyd2, false, dlp, true);
}

// The parcels: one KN boundary line and one parcel centroid, linked to no database of its own (KnDbTyp 1).
// katalog: the catalogue file to write.
inline std::unique_ptr<TGdsPoly> ParcelyZaboru(TGDBroker& broker, const std::string& jm, const std::string& katalog) {
    const TBuf cat = CatalogueBodyOf(
        {Feature(1, Fea_Line, "Parcela staveb."), Feature(2, Fea_Centr, "Parcela pozem.")});
    platform::WriteFileAtomic(katalog, std::string(cat.begin(), cat.end()));
    std::unique_ptr<TGdsPoly> g = NovyVykresQyd2(broker, jm, katalog);
    TAbstractRepos& r = *g->Repos();
    TElemObj line(&r, ToTypElem(2, 115));
    MakeLine(line, {{0, 0}, {10, 0}});
    line.SetIdfEl(1);
    line.ComputeLimits();
    r.AddObj(line);
    AddCentroid(r, TNParCisRec{}, {5, 5}, 2);
    r.DbParc1R.flag = 1;
    r.SetKnDBTyp();
    return g;
}

// The take drawing: a closed line of each given feature (linked to a record where asked), and texts of
// "Označení stavby" (linked where asked). Features 1 "Zábor", 2 "Bř.věcné", 3 "Zábor stavba" (mask 128),
// 4 the texts, 5 "Zábor dočasný", 6 "Jiná" of the mask of "Zábor".
inline std::unique_ptr<TGdsPoly> ZaboryVykres(TGDBroker& broker, const std::string& jm, const std::string& katalog,
                                              const std::vector<std::pair<uint16_t, bool>>& lines,
                                              const std::vector<bool>& texts) {
    const TBuf cat = CatalogueBodyOf(
        {Feature(1, Fea_Line, "Zábor", 0, 2), Feature(2, Fea_Line, "Bř.věcné"),
         Feature(3, Fea_Line, "Zábor stavba", 16, 128), Feature(4, Fea_Text, "Označení stavby"),
         Feature(5, Fea_Line, "Zábor dočasný", 0, 16), Feature(6, Fea_Line, "Jiná", 0, 2)});
    platform::WriteFileAtomic(katalog, std::string(cat.begin(), cat.end()));
    std::unique_ptr<TGdsPoly> g = NovyVykresQyd2(broker, jm, katalog);
    TAbstractRepos& r = *g->Repos();
    double x = 0;
    for (const auto& [idf, link] : lines) {
        TElemObj el(&r, ToTypElem(2, 115));
        MakeLine(el, {{x, 0}, {x + 5, 0}, {x + 5, 5}, {x, 0}});
        el.SetIdfEl(idf);
        if (link)
            el.AddElAtrRec(atDbfLink, TDgnLinkR{7, 1, 0, 0});
        el.ComputeLimits();
        r.AddObj(el);
        x += 10;
    }
    for (const bool link : texts) {
        TFeatureRec f;
        EXPECT_TRUE(r.LFeaM->GetFeat(4, f));
        TElemObj text(&r, ToTypElem(2, 17));
        r.InitFeatText(text, f);
        text.SetXYD({x, 1});
        text.SetElTxt("S1");
        if (link)
            text.AddElAtrRec(atDbfLink, TDgnLinkR{7, 2, 0, 0});
        text.ElStat |= esAll;
        r.AddObj(text);
    }
    return g;
}

// The take overlay of a test, bound while it lives: each category drawing a copy of Kopie (or a stand-in file)
// with its table of the 33 columns, the slot's count 10 + i and area 100 × i.
struct TFakeZaborOverlay {
    TFakeZaborOverlay() {
        ZaborOverlayPorts().NovyBeh = [this] {
            ++Behy;
            return TZaborBeh([this](TProjZaborPort& p, int32_t i, std::string& wDir, bool prvni) {
                Run(p, i, wDir, prvni);
            });
        };
    }
    ~TFakeZaborOverlay() { ResetZaborOverlayPorts(); }
    TFakeZaborOverlay(const TFakeZaborOverlay&) = delete;
    TFakeZaborOverlay& operator=(const TFakeZaborOverlay&) = delete;

    void Run(TProjZaborPort& p, int32_t i, std::string& wDir, bool prvni) {
        Volani.push_back(std::to_string(i) + (prvni ? "+" : ""));
        if (i == Chyba)
            throw platform::Exception("overlay failed");
        // As the overlay names it: beside the category drawings.
        if (prvni)
            wDir = Pracovni.empty() ? p.FProjDir() + "WorkGds/" : Pracovni;
        std::filesystem::create_directories(wDir);
        const std::string stem = p.FProjDir() + p.DruhZaboru(p.ZabA()[size_t(i)].Druh).Kmen;
        if (Kopie.empty())
            platform::WriteFileAtomic(stem + ".QYD2", "x");
        else
            std::filesystem::copy_file(Kopie, stem + ".QYD2", std::filesystem::copy_options::overwrite_existing);
        DbfStrukPlochy(stem + ".dbf", false, false);
        p.ZabA()[size_t(i)].Pocet = 10 + i;
        p.ZabA()[size_t(i)].Plocha = 100 * i;
        p.MHdr().ZabSt[size_t(i)] |= ZabStPrekryto;
        EXPECT_TRUE(ReposPorts().beziZpracZaboru);
    }

    std::vector<std::string> Volani; // the categories run, "+" for the first of a run
    int32_t Chyba = 0;               // the category whose run fails
    std::string Pracovni;            // another work folder than the overlay's
    std::string Kopie;               // the drawing each category drawing copies
    int32_t Behy = 0;                // runs made
};

} // namespace tarvo::test

// The drawing of the outside VFK sample: its work database made by the VFK import, the drawing of all its
// areas made with the program's own catalogue and linked to that database, once per run, opened for editing.
#pragma once

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "cadastre/register/LyxDm.h"    // ResetDmLyx
#include "import/DataLoad.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h" // atVfkFirst
#include "store/DWorkObj_Repos.h"
#include "store/tests/TestRepos.h" // Full
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tarvo::test {

class ExportVseDrawingTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        if (ExportVseDb().empty())
            GTEST_SKIP() << "no outside test data";
        std::filesystem::copy_file(TARVO_LYXFEAT, Path("app/LyxFeat.bin"),
                                   std::filesystem::copy_options::overwrite_existing);
        WorkGdsPorts().Import.NewLoader = NewWorkDataLoad;
        WorkGdsPorts().Import.NewCadastralDb = NewKnCadastralDb;
        WorkGdsPorts().NewDbLink = [](TGdsPoly& g, const TDbLinkSettings& s) -> std::shared_ptr<TGdsDbLink> {
            return s.Kind == 2 ? NewAdoEnLink(&g, s) : nullptr;
        };
        // The drawing is made once, beside the shared work database.
        static std::string file;
        if (file.empty()) {
            std::unique_ptr<TGdsPoly> made = OpenAllAreas(ExportVseDb(), 693936, Path("app/LyxFeat.bin"));
            ASSERT_TRUE(made && made->Repos());
            file = made->SourceName();
            made->CreateAdoDgx(ExportVseDb(), file, 693936, made->Repos()->Hdr0.hdrM.En_KU);
        }
        G = Open(file, otEdit);
        ASSERT_TRUE(G && G->Repos());
    }
    void TearDown() override {
        G.reset();
        WorkGdsTest::TearDown();
    }

    // G becomes a copy named stem beside the drawing (linked to the same work database), for a test that
    // changes it: the drawing the other tests open stays as made.
    void OpenCopy(const std::string& stem) {
        const std::filesystem::path made(G->SourceName());
        G.reset();
        for (const auto& f : std::filesystem::directory_iterator(made.parent_path())) {
            const std::string ext = f.path().extension().string();
            if (f.path().stem() == made.stem() && ext != ".sqlite" && ext != ".vfk")
                std::filesystem::copy_file(f.path(), made.parent_path() / (stem + ext),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        G = Open((made.parent_path() / (stem + made.extension().string())).string(), otEdit);
        ASSERT_TRUE(G && G->Repos());
    }

    // The cadastral code lists of the folder installed beside the program (the land uses of the database come
    // from them), read by a fresh instance.
    void CodeLists(const std::string& from) {
        std::filesystem::copy(from, Path("app/VfkCisel"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_existing);
        ResetDmLyx();
    }

    // A new line of feature 1 in the store, marked as taken over from VFK data with the identifier; its
    // element number.
    static int32_t NovaVfkLinie(TAbstractRepos& r, int64_t id) {
        TElemObj el(&r, Full(115));
        MakeLine(el, {{1000, 2000}, {1010, 2000}});
        el.SetIdfEl(1);
        el.eh().EFlag |= EFlagVfk;
        el.AddElAtrI64(atVfkFirst + 1, id);
        el.ComputeLimits();
        const int32_t n = r.AddObj(el);
        r.Post();
        return n;
    }

    std::unique_ptr<TGdsPoly> G;
};

} // namespace tarvo::test

// Test support of the import engine: a new work drawing opened from a catalogue built in code, a
// loader bound to its store, and the elements of the store read back.
#pragma once

#include "workdrawing/tests/QydBuilder.h"

#include "import/tests/VfkCatalogue.h" // Feat

#include "foundation/DSysUtil_Parcels.h" // cf_Brackets
#include "foundation/SIGLIB_CodePage.h"
#include "import/DataLoad.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"
#include "store/DWorkObj.h"
#include "store/FeatQyd.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tarvo {
// Points in the failure messages.
inline void PrintTo(const TDPoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}
} // namespace tarvo

namespace tarvo::test {

// An element as the tests compare it.
struct TElemSeen {
    uint8_t Typ = 0; // type code
    uint16_t Idf = 0;
    int32_t Vertices = 0;
    TElemObj* El = nullptr; // valid until the next element is read
};

class DataLoadTest : public WorkGdsDrawingTest {
protected:
    // A new drawing of the name's family (".QYD" 12-digit short bodies, ".QYD2" long bodies) with the
    // features, and a loader bound to its store with its translation table.
    void OpenDrawing(const std::vector<TFeatureRec>& feats, const std::string& rel = "N.QYD") {
        const TSezTyp family = rel.ends_with(".QYD2") ? ss_qyd2 : rel.ends_with(".QY15") ? ss_qy15 : ss_qyd;
        G = Open(Path(rel), otNew, Catalogue(feats), family);
        Ld = std::make_unique<TWorkDataLoad>(Dlp);
        Ld->InitFeat(R().LFeaM.get(), static_cast<TFeatureObj0*>(nullptr), 0);
        Ld->SetFOwn(R());
        Before = 0;
        ForEachElem([&](const TElemSeen& e) { Before = std::max(Before, e.El->ElInd); });
    }

    // The live elements of the store in number order, those of the new drawing itself left out.
    template <class F> void ForEachElem(F&& f) {
        TAbstractRepos& r = R();
        r.StartObjekty(NoLimits(), true, r.wSt);
        while (r.NextObjektRO(r.wSt)) {
            TElemObj& el = *r.wSt.ActObj;
            if (el.ElInd <= Before)
                continue;
            f(TElemSeen{TypeCode(el.TypEl()), el.IdfEl(), IsLineType(TypeCode(el.TypEl())) ? el.nVertex() : 0,
                        &el});
        }
    }
    int32_t CountElems() {
        int32_t n = 0;
        ForEachElem([&](const TElemSeen&) { ++n; });
        return n;
    }

    // The protocol pane holds the line; the drawing's import protocol.
    bool PaneHas(const std::string& line) const {
        return std::find(Pom->Prn.begin(), Pom->Prn.end(), line) != Pom->Prn.end();
    }
    std::string Protocol() {
        return AnsiToUtf8(ReadTestFile(platform::ChangeFileExt(R().GetFileName(), ".QYI")));
    }

    // The bytes written as a file of the folder and imported by the loader kind into the open drawing;
    // the file's path.
    std::string ImportBytes(TImportLoader loader, const std::string& name, const std::string& bytes) {
        const std::string file = Path(name);
        platform::WriteFileAtomic(file, bytes);
        R().ReposLoadData(Dlp, file, R().GetFileName(),
                          [&](TAbstractRepos& s, const std::string& jmi, const std::string& jmo) {
                              Ld->Load(loader, s, jmi, jmo);
                          });
        return file;
    }

    // What the text-file tests compare of a line, text or centroid.
    struct TLineSeen {
        uint16_t Idf = 0;
        uint8_t Typ = 0, Lvl = 0;
        std::vector<TDPoint> Points;
        std::vector<double> Heights;
        bool BezCisel = false;
        std::string Number; // a centroid's, with its territories and label point
        int32_t Ku = 0, FormerKu = 0;
        int32_t KatuzePuv = 0; // attribute 4197
        bool Brackets = false;
        TDPoint Label;
    };
    std::vector<TLineSeen> Seen() {
        std::vector<TLineSeen> all;
        ForEachElem([&](const TElemSeen& e) {
            TLineSeen s;
            s.Idf = e.Idf;
            s.Typ = e.Typ;
            s.Lvl = e.El->LvlEl();
            s.BezCisel = e.El->BezCisel();
            for (int32_t i = 0; i < e.Vertices; ++i) {
                s.Points.push_back(e.El->GetXY(i));
                s.Heights.push_back(R().TrObj->ToDouble(e.El->GetVeZL(i)));
            }
            if (e.Typ == 122 || e.Typ == 116) {
                int32_t typ = 0, dil = 0;
                e.El->CentrToEditStr(typ, dil, s.Number, s.FormerKu, s.Ku);
                s.Brackets = e.El->GetPC_CFlag(cf_Brackets) != 0;
                s.Label = e.El->XYCTxD();
            }
            s.KatuzePuv = e.El->GetElAtrI32(4197, 0);
            all.push_back(s);
        });
        return all;
    }

    std::unique_ptr<TWorkDataLoad> Ld;
    int32_t Before = 0; // the elements a new drawing has of its own
};

} // namespace tarvo::test

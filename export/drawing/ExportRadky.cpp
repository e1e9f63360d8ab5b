#include "export/drawing/ExportRadky.h"

#include "foundation/DMemRec.h"
#include "foundation/SIGLIB_CodePage.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

namespace tarvo {

std::vector<TQydDgnRadek> RadkyVykresu(TAbstractRepos& R) {
    std::vector<TQydDgnRadek> radky;
    if (const std::unique_ptr<TMemRec> mm = R.AnalFeat())
        for (int32_t i = 0; i < mm->Count(); ++i) {
            uint16_t idf = 0;
            if (!mm->ReadRec(&idf, i))
                continue;
            R.SetaIDF(idf);
            if (R.aFeat().IDF == idf)
                radky.push_back({false, idf, AnsiToUtf8(R.aFeat().Name.Str()), 0});
        }
    return radky;
}

void ZapniMapovane(std::vector<TQydDgnRadek>& Radky, TAbstractRepos& R,
                   const std::function<void(const TFeatureRec&)>& Mapovany) {
    for (TQydDgnRadek& row : Radky) {
        R.SetaIDF(row.IDF);
        const TFeatureRec& f = R.aFeat();
        if (f.IDF != row.IDF || f.DgnFea == 0)
            continue;
        if (Mapovany)
            Mapovany(f);
        row.DgnFeat = f.DgnFea;
        row.Zapnuto = true;
    }
}

void ZapniRadek(std::vector<TQydDgnRadek>& Radky, size_t Row, bool On) {
    if (Row < Radky.size() && (!On || Radky[Row].DgnFeat != 0))
        Radky[Row].Zapnuto = On;
}

} // namespace tarvo

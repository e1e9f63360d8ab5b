/*
 * Fills the rows of an export grid from the features in use and switches on those the description
 * maps. NactiRadky sets the order: the rows are listed off, the callback links the description
 * into the catalogue, and only then can DgnFea be read. Both passes over the features move the
 * store's current feature with SetaIDF and read it back through aFeat.
 */
#include "export/drawing/ExportRadky.h"

#include "foundation/DMemRec.h"
#include "foundation/SIGLIB_CodePage.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <cctype>

namespace tarvo {

std::vector<TQydDgnRadek> RadkyVykresu(TAbstractRepos& R) {
    std::vector<TQydDgnRadek> radky;
    if (const std::unique_ptr<TMemRec> mm = R.AnalFeat())
        for (int32_t i = 0; i < mm->Count(); ++i) {
            uint16_t idf = 0;
            if (!mm->ReadRec(&idf, i))
                continue;
            R.SetaIDF(idf);
            // An id that SetaIDF cannot make current gets no row, since aFeat would give another
            // feature's name.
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

void TRadkyExportu::SetGds(TGdsPoly* drawing) {
    if (drawing == FGds)
        return;
    FGds = drawing;
    Radky.clear();
    ZrusPopis();
}

void TRadkyExportu::SetDgnFeat(size_t row, uint16_t dgnFeat) {
    if (row >= Radky.size())
        return;
    Radky[row].DgnFeat = dgnFeat;
    if (dgnFeat == 0)
        Radky[row].Zapnuto = false;
}

void TRadkyExportu::SetZapnuto(size_t row, bool on) {
    // Switching off needs only an existing row; switching on a row whose DgnFeat is 0 is ignored.
    if (row < Radky.size() && (!on || Radky[row].DgnFeat != 0))
        Radky[row].Zapnuto = on;
}

bool TRadkyExportu::NactiRadky(const std::string& File, const std::function<void(TFeatureQYD*)>& Nacti,
                               const std::function<void(const TFeatureRec&)>& Mapovany) {
    Radky.clear();
    ZrusPopis();
    if (File.empty() || !FGds || !FGds->Repos())
        return false;
    TAbstractRepos& r = *FGds->Repos();
    // Built in a local list, so when Nacti throws, Radky stays empty as cleared above.
    std::vector<TQydDgnRadek> radky = RadkyVykresu(r);
    Nacti(r.LFeaM.get());
    ZapniMapovane(radky, r, Mapovany);
    Radky = std::move(radky);
    return true;
}

bool TRadkyExportu::TextZapnuto(const std::string& text, bool Y) {
    if (text.empty())
        return false;
    // The cast matters because toupper is undefined for negative values, which bytes above 127
    // give where char is signed.
    const char c = char(std::toupper(static_cast<unsigned char>(text[0])));
    return c == 'A' || c == 'T' || (Y && c == 'Y');
}

} // namespace tarvo

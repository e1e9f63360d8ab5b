// The exchange of a drawing's feature catalogue for the one of a catalogue file: old features are found
// by name in the new one and every element is renumbered and recoloured in place. A feature the file
// lacks (the user's own) is appended to the new catalogue as it was, so its elements keep it.
#include "store/DWorkLyx_Repos.h"

#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h" // TFile_Rec
#include "foundation/SIGLIB_CodePage.h"
#include "store/DWorkLyx.h" // CatalogueRecordPel
#include "store/DWorkObj_Hooks.h" // ReposPorts
#include "store/FeatQyd.h"

#include <algorithm>

namespace tarvo {

namespace {

bool IsDimension(uint8_t code) {
    return code == 33 || code == 112;
}

// The number a feature appended after the given one gets; 0 when none is left below 0xFFFF, which stands
// for no current feature.
uint16_t NumberAfter(uint16_t last) {
    return last + 1 < 0xFFFF ? uint16_t(last + 1) : 0;
}

// The line style the feature refers to (the low byte of its second mask, lines and symbolised lines), taken
// into the new catalogue: one of the same name there, else a copy appended; a reference to no style of the
// old catalogue is cleared. False when the new catalogue has no room for another.
bool TakeLineStyle(TFeatureRec& f, const TFeatureQYD& old, TFeatureQYD& fresh) {
    const uint32_t k = f.MskK.M & 0xFF;
    if ((f.Typ != Fea_Line && f.Typ != Fea_Plot) || k == 0)
        return true;
    if (k > old.PLS.size()) {
        f.MskK.M &= ~0xFFu;
        return true;
    }
    const TLineSymbRec& style = old.PLS[k - 1];
    size_t at = 0;
    while (at < fresh.PLS.size() && fresh.PLS[at].Name.Str() != style.Name.Str())
        ++at;
    if (at == fresh.PLS.size()) {
        if (at >= 255)
            return false;
        fresh.PLS.push_back(style);
        fresh.PLS.back().ILS = uint8_t(at + 1);
        fresh.Hdr.CountLS = uint16_t(fresh.PLS.size());
    }
    f.MskK.M = (f.MskK.M & ~0xFFu) | uint32_t(at + 1);
    return true;
}

} // namespace

int32_t TLyxRepos::ChangeLyxFeat(const std::string& fileName, std::vector<uint16_t>& table) {
    CheckWritable();
    std::vector<uint8_t> stored;
    TFeatureQYD fresh;
    try {
        TEFileStream f(fileName, fmOpenRead | fmShareDenyNone);
        stored = TFeatureQYD::ReadStored(f);
        fresh.LoadFromMem(stored);
    } catch (const std::exception&) {
        throw EReposError("Soubor " + fileName + " nelze otevřít!");
    }
    std::vector<uint16_t> used;
    AnalOldFeat(used);
    table.assign(FeatRemapSize, 0);
    int32_t changed = 0, missing = 0;
    std::string lost;
    const bool vnXk = fresh.GotoName("VnXk");
    // The appended features take the numbers after the file's largest, and its name index is rebuilt once
    // they are all in; until then the ones appended are looked up by name here.
    uint16_t last = 0;
    for (const TFeatureRec& f : fresh.Features())
        last = std::max(last, f.IDF);
    uint16_t next = NumberAfter(last);
    std::vector<TFeatureRec> appended;
    const auto find = [&](const std::string& name) -> const TFeatureRec* {
        if (fresh.GotoName(name))
            return &fresh.aFeat();
        const std::string key = TFeatureQYD::NameKey(name).Str();
        const auto it = std::find_if(appended.begin(), appended.end(),
                                     [&](const TFeatureRec& a) { return a.Name.Str() == key; });
        return it == appended.end() ? nullptr : &*it;
    };
    if (LFeaM) {
        for (const TFeatureRec& f : LFeaM->Features()) {
            if (f.IDF == 0)
                continue;
            const std::string name = AnsiToUtf8(f.Name.Str());
            if (const TFeatureRec* found = find(vnXk && name == "Zrušená vnitřní" ? "VnXk" : name)) {
                // A new level or colour reaches the elements as a new number does.
                const TFeatureRec& n = *found;
                table[size_t(f.IDF) - 1] = n.IDF;
                if (n.IDF != f.IDF || n.Lvl != f.Lvl || n.dh.PenC != f.dh.PenC)
                    ++changed;
            } else if (f.Typ != 0 && used[size_t(f.IDF) - 1] == 0) {
                ++missing; // no element loses it
            } else if (f.Typ != 0) {
                // The drawing's own feature goes into the new catalogue, so that its elements keep it.
                TFeatureRec own = f;
                own.IDF = next;
                const int32_t before = fresh.Count();
                if (own.IDF != 0 && TakeLineStyle(own, *LFeaM, fresh))
                    fresh.Add(own);
                if (fresh.Count() > before) {
                    appended.push_back(own);
                    next = NumberAfter(own.IDF);
                    table[size_t(f.IDF) - 1] = own.IDF;
                    changed += own.IDF != f.IDF;
                } else {
                    ++missing;
                    lost += (lost.empty() ? "" : ", ") + name;
                }
            }
        }
    }
    if (!appended.empty())
        fresh.RebuildIndexes();
    const uint16_t firstOwn = appended.empty() ? 0 : appended.front().IDF;
    const int32_t result = changed + missing;
    if (result != 0)
        RenumberFeatures(fresh, table, firstOwn);
    if (firstOwn != 0)
        stored = fresh.SaveToMem();
    ReplaceCatalogue(stored);
    if (!lost.empty() && ReposPorts().ShowMessage)
        ReposPorts().ShowMessage("Nový katalog objektů nemá místo pro objekty výkresu " + lost +
                                 "; jejich prvky jsou bez objektu.");
    return result;
}

void TLyxRepos::RenumberFeatures(TFeatureQYD& fresh, const std::vector<uint16_t>& table, uint16_t firstOwn) {
    TStatBits inPlace(FStat, rsInPlace | rsNoSez);
    const int32_t last = AdrF->NumRec();
    TElemObj el(this, uint16_t(2 << 8 | 115));
    for (int32_t n = 1; n <= last; ++n) {
        if (!ReadElInd(n, el) || (el.eh().Typ & TypDeleted) || (el.eh().EFlag & EFlagSystem) ||
            el.eh().IDF == 0)
            continue;
        const uint16_t oldIdf = el.eh().IDF;
        const uint16_t idf = table[size_t(oldIdf) - 1];
        TFeatureRec oldF, newF;
        const bool hasOld = LFeaM && LFeaM->GetFeat(oldIdf, oldF);
        const bool hasNew = idf != 0 && fresh.GetFeat(idf, newF);
        // An appended feature is the element's own one as it was: its level and colour stay.
        const bool own = firstOwn != 0 && idf >= firstOwn;
        const uint8_t lvl = hasNew && !own ? newF.Lvl : el.eh().Lvl;
        uint8_t pen = el.dh().PenC;
        if (hasOld && hasNew && !own && pen == oldF.dh.PenC &&
            AnsiToUtf8(oldF.Name.Str()).find("Výplň uživ.") == std::string::npos)
            pen = newF.dh.PenC;
        if (idf == oldIdf && lvl == el.eh().Lvl && pen == el.dh().PenC)
            continue;
        el.SetIdfEl(idf);
        el.SetLvlEl(lvl);
        el.dh().PenC = pen;
        if (IsDimension(TypeCode(el.eh().Typ))) {
            TDimElemHdr h = el.DimHdr();
            h.TxSymb = uint16_t((h.TxSymb & 0x00FF) | pen << 8);
            el.SetDimHdr(h);
        }
        ReWriteElement_1(el, false);
    }
}

void TLyxRepos::ReplaceCatalogue(const std::vector<uint8_t>& stored) {
    TElemObj old(this, uint16_t(2 << 8 | 115)); // a catalogue record is read into any buffer
    if (FeatInd1 > 0 && ReadElInd(FeatInd1, old) && !(old.eh().Typ & TypDeleted)) {
        old.eh().Typ |= TypDeleted;
        WriteAt(old.ElIdx.eAdr, &old.eh().Typ, 1);
        old.ElIdx.eid.Typ |= TypDeleted;
        AdrF->WriteRecNum(&old.ElIdx, FeatInd1);
    }
    const auto rec = TElemObj::CreateFromPel(this, CatalogueRecordPel(stored));
    const int32_t n = AdrF->NumRec() + 1;
    SetEntry(*rec);
    rec->ElInd = n;
    Append(*rec);
    FStat |= rsData;
    FeatInd1 = n;
    LFeaM->LoadFromMem(stored);
    JeFeat = LFeaM->Count() > 0;
    TakeNamedFeatures();
}

} // namespace tarvo

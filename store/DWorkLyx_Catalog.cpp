// The exchange of a drawing's feature catalogue for the one of a catalogue file: old features are found
// by name in the new one and every element is renumbered and recoloured in place. A feature the file
// lacks (the user's own) is appended to the new catalogue as it was, so its elements keep it.
#include "store/DWorkLyx_Repos.h"

#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h" // TFile_Rec
#include "foundation/SIGLIB_CodePage.h"
#include "store/DWorkLyx.h" // CatalogueRecordPel
#include "store/FeatQyd.h"

#include <algorithm>

namespace tarvo {

namespace {

bool IsDimension(uint8_t code) {
    return code == 33 || code == 112;
}

// The number an appended feature gets: the next after the last, which is also its position's while the
// catalogue is numbered densely; 0 when the numbers are used up.
uint16_t NextFeatureNumber(const TFeatureQYD& c) {
    const int32_t last = c.Hdr.stat == 0 ? c.Count() : std::max<int32_t>(c.Hdr.MaxFea, c.Count());
    return last < 0xFFFF ? uint16_t(last + 1) : 0;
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
    table.assign(FeatRemapSize, 0);
    int32_t changed = 0, missing = 0;
    bool appended = false;
    const bool vnXk = fresh.GotoName("VnXk");
    if (LFeaM) {
        for (const TFeatureRec& f : LFeaM->Features()) {
            if (f.IDF == 0)
                continue;
            const std::string name = AnsiToUtf8(f.Name.Str());
            if (fresh.GotoName(vnXk && name == "Zrušená vnitřní" ? "VnXk" : name)) {
                table[size_t(f.IDF) - 1] = fresh.aFeat().IDF;
                // A new level or colour reaches the elements as a new number does.
                const TFeatureRec& n = fresh.aFeat();
                if (n.IDF != f.IDF || n.Lvl != f.Lvl || n.dh.PenC != f.dh.PenC)
                    ++changed;
            } else {
                if (f.Typ != 0)
                    ++missing;
                TFeatureRec own = f;
                own.IDF = NextFeatureNumber(fresh);
                if (own.IDF != 0) {
                    fresh.Add(own);
                    table[size_t(f.IDF) - 1] = own.IDF;
                    appended = true;
                }
            }
        }
    }
    const int32_t result = changed + missing;
    if (result != 0 || appended)
        RenumberFeatures(fresh, table);
    if (appended)
        stored = fresh.SaveToMem();
    ReplaceCatalogue(stored);
    return result;
}

void TLyxRepos::RenumberFeatures(TFeatureQYD& fresh, const std::vector<uint16_t>& table) {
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
        const uint8_t lvl = hasNew ? newF.Lvl : el.eh().Lvl;
        uint8_t pen = el.dh().PenC;
        if (hasOld && hasNew && pen == oldF.dh.PenC &&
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

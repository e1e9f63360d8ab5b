/*
 * Lists the feature types used by a drawing's objects, each with a visibility mark, sorted into
 * named groups. VidetRadky builds the rows from the objects and the visibility bits, and VidetBity
 * turns the marks back into bits. UlozOvk and NactiOvk carry the marks through a text file by
 * feature name, and ZapisOvk records that file's path in the drawing source. The rows are a
 * working copy: a changed mark does not reach the bits until VidetBity runs.
 */
#include "appearance/UVidetObj.h"

#include "foundation/DClasses.h"        // TEBits
#include "display/DgData.h"             // TGDSource
#include "foundation/DStream_TxFile.h"  // TxFile, WriteTextFile
#include "foundation/DSysUtil_Files.h"  // RelativeFolderStored
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace tarvo {

namespace {

// Indexed by the sk values below, so both lists must keep the same order; entry 0 is blank because
// groups count from 1.
constexpr std::array<const char*, VidetSkupiny + 1> Skupiny = {
    "",      "Areály",    "Parcely",  "Vnitřní kresba", "Další KN", "Bonity",  "Uživ_1",     "Uživ_2",
    "Sítě",  "Centroidy", "Popis KN", "Popis další",    "Kultury",  "Zn KN",   "Zn bodové",  "Zn liniové",
    "Ploty", "Výplně",    "PČB",      "Výškopis",       "Kóty",     "Neznámé", "Nezařazené",
};

enum : uint16_t {
    skAreal = 1,
    skParcely,
    skVnitrni,
    skDalsiKN,
    skBonity,
    skUziv1,
    skUziv2,
    skSite,
    skCentroidy,
    skPopisKN,
    skPopisDalsi,
    skKultury,
    skZnKN,
    skZnBodove,
    skZnLiniove,
    skPloty,
    skVyplne,
    skPcb,
    skVyskopis,
    skKoty,
    skNezname,
    skNezarazene
};

// A case-sensitive part of the stored (ANSI) name.
bool JmenoObsahuje(const TFeatureRec& f, const char* utf8) {
    // The stored name is ANSI, so the UTF-8 part is converted first; an accented letter would not
    // match otherwise.
    return f.Name.Str().find(Utf8ToAnsi(utf8)) != std::string::npos;
}

uint16_t SkupinaZnacky(uint8_t mu1) {
    switch (mu1) {
    case 4:
    case 5:
    case 10:
        return skZnKN;
    case 6:
    case 7:
    case 8:
    case 9:
    case 28:
        return skKultury;
    case 21:
        return skZnBodove;
    case 22:
        return skZnLiniove;
    default:
        return skNezarazene;
    }
}

uint16_t SkupinaLinie(const TFeatureRec& f) {
    switch (f.TopN) {
    case 1:
        // TopN 1 covers two groups, told apart by bit 0x80 of the mask.
        return (f.MskT.M & 0x80) != 0 ? skVnitrni : skParcely;
    case 2:
        return skDalsiKN;
    case 3:
        return skBonity;
    case 4:
        return skUziv1;
    case 5:
        return skUziv2;
    case 6:
        return skSite;
    default:
        return skNezarazene;
    }
}

uint16_t SkupinaTextu(const TFeatureRec& f) {
    if (f.mu1 == 10)
        return JmenoObsahuje(f, "Kód") ? skBonity : skPopisKN;
    if (f.mu1 == 11)
        return skPopisKN;
    // Reached for mu1 other than 10 and 11, where the name alone tells heights from other texts.
    return JmenoObsahuje(f, "Výška") ? skVyskopis : skPopisDalsi;
}

} // namespace

std::string SkupinaJmeno(int32_t skupina) {
    return skupina >= 1 && skupina <= VidetSkupiny ? Skupiny[size_t(skupina)] : "";
}

uint16_t SkupinaFeat(const TFeatureRec& f) {
    switch (f.Typ) {
    case 0:
        return skNezname;
    case 1:
        return SkupinaZnacky(f.mu1);
    case 2:
        return SkupinaLinie(f);
    case 3:
        return skAreal;
    case 4:
        return skCentroidy;
    case 5:
        return SkupinaTextu(f);
    case 6:
        return skKoty;
    case 7:
        return skPcb;
    case 8:
        return skVyplne;
    case 9:
        return skPloty;
    case 10:
    case 11:
        return skVyskopis;
    default:
        return skNezarazene;
    }
}

std::vector<TVidetRow> VidetRadky(TAbstractRepos& r, const TEBits& bits) {
    // Done before the walk so that whatever Post changes is in place when the feature numbers are
    // read.
    if (r.wSt.ActObj)
        r.wSt.ActObj->Post();
    std::vector<TVidetRow> rows;
    TEBits listed;
    r.ForEach_([&](TAbstractRepos& s, TRepStatRec& c) {
        const uint16_t idf = c.ActObj->IdfEl();
        // One row per feature number: three objects with 40 give one row, and 0 gives none. The
        // size test keeps GetBit inside the set, which starts empty.
        if (idf == 0 || (idf < listed.Size() && listed.GetBit(idf)))
            return;
        listed.SetBit(idf, true);
        // Fresh for each object, so without a catalogue the row gets the record's defaults, not
        // the previous feature's values.
        TFeatureRec f;
        if (s.LFeaM)
            s.LFeaM->GetFeat(idf, f);
        TVidetRow row;
        row.Skupina = SkupinaFeat(f);
        row.IDF = idf;
        // A number past the end of bits counts as switched off.
        row.Zap = idf < bits.Size() && bits.GetBit(idf);
        row.Typ = f.Typ;
        row.TopN = f.TopN;
        row.Name = AnsiToUtf8(f.Name.Str());
        row.Hint = AnsiToUtf8(f.Hint.Str());
        rows.push_back(std::move(row));
    });
    // Numbers do not repeat among the rows, so the order within a group is fixed.
    std::sort(rows.begin(), rows.end(), [](const TVidetRow& a, const TVidetRow& b) {
        return std::tie(a.Skupina, a.IDF) < std::tie(b.Skupina, b.IDF);
    });
    return rows;
}

void VidetBity(const std::vector<TVidetRow>& rows, TEBits& bits) {
    // Cleared first, so a feature without a row ends up off as well.
    bits.DeselectAll();
    for (const TVidetRow& row : rows)
        if (row.Zap)
            bits.SetBit(row.IDF, true);
}

void UlozOvk(const std::string& fileName, const std::vector<TVidetRow>& rows) {
    WriteTextFile(fileName, [&](TxFile& out) {
        out.Writeln("[Not_Visible]");
        // Only switched-off names are stored; NactiOvk treats a row the file does not name as
        // visible.
        for (const TVidetRow& row : rows)
            if (!row.Zap)
                out.Writeln(row.Name);
    });
}

void NactiOvk(const std::string& fileName, std::vector<TVidetRow>& rows) {
    // A line longer than any feature name names none; the rest of it is not kept.
    constexpr size_t maxLine = 256;
    const std::unique_ptr<TxFile> in = TxFile::openR(fileName);
    // The marks are replaced, not merged: after a file naming only B, A is on even if it was off
    // before.
    for (TVidetRow& row : rows)
        row.Zap = true;
    while (!in->eof()) {
        bool cut = false;
        const std::string raw = in->ReadlnA(maxLine, cut);
        if (cut || raw.empty() || raw[0] == '[')
            continue;
        const std::string line = AnsiToUtf8(raw);
        // Names must match exactly; one that no row carries is passed over.
        const auto hit =
            std::find_if(rows.begin(), rows.end(), [&](const TVidetRow& r) { return r.Name == line; });
        if (hit != rows.end())
            hit->Zap = false;
    }
}

std::string CestaVDgx(const TGDSource& g, const std::string& file) {
    return RelativeFolderStored(platform::ExtractFilePath(g.SourceName()), platform::ExtractFilePath(file)) +
           platform::ExtractFileName(file);
}

void ZapisOvk(TGDSource& g, const std::string& ovk) {
    // An empty name skips the path building and is stored as an empty entry.
    const std::string stored = ovk.empty() ? std::string() : CestaVDgx(g, ovk);
    g.ZapisDoDgx([&](platform::TMemIniFile& ini) { ini.WriteString("Start", "OVK", stored); });
}

} // namespace tarvo

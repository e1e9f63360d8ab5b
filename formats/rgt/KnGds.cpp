/*
 * Builds a map layer from an INI-style set file. The file is parsed first, since the database link
 * takes its folder and entity from there; then the link and the callback for view parameters are
 * attached. After that the base class drives the work: it picks a level by scale, opens the sheets
 * in view and calls back for their paths, for the data of a level-zero sheet and for the colour
 * table after a pass. VykTyp0, taken from the first level, decides which of the two per-view
 * stores of level settings is used.
 */
#include "formats/rgt/KnGds.h"

#include "dgn/model/DgnObjN.h"
#include "display/DGBroker_View.h"
#include "display/DMapType.h" // ObrCbToStr
#include "display/DgLvlColor.h"
#include "foundation/DMemRec.h"
#include "foundation/DLibType_Colors.h" // NejblizsiBarva
#include "foundation/DSysUtil_Text.h"   // TrimA
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/SIGLIB_Transf.h"   // TransformDRect
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

// CtiVrg cuts a larger VYKLVL down to this instead of refusing the set.
constexpr int32_t MaxLevels = 3;
constexpr uint32_t DgnReadOnly = 64;

int32_t HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool Finite(const TDRect& r) {
    return std::isfinite(r.X1) && std::isfinite(r.Y1) && std::isfinite(r.X2) && std::isfinite(r.Y2);
}

// A decoded extent that is no number is taken as none.
void CheckExtent(TDRect& r) {
    if (!Finite(r))
        InitDRectEmpty(r);
}

// A folder key of INIT: a missing key raises its message; an empty value is the set's own folder.
std::string SetFolder(const platform::TMemIniFile& ini, const char* Key, const std::string& Base) {
    if (!ini.ValueExists("INIT", Key))
        throw platform::Exception(std::string(Key) + "=?");
    const std::string v = ini.ReadString("INIT", Key, "");
    return v.empty() ? Base : VykFolder(v, Base);
}

} // namespace

void HexToRec(std::string_view Text, void* Rec, size_t Len) {
    auto* b = static_cast<uint8_t*>(Rec);
    std::memset(b, 0, Len);
    const size_t pairs = std::min(Text.size() / 2, Len);
    for (size_t i = 0; i < pairs; ++i) {
        // The digit order is the reverse of usual hexadecimal: "1A" gives low 1 and high 10, so
        // the byte is 1 | 10 << 4 = 0xA1.
        const int32_t low = HexValue(Text[2 * i]), high = HexValue(Text[2 * i + 1]);
        if (low >= 0 && high >= 0)
            b[i] = uint8_t(low | high << 4);
    }
}

std::unique_ptr<TGDSKn> TGDSKn::CreateObj(TGDBroker* aOwner, const std::string& aFileName, int32_t) {
    return CreateDS<TGDSKn>(aOwner, aFileName);
}

TGDSKn::TGDSKn(const std::string& aFileName) : FFileName(aFileName) {
    SetSourceName(aFileName);
    // FindNearest of the base then leaves the search distance and rectangle as it set them, rather
    // than putting the earlier ones back.
    RestoreSearch = false;
    CtiVrg(aFileName);
    // The port is optional and may return nothing. The sheets can still be shown then, while the
    // search, the selection of links and the record display return without doing anything.
    if (RgtPorts().NewVrgKnLink)
        if (std::unique_ptr<TVrgKnLinkPort> link = RgtPorts().NewVrgKnLink(*this)) {
            link->SetDbPath(DbDir);
            link->SetEntity(KN_Entity);
            link->SetReadOnly(true);
            link->SetStartPath(platform::IncludeTrailingPathDelimiter(platform::ExtractFileDir(aFileName)));
            SetKnLink(std::move(link));
        }
    SetFeatProc([this](TGdsVParam* Par, int32_t Typ) { FeatProc(Par, Typ); });
}

// The level data go first, while the set is whole.
TGDSKn::~TGDSKn() {
    // The callback captures this and uses the stores cleared below, so it is taken off before
    // them.
    SetFeatProc(nullptr);
    FObrLvl.Clear();
    FDgnLvl.Clear();
    UFeat.reset();
    CloseSheets();
}

void TGDSKn::CtiVrg(const std::string& FileName) {
    if (!platform::FileExists(FileName))
        throw platform::Exception("Nenalezen " + FileName);
    const platform::TMemIniFile ini(FileName);
    const std::string base = platform::IncludeTrailingPathDelimiter(platform::ExtractFileDir(FileName));
    DbDir = SetFolder(ini, "DB_DIR", base);
    VykDir = SetFolder(ini, "VYK_DIR", base);
    const int32_t levels = ini.ReadInteger("INIT", "VYKLVL", 0);
    if (levels <= 0)
        throw platform::Exception("VYKLVL=?");
    VykLvl = uint16_t(std::min(levels, MaxLevels));
    const int32_t entity = ini.ReadInteger("INIT", "DGN_ENTITY", 0);
    // The entity is kept in 16 bits; without the upper check 65536 would turn into 0.
    if (entity <= 0 || entity > 0xFFFF)
        throw platform::Exception("DGN_ENTITY=?");
    KN_Entity = uint16_t(entity);
    const std::string feat = ini.ReadString("INIT", "USERFEAT", "");
    if (!feat.empty()) {
        std::string f = feat;
        std::replace(f.begin(), f.end(), '\\', '/');
        // An absolute path is taken as it is and any other is sought beside the set file. A file
        // that is not found is no error: JmUFeat stays empty and no user features are loaded.
        f = platform::FindFileNoCase(f.front() == '/' ? f : base + f);
        if (!f.empty())
            JmUFeat = platform::ExpandFileName(f);
    }
    for (int32_t n = 0; n < VykLvl; ++n) {
        const std::string s = "VYKRESY_" + std::to_string(n);
        const std::string lvlHex = ini.ReadString(s, "VYK_LVL", "");
        if (lvlHex.empty())
            throw platform::Exception(s + " - VYK_LVL");
        TKnRegVykLvl lvl;
        // The text is the memory image of the record, so changing the layout of TKnRegVykLvl
        // changes how existing sets are read. The same holds for the sheet records below.
        HexToRec(Utf8ToAnsi(lvlHex), &lvl, sizeof lvl);
        // A folder in the image is not used, because VykPath seeks the sheets of every level in
        // the set's one folder.
        lvl.VykDir = 0;
        CheckExtent(lvl.LimLvl);
        // A MAXMER that is missing or 0 keeps the limit from the decoded record.
        if (const int32_t mer = ini.ReadInteger(s, "MAXMER", 0))
            lvl.MaxMer = mer;
        // The second argument is the one that grows, so DataLim ends up covering all levels.
        DRectUnion(lvl.LimLvl, DataLim);
        const int32_t count = ini.ReadInteger(s, "COUNT", 0);
        if (count <= 0)
            throw platform::Exception(s + " - COUNT");
        // Each sheet has its key, so the count can go no further than the keys that are there.
        std::vector<TKnRegVykM> sheets;
        // Keys run from VYK_1 to VYK_COUNT, whereas a register counts its keys from 0. A gap
        // raises an exception, so a set is read whole or not at all.
        for (int32_t m = 1; m <= count; ++m) {
            const std::string key = "VYK_" + std::to_string(m);
            const std::string hex = ini.ReadString(s, key, "");
            if (hex.empty())
                throw platform::Exception(s + " - " + key);
            TKnRegVykM v;
            HexToRec(Utf8ToAnsi(hex), &v.Vyk, sizeof v.Vyk);
            CheckExtent(v.Vyk.LimVyk);
            v.Typ = VykTypOf(AnsiToUtf8(v.Vyk.JmVyk.Str()), false);
            // The first sheet of level 0 with a known kind speaks for the whole set; later sheets
            // of another kind do not change it.
            if (n == 0 && VykTyp0 == VykNic)
                VykTyp0 = v.Typ;
            sheets.push_back(v);
        }
        LvlList.push_back(std::make_unique<TVykLvl_>(this, lvl, std::move(sheets)));
    }
}

std::string TGDSKn::VykPath(int32_t, const TKnRegVykM& V) const {
    return NajdiVyk(VykDir, AnsiToUtf8(V.Vyk.JmVyk.Str()));
}

// Level data

void TGDSKn::InitObrBlock(TObrLvlBlock& B) const {
    // The colour file is sought in three places, the first hit winning: under the set's own name,
    // as lokalita.col beside the set, and as lokalita.col in the sheet folder.
    std::string col = platform::FindFileNoCase(platform::ChangeFileExt(FFileName, ".COL"));
    if (col.empty())
        col = platform::FindFileNoCase(platform::ExtractFilePath(FFileName) + "lokalita.col");
    if (col.empty())
        col = platform::FindFileNoCase(VykDir + "lokalita.col");
    B = TObrLvlBlock{};
    // A colour file that is absent or cannot be read gives the default colours.
    if (col.empty() || !NactiBarvyLvl(col, B.Col, false))
        B.Col = LvlColorGlob().Default;
    // The fill file must share the name and folder of the colour file found above. Without a
    // colour file the fills keep their initial values.
    if (!col.empty())
        NactiBarvyLvlEx(platform::FindFileNoCase(platform::ChangeFileExt(col, ".FIL")), B.Fill);
}

// The settings come from the first sheet of the first level, opened read-only just for this. With
// no such sheet, or when its file is not found, B stays at its initial values.
void TGDSKn::InitDgnBlock(TDgnParLvl& B) {
    B = TDgnParLvl{};
    if (LvlList.empty() || LvlList.front()->VykA.empty())
        return;
    const std::string path = VykPath(0, LvlList.front()->VykA.front());
    if (path.empty())
        return;
    TDgnObj dgn(path, DgnReadOnly, nullptr);
    B.Lvl = dgn.DgnV.VT1LEV;
    B.Stat = dgn.SymbMask;
    B.JeFill = dgn.JeFill;
    B.OneColor = uint8_t(NejblizsiBarva(dgn.MapColor, platform::clWhite, 0));
    B.FeatMode = 0;
    B.CP852 = 0;
    B.Sym = dgn.SymbLvl;
    // The set keeps these too: LevelZeroSheet copies DgnLvl0 into the sheets' parameters,
    // AfterShow hands the colour table to the view, and the level dialog works on all three.
    DgnLvl0 = B;
    DgnMapCol = dgn.MapColor;
    LvlArr0 = dgn.LvlArr;
    if (!JmUFeat.empty()) {
        UFeat = dgn.InitUFeat(JmUFeat);
        DgnLvl0.FeatMode = 3;
    }
}

// An edit request opens a dialog; other requests go to the store for the set's kind, along with
// the function that fills a block. A set whose kind is neither OBR nor DGN has no level data to
// serve.
void TGDSKn::FeatProc(TGdsVParam* Par, int32_t Typ) {
    if (!Par)
        return;
    if (Typ == FeatParEdit) {
        EditLevels(*Par);
        return;
    }
    if (VykTyp0 == VykObr)
        FObrLvl.Serve(*Par, Typ, [this](TObrLvlBlock& b) { InitObrBlock(b); });
    else if (VykTyp0 == VykDgn)
        FDgnLvl.Serve(*Par, Typ, [this](TDgnParLvl& b) { InitDgnBlock(b); });
}

void TGDSKn::EditLevels(TGdsVParam& Par) {
    // The level is worked out afresh from the view's scale, because the settings apply to level 0
    // only and the dialogs are not offered on a coarser one.
    if (CurrentView)
        LvlForView(*CurrentView);
    if (aLvl != 0)
        return;
    // Both dialogs run the loop, in which the view may let go of its parameter: what they changed reaches
    // the parameter only while it is still this source's.
    bool changed = false;
    if (const TObrLvlBlock* b = FObrLvl.Of(&Par)) {
        // The dialog gets a copy, since b may no longer be valid when it returns.
        TObrLvlBlock edited = *b;
        if (RgtPorts().NastavBarvyAVyplne &&
            RgtPorts().NastavBarvyAVyplne(edited, SourceName(), CurrentView && CurrentView->FCerneOkno,
                                          false))
            if (TObrLvlBlock* still = FObrLvl.Of(&Par)) {
                *still = edited;
                changed = true;
            }
    } else if (FDgnLvl.Of(&Par) && RgtPorts().EditDgnLvl) {
        double scale = GdsScale();
        if (RgtPorts().EditDgnLvl(DgnLvl0, scale, "Parcely", LvlArr0, DgnMapCol)) {
            SetGdsScale(scale);
            changed = FDgnLvl.Of(&Par) != nullptr;
        }
    }
    if (changed)
        Par.Stat |= GdsvLevelsChanged;
}

void TGDSKn::LevelZeroSheet(TGDSource& Layer, TGdsVParam& Par) {
    if (VykTyp0 == VykObr) {
        const TObrLvlBlock* b = CurrentParam ? FObrLvl.Of(CurrentParam) : nullptr;
        // One copy from the head of the block fills both tables, so Col and Fill must stay its
        // first members with nothing between them. A longer target is accepted, a shorter one is
        // left as it is.
        if (b && Par.LvlD && Par.LvlLen >= int32_t(sizeof b->Col + sizeof b->Fill))
            std::memcpy(Par.LvlD, b, sizeof b->Col + sizeof b->Fill);
    } else if (VykTyp0 == VykDgn) {
        // The target is read as a whole TDgnParLvl, so here the length must match exactly.
        if (Par.LvlD && Par.LvlLen == int32_t(sizeof DgnLvl0))
            std::memcpy(Par.LvlD, &DgnLvl0, sizeof DgnLvl0);
        if (UFeat)
            if (auto* dgn = dynamic_cast<TGdsDgn*>(&Layer))
                dgn->DgnF().LoadFromUFeat(UFeat.get());
    }
}

void TGDSKn::AfterShow() {
    if (!CurrentView)
        return;
    if (VykTyp0 == VykObr) {
        CurrentView->SetMapColor(nullptr);
        // The global points into the view's block and holds no copy, so it is good only while that
        // block exists.
        if (const TObrLvlBlock* b = CurrentParam ? FObrLvl.Of(CurrentParam) : nullptr)
            LvlColorGlob().Current = &b->Col;
    } else if (VykTyp0 == VykDgn) {
        CurrentView->SetMapColor(&DgnMapCol);
    }
}

// Texts of the set's own objects

std::string TGDSKn::NazevKU(int32_t PorCis) const {
    if (!LvlList.empty())
        for (const TKnRegVykM& v : LvlList.front()->VykA)
            if (v.Vyk.MapID == PorCis)
                return AnsiToUtf8(v.Vyk.Nazev.Str());
    return "????";
}

namespace {
struct TParcText {
    int64_t g; // register group
    std::string t;
    int32_t p; // territory
};
// The parcel number of a link: the part below the group, so that the text stays within its digits.
TParcText ParcText(const TObjSelect& oi) {
    const int64_t link = oi.Data.IDO4;
    // A link of 1200000345 splits into group 12 and number 345. The remainder is at most 99999999,
    // so ten times it still fits in 32 bits.
    const int32_t number = int32_t(link % 100000000);
    return {link / 100000000, TrimA(ObrCbToStr(number * 10)), oi.Data.iPoz()};
}
} // namespace

std::string TGDSKn::SelObjInfo(const TObjSelect& oi) {
    // A selection from another source belongs to a sheet, and the base passes it on to that layer.
    if (GdsFromHandle(oi.Source) != this)
        return TRegVykGds::SelObjInfo(oi);
    const TParcText c = ParcText(oi);
    return platform::Format("%d %s %-3.3d:%s", {c.g, c.t, c.p, NazevKU(c.p)});
}

void TGDSKn::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    if (GdsFromHandle(oi.Source) != this) {
        TRegVykGds::SelObjList(oi, ss);
        return;
    }
    const TParcText c = ParcText(oi);
    ss.push_back(platform::Format("Porcis=%-3.3d KU=%s", {c.p, NazevKU(c.p)}));
    ss.push_back(platform::Format("Skup=%d Číslo=%s Dblink=%d", {c.g, c.t, oi.Data.IDO4}));
}

void TGDSKn::SetVarDraw(TGDView* V) {
    if (V && V == CurrentView) {
        DisableAll();
        V->GDSSorted = false;
    }
}

bool TGDSKn::TestSourceName(const std::string& jm) {
    const std::string key = platform::UpperCaseUtf8(jm);
    if (key == platform::UpperCaseUtf8(SourceName()))
        return true;
    // VykDir ends with a delimiter, as both results of SetFolder do, so a name can be appended
    // directly. Sheets without a name are passed over, or the bare folder would match.
    const std::string dir = platform::UpperCaseUtf8(VykDir);
    for (const auto& l : LvlList)
        for (const TKnRegVykM& v : l->VykA)
            if (v.Vyk.JmVyk.Len && dir + platform::UpperCaseUtf8(AnsiToUtf8(v.Vyk.JmVyk.Str())) == key)
                return true;
    return false;
}

TDRect TGDSKn::GetExtents() {
    return TransformDRect(TrKlic(), DataLim);
}

} // namespace tarvo

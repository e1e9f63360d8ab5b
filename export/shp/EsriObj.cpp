/*
 * Reads a shapefile layer and writes new ones. Opening takes the record offsets from the .shx
 * file, chooses how file coordinates turn into Krovak ones, reads the records for their bounds and
 * then works on a temporary copy of the attribute table. StartObjekty sets a window and NextObj
 * steps through the records that meet it, filling a shape the caller supplies; status bits and
 * theme numbers live in FAdr and reach the shape as a copy. A new layer is gathered in memory by
 * AppendX or AppendFrom and goes to disk in CloseNew, which the destructor also calls.
 */
#include "export/shp/EsriObj.h"

#include "export/shp/EsriFea.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "foundation/DSysUtil_Files.h"   // UniqueTempFileName
#include "foundation/DSysUtil_Parcels.h" // NParCisToVfkA, ParcTypeCode
#include "platform/DataSet.h"            // TFieldValue
#include "platform/Dbf.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "transform/EtrfKro.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace tarvo {

namespace {

int32_t BigEndianAt(const std::string& b, size_t at) {
    const auto* p = reinterpret_cast<const uint8_t*>(b.data() + at);
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

// The S-JTSK box where a file in kind 1 lies.
constexpr TDRect ReferenceBox{-910000, -1230000, -420000, -930000};

} // namespace

TEsriObj::TEsriObj(const std::string& jm, uint32_t mode) : FFileName(jm) {
    if (mode == platform::fmCreate)
        throw platform::Exception("SHP nelze vytvořit");
    InitDRectEmpty(FLimD);
    InitDRectEmpty(FLimK);
    const std::string shx = platform::ReadWholeFile(platform::ChangeFileExt(jm, ".shx"));
    if (mode == ModeEdit)
        OpenForEdit(jm, mode);
    else
        ShpF = std::make_unique<TBufStream>(jm, mode, 8192);
    // ReadIndex subtracts these 100 header bytes from an unsigned size, and the shape type is read
    // at byte 32.
    if (shx.size() < 100)
        throw platform::Exception(
            platform::Format("Soubor nelze přečíst %s", {platform::ChangeFileExt(jm, ".shx")}));
    FShapeType = uint8_t(shx[32]);
    FShType = uint8_t(ShapeDimension(FShapeType));
    Fwobj = std::make_unique<TEsriShape>(*this);
    // Needs both ShpF, for its size, and Fwobj, whose point buffer it reserves.
    ReadIndex(shx);
    uint8_t head[100] = {};
    if (ShpF->GetSize() >= 100) {
        ShpF->SetPosition(0);
        ShpF->ReadBuffer(head, 100);
        std::memcpy(&FLimD, head + 36, sizeof FLimD);
    }
    if (TstWGSKrov()) {
        if (TEtrfKro2000* t = EtrfKroGlob())
            SetTrWgs(t);
    } else {
        const double a = DRectArea(FLimD);
        TDRect overlap;
        const double i = IntersectDRect(FLimD, ReferenceBox, overlap) ? DRectArea(overlap) : 0;
        FTypKrovak = 255; // so that the kind below counts as a change only with records indexed
        // Kind 1 if at most 30 % of the layer's box lies outside the reference box: of an area of
        // 100 with 80 inside, 20 is left over and passes; with 60 inside, 40 does not.
        SetTypKrovak(std::fabs(a - i) <= 0.3 * a ? 1 : 0);
    }
    BuildIndex();
    OpenDbfCopy();
}

namespace {

constexpr double ObjMaxD = 1.7976931348623157e308;

// The built-in attribute structures of new files: name, type, length, decimals.
std::vector<platform::TDbfField> DbStructFields(uint8_t s) {
    static const char* const defs[6] = {
        "ID N 8 0;AREA N 19 0;Y N 10 2;X N 10 2;UZIVN6 N 6 0",
        "ID N 8 0;AREA N 19 0;S_PARCIS C 16 0;PORCIS N 3 0;KATUZE N 6 0;PARSKUP N 1 0;PARCIS N 5 0;PARPOD N "
        "3 0;"
        "PARDIL N 1 0;Y N 10 2;X N 10 2;UZIVN6 N 6 0",
        "ID N 8 0;AREA N 19 0;KOD C 5 0;CENJ N 5 2;CENA N 10 0;Y N 10 2;X N 10 2;UZIVN6 N 6 0",
        "ID N 8 0;AREA N 19 0;KOD C 9 0;Y N 10 2;X N 10 2;UZIVN6 N 6 0",
        "ID N 8 0;AREA N 19 0;S_PARCIS C 16 0;KATUZE N 6 0;ZDP N 1 0;SK12 N 1 0;PARCIS N 5 0;PARPOD N 3 0;"
        "PARDIL N 1 0;KATUZE_PUV N 6 0;DRUHPOZ N 3 0;VYUZITI N 3 0;VYMERA N 8 0;LV N 5 0;PARSKUP N 1 0;"
        "IDPAR C 30 0;Y N 10 2;X N 10 2;UZIVN6 N 6 0",
        "ID N 8 0;DILEK N 10 4;DEFY N 10 2;DEFX N 10 2;AREA N 19 2;KATUZE N 6 0;ZDP N 1 0;SK12 N 1 0;"
        "PARCIS N 5 0;PARPOD N 3 0;PARDIL N 1 0;KATUZE_PUV N 6 0;DRUHPOZ N 3 0;LVCIS N 5 0;PLOCHA N 8 0;"
        "KATUZE0 N 6 0;ZDP0 N 1 0;SK120 N 1 0;PARCIS0 N 5 0;PARPOD0 N 3 0;PARDIL0 N 1 0;DRUHPOZ0 N 3 0",
    };
    std::vector<platform::TDbfField> fields;
    if (s > 5)
        return fields;
    std::string_view all = defs[s];
    while (!all.empty()) {
        // The last item has no ';': find gives npos, which min turns into the end of the text, and
        // remove_prefix below is held to the size in the same way.
        const size_t e = std::min(all.find(';'), all.size());
        const std::string item(all.substr(0, e));
        char name[16] = {}, type = 'C';
        int len = 0, dec = 0;
        // "AREA N 19 0" gives name AREA, type N, length 19 and no decimals; %15s leaves room for
        // the terminating zero in name.
        std::sscanf(item.c_str(), "%15s %c %d %d", name, &type, &len, &dec);
        fields.push_back({name, type, uint8_t(len), uint8_t(dec), 0});
        all.remove_prefix(std::min(e + 1, all.size()));
    }
    return fields;
}

// A number the column callback filled, rounded towards zero; 0 for text and none.
int64_t FieldValueInteger(const platform::TFieldValue& v) {
    return std::visit(
        [](const auto& x) -> int64_t {
            using T = std::decay_t<decltype(x)>;
            // A double beyond about 9.2e18 does not fit an int64_t and casting it is undefined,
            // hence the tests for finite and below 9e18.
            if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, bool>)
                return int64_t(x);
            else if constexpr (std::is_same_v<T, double>)
                return std::isfinite(x) && std::fabs(x) < 9e18 ? int64_t(x) : 0;
            else
                return 0;
        },
        v);
}

void PutBe(std::string& s, size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k)
        s[at + size_t(k)] = char(uint32_t(v) >> (24 - 8 * k) & 0xFF);
}

// Copies the value as it lies in memory, so the result is little-endian only on a machine that is;
// T must be a plain type such as a number, TDRect or TDPoint.
template <class T> void PutLe(std::string& s, size_t at, const T& v) {
    std::memcpy(s.data() + at, &v, sizeof v);
}

} // namespace

// Starts a new layer without opening ShpF: its records collect in FNewShp until CloseNew.
TEsriObj::TEsriObj(const std::string& jm, int32_t AShapeType, uint8_t ADbStruct)
    : FFileName(jm), FShapeType(uint8_t(AShapeType)) {
    FJeExport = true;
    FDbStruct = ADbStruct;
    FShType = uint8_t(ShapeDimension(AShapeType));
    FLimD = {ObjMaxD, ObjMaxD, -ObjMaxD, -ObjMaxD};
    InitDRectEmpty(FLimK);
    // Inverted ranges: the first value lies below the minimum and above the maximum, so
    // IncludeShape takes it for both.
    FRangeZ = FRangeM = {ObjMaxD, -ObjMaxD};
    FTypKrovak = 255;
    SetTypKrovak(1);
    Fwobj = std::make_unique<TEsriShape>(*this);
    if (ADbStruct <= 5)
        FNewDbf = std::make_unique<platform::TDbfWriter>(DbStructFields(ADbStruct), uint8_t(31));
}

// Delegation runs before the body can test Source, hence the null test in its arguments. Structure
// 255 makes no table at first, which lets SetNewFields below supply the source's columns.
TEsriObj::TEsriObj(const TEsriObj* Source, const std::string& jm, int32_t NewShapeType)
    : TEsriObj(jm, Source ? (NewShapeType != 0 ? NewShapeType : Source->ShapeType()) : 0, uint8_t(255)) {
    if (!Source)
        throw platform::Exception("Source=NIL");
    // The copy's records are in the source's units.
    SetTypKrovak(Source->TypKrovak() == 255 ? 0 : Source->TypKrovak());
    // After SetTypKrovak, because SetTrWgs puts the kind to 255 and the other order would
    // overwrite that.
    if (Source->TrWgs())
        SetTrWgs(Source->TrWgs());
    if (const platform::TDbfTable* t = Source->FDbf())
        SetNewFields(t->Fields());
}

// Gives the shape its record number, offset and bounds, then appends its bytes to FNewShp and its
// entry to FAdr and FLenW. The three must grow together, since CloseNew pairs them by position.
void TEsriObj::WriteNewRecord(TEsriShape& aObj) {
    // RecLenW holds the content length in bytes here, without the 8-byte record header; FLenW
    // takes it in 16-bit words. A plain point has 20 bytes of content: 10 words.
    aObj.FPel.eh.RecLenW = aObj.ComputeDataLen() - 8;
    TEsriAdrRec e = aObj.FElemA;
    // FNewShp lacks the 100-byte file header, so that is added: the first record lies at 100 and,
    // after one of 28 bytes, the second at 128. Must be taken before WriteElem lengthens FNewShp.
    e.Adr = int32_t(100 + FNewShp.size());
    e.Lim = aObj.GetAdrLim();
    // No theme entry yet: GeteDh then uses the layer's one header.
    e.FID = -1;
    aObj.FPel.eh.RecNum = int32_t(FAdr.size()) + 1;
    aObj.FElemA = e;
    aObj.WriteElem(FNewShp);
    FAdr.push_back(e);
    FLenW.push_back(aObj.FPel.eh.RecLenW / 2);
    FCount = int32_t(FAdr.size());
}

// Copies the shape held in Source's work shape along with its attribute row; the caller moves
// Source from record to record.
bool TEsriObj::AppendFrom(TEsriObj& Source) {
    if (!FJeExport)
        return false;
    const TEsriShape& src = Source.wobj();
    TEsriShape& w = *Fwobj;
    w.SetElTyp(FShapeType);
    if (IsPolyType(src.ElTyp()) && IsPolyType(FShapeType)) {
        src.CopyTo(w, true);
    } else {
        w.FPel.ed = src.FPel.ed;
        // Copying ed brought in the source's type as well, so the target's is put back.
        w.FPel.ed.Typ = FShapeType;
        w.FPParts = src.FPParts;
        w.FPPartT = src.FPPartT;
        w.FPPoints = src.FPPoints;
        w.FPZ = src.FPZ;
        w.FPM = src.FPM;
    }
    IncludeShape(w, FLimD, FRangeZ, FRangeM);
    ComputeLimK();
    w.FElemA = src.FElemA;
    WriteNewRecord(w);
    const platform::TDbfTable* t = Source.FDbf();
    if (FNewDbf && t) {
        // Record numbers count from 1, table rows from 0: record 7 takes row 6. Without such a row
        // a blank one is added, since shape n and row n belong together.
        const int32_t row = src.FPel.eh.RecNum;
        if (row >= 1 && uint32_t(row) <= t->RecordCount())
            FNewDbf->AppendFrom(*t, uint32_t(row - 1));
        else
            FNewDbf->Append();
    }
    return true;
}

// Puts in a fresh writer, so rows appended earlier go with the old one: call it before the first
// shape. Layers with another structure number ignore it.
void TEsriObj::SetNewFields(std::vector<platform::TDbfField> fields) {
    if (FJeExport && (FDbStruct == 254 || FDbStruct == 255))
        FNewDbf = std::make_unique<platform::TDbfWriter>(std::move(fields), uint8_t(31));
}

// What Data must point to depends on FDbStruct: a std::string for 2, 3 and 254, a std::function by
// column number for 255 or by column name for 5, six int32_t for 1, a packed block of at least 34
// bytes for 4. The casts are unchecked, so another type is undefined behaviour. Null is accepted,
// and the columns that need it stay blank.
void TEsriObj::AppendX(TEsriShape& aObj, const void* Data, const TDPoint& DEFB) {
    if (!FJeExport)
        return;
    IncludeShape(aObj, FLimD, FRangeZ, FRangeM);
    ComputeLimK();
    WriteNewRecord(aObj);
    if (!FNewDbf)
        return;
    platform::TDbfWriter& w = *FNewDbf;
    // Comes before the returns below, so that each shape gets its row even if no column is filled.
    w.Append();
    auto set = [&w](const char* name, double v) {
        if (const int32_t f = w.FieldIndex(name); f >= 0)
            w.SetFloat(f, v);
    };
    auto setText = [&w](const char* name, const std::string& v) {
        if (const int32_t f = w.FieldIndex(name); f >= 0)
            w.SetString(f, v);
    };
    if (FDbStruct == 254) {
        // "NAME=value" items; names that are no column and items without "=" are passed over.
        std::string_view items = Data ? std::string_view(*static_cast<const std::string*>(Data)) : "";
        while (!items.empty()) {
            const size_t e = std::min(items.find(';'), items.size());
            const std::string_view item = items.substr(0, e);
            // Split at the first '=': "KOD=a=b" sets KOD to "a=b".
            if (const size_t eq = item.find('='); eq != std::string_view::npos)
                setText(std::string(item.substr(0, eq)).c_str(), std::string(item.substr(eq + 1)));
            items.remove_prefix(std::min(e + 1, items.size()));
        }
        return;
    }
    if (FDbStruct == 255) {
        using TFieldFn = std::function<bool(int32_t, platform::TFieldValue&)>;
        const auto* fn = static_cast<const TFieldFn*>(Data);
        if (!fn || !*fn)
            return;
        for (int32_t f = 0; f < int32_t(w.Fields().size()); ++f) {
            platform::TFieldValue v;
            if ((*fn)(f, v))
                w.SetValue(f, v);
        }
        return;
    }
    set("ID", aObj.FPel.eh.RecNum - 1);
    if (FDbStruct == 5) {
        using TColumnFn = std::function<bool(const std::string&, platform::TFieldValue&)>;
        const auto* fn = static_cast<const TColumnFn*>(Data);
        if (!fn || !*fn) {
            set("AREA", aObj.GetArea());
            set("DEFY", DEFB.Y);
            set("DEFX", DEFB.X);
            return;
        }
        for (int32_t f = 1; f < int32_t(w.Fields().size()); ++f) {
            platform::TFieldValue v;
            if ((*fn)(w.Fields()[size_t(f)].Name, v))
                w.SetValue(f, v);
        }
        // POMIND0 is asked of the callback though it is no column of the structure; it counts
        // ten-thousandths, so 2500 gives a DILEK of 0.25.
        platform::TFieldValue part;
        if ((*fn)("POMIND0", part))
            set("DILEK", double(FieldValueInteger(part)) / 10000);
        return;
    }
    set("AREA", aObj.GetArea());
    set("Y", DEFB.Y);
    set("X", DEFB.X);
    // 123 and 4 give "123/4", 123 and 0 give "123".
    auto setParcel = [&](int32_t parcis, int32_t parpod) {
        setText("S_PARCIS",
                parpod != 0 ? platform::Format("%d/%d", {parcis, parpod}) : platform::Format("%d", {parcis}));
    };
    if (FDbStruct == 1 && Data) {
        int32_t v[6];
        std::memcpy(v, Data, sizeof v);
        const char* names[6] = {"PORCIS", "KATUZE", "PARSKUP", "PARCIS", "PARPOD", "PARDIL"};
        for (int k = 0; k < 6; ++k)
            set(names[k], v[k]);
        setParcel(v[3], v[4]);
    } else if (FDbStruct == 4 && Data) {
        // The block is packed: two single bytes at 16 and 17 are followed by numbers at 18, 22 and
        // 26, which need not be aligned and are therefore copied out with memcpy.
        const auto* b = static_cast<const uint8_t*>(Data);
        TNParCisRec id;
        std::memcpy(&id, b, sizeof id);
        int32_t vymera = 0, lv = 0;
        int64_t idpar = 0;
        std::memcpy(&vymera, b + 18, 4);
        std::memcpy(&lv, b + 22, 4);
        std::memcpy(&idpar, b + 26, 8);
        const TParCisVFKA p = NParCisToVfkA(id);
        set("KATUZE", p.KU);
        set("ZDP", p.ZDP);
        set("SK12", p.SK12);
        set("PARCIS", p.PC);
        set("PARPOD", p.POD);
        set("PARDIL", p.DIL);
        set("KATUZE_PUV", p.KU_P);
        set("DRUHPOZ", b[16]);
        set("VYUZITI", b[17]);
        set("VYMERA", vymera);
        set("LV", lv);
        set("PARSKUP", ParcTypeCode(p.ZDP, p.SK12, p.KU_P, false));
        setText("IDPAR", idpar > 0 ? std::to_string(idpar) : std::string());
        setParcel(p.PC, p.POD);
    } else if ((FDbStruct == 2 || FDbStruct == 3) && Data) {
        setText("KOD", *static_cast<const std::string*>(Data));
        if (FDbStruct == 2) {
            set("CENJ", 0);
            set("CENA", 0);
        }
    }
}

// Widens the running limits and never narrows them. The Z and M ranges are touched only by a shape
// that has them.
void TEsriObj::IncludeShape(TEsriShape& s, TDRect& box, TDPoint& rangeZ, TDPoint& rangeM) {
    TDPoint rz, rm;
    DRectUnion(s.ComputeBox(rz, rm, true), box);
    if (s.IsRangeZ) {
        rangeZ.X = std::min(rangeZ.X, rz.X);
        rangeZ.Y = std::max(rangeZ.Y, rz.Y);
    }
    if (s.IsRangeM) {
        rangeM.X = std::min(rangeM.X, rm.X);
        rangeM.Y = std::max(rangeM.Y, rm.Y);
    }
}

// Serves both the .shp and the .shx file, which differ in the length alone: it counts 16-bit words
// and includes this header, so a file without records has 50. The numbers at 0 and 24 are
// big-endian, the rest little-endian.
std::string TEsriObj::ShpHeader(int32_t words, const TDRect& box, const TDPoint& rangeZ,
                                const TDPoint& rangeM) const {
    // A range no shape has widened is still inverted and is written as 0, 0.
    auto range = [](bool has, const TDPoint& r) { return has && r.X <= r.Y ? r : TDPoint{0, 0}; };
    std::string head(100, '\0');
    PutBe(head, 0, 9994);
    PutBe(head, 24, words);
    PutLe(head, 28, int32_t(1000));
    PutLe(head, 32, int32_t(FShapeType));
    PutLe(head, 36, box);
    PutLe(head, 68, range(TypeHasZ(FShapeType), rangeZ));
    PutLe(head, 84, range(TypeHasM(FShapeType), rangeM));
    return head;
}

std::string TEsriObj::ShxEntry(int32_t offsetW, int32_t lengthW) {
    std::string entry(8, '\0');
    PutBe(entry, 0, offsetW);
    PutBe(entry, 4, lengthW);
    return entry;
}

void TEsriObj::CloseNew() {
    if (!FJeExport)
        return;
    // Cleared first, so that the destructor does not start the writing again after a call that
    // succeeded or threw.
    FJeExport = false;
    std::string shx = ShpHeader(int32_t((100 + 8 * FAdr.size()) / 2), FLimD, FRangeZ, FRangeM);
    // Offsets were kept in bytes and go out in words: 100 becomes 50.
    for (size_t k = 0; k < FAdr.size(); ++k)
        shx += ShxEntry(FAdr[k].Adr / 2, FLenW[k]);
    platform::WriteFileAtomic(FFileName,
                              ShpHeader(int32_t((100 + FNewShp.size()) / 2), FLimD, FRangeZ, FRangeM) + FNewShp);
    platform::WriteFileAtomic(platform::ChangeFileExt(FFileName, ".shx"), shx);
    if (FNewDbf)
        FNewDbf->SaveToFile(platform::ChangeFileExt(FFileName, ".dbf"));
    FNewShp.clear();
}

// With FJeExport off, the destructor's CloseNew returns at once and nothing reaches the disk.
void TEsriObj::DiscardNew() {
    FJeExport = false;
    FNewShp.clear();
    FNewDbf.reset();
}

std::unique_ptr<TEsriObj> TEsriObj::CreateInfo(const std::string& jm) {
    return std::unique_ptr<TEsriObj>(new TEsriObj(jm, TInfoOnly{}));
}

// Takes type and limits from the 100-byte header alone. No index, work shape or table is made
// here, so methods that use Fwobj or walk the records are not for such an object.
TEsriObj::TEsriObj(const std::string& jm, TInfoOnly) : FFileName(jm) {
    TBufStream f(jm, platform::fmOpenRead | platform::fmShareDenyNone, 128);
    uint8_t head[100] = {};
    if (f.GetSize() < 100)
        throw platform::Exception(platform::Format("Soubor nelze přečíst %s", {jm}));
    f.ReadBuffer(head, 100);
    FShapeType = head[32];
    FShType = uint8_t(ShapeDimension(FShapeType));
    std::memcpy(&FLimD, head + 36, sizeof FLimD);
    std::memcpy(&FRangeZ, head + 68, sizeof FRangeZ);
    std::memcpy(&FRangeM, head + 84, sizeof FRangeM);
    ComputeLimK();
}

// An exception leaving a destructor would end the program, so a failed write stops here; call
// CloseNew directly to learn of it.
TEsriObj::~TEsriObj() {
    try {
        CloseNew();
    } catch (const platform::Exception&) {
        // A new file that cannot be written is lost with its layer; the old files stay as they were.
    }
    // The table is released before its file is deleted; an empty FDbfWjm means there is no copy.
    FDbfTable.reset();
    if (!FDbfWjm.empty())
        platform::DeleteDbfTable(FDbfWjm);
}

std::string TEsriObj::DbfFileName() const {
    const std::string dbf = platform::ChangeFileExt(FFileName, ".dbf");
    const std::string found = platform::FindFileNoCase(dbf);
    return found.empty() ? dbf : found;
}

// An empty name stands for failure. The copy is not recorded in this object, so the destructor
// does not delete it: that is up to the caller.
std::string TEsriObj::CopyDbfToTemp() const {
    try {
        return MakeDbfCopy();
    } catch (const platform::Exception&) {
        return {};
    }
}

// Reads table and memo file into memory first, then writes both under one temporary name. A memo
// file that exists but cannot be read gets its own exception type, by which OpenDbfCopy tells it
// from other failures.
std::string TEsriObj::MakeDbfCopy() const {
    const std::string dbf = DbfFileName();
    std::string bytes = platform::ReadWholeFile(dbf);
    const std::string memo = platform::FindFileNoCase(platform::DbfMemoFileName(dbf));
    std::string memoBytes;
    if (!memo.empty()) {
        try {
            memoBytes = platform::ReadWholeFile(memo);
        } catch (const platform::Exception&) {
            throw platform::EDbfMemoDamaged("Poškozený soubor memo: " + memo);
        }
    } else {
        // The memos are gone: the copy's rows keep none, so that memos the link writes to it are the only ones.
        platform::ClearDbfMemoRefs(bytes, dbf);
    }
    if (bytes.size() > 29)
        bytes[29] = char(88); // the working copy's language driver
    const std::string copy = UniqueTempFileName("A_", ".dbf");
    platform::WriteFileAtomic(copy, bytes, platform::TFileRights::Private);
    // The memos go with their table: the copy's records point into them.
    try {
        if (!memo.empty())
            platform::WriteFileAtomic(platform::DbfMemoFileName(copy), memoBytes, platform::TFileRights::Private);
    } catch (const platform::Exception&) {
        platform::DeleteDbfTable(copy);
        throw;
    }
    return copy;
}

// The codec follows FDbfLang, taken from the user's file, as byte 29 of the copy has been
// overwritten. FDbfLang has to be set first.
std::unique_ptr<platform::TDbfTable> TEsriObj::OpenWorkTable() const {
    auto t = std::make_unique<platform::TDbfTable>(FDbfWjm);
    t->SetCodec(platform::DbfCodecOfCodePage(platform::DbfLangDriverCodePage(FDbfLang)));
    return t;
}

// A missing or unreadable table does not stop the layer from opening: FDbfTable stays null, and
// the text in FDbfError is shown if ShowMessage is set.
void TEsriObj::OpenDbfCopy() {
    FDbfWjm.clear();
    FDbfError.clear();
    // Errors name the user's files, never the working copy.
    const std::string dbf = DbfFileName();
    const std::string memo = platform::DbfMemoFileName(dbf);
    try {
        FDbfWjm = MakeDbfCopy();
        FDbfLang = platform::ReadDbfStructure(dbf).Header.LangDriver;
        FDbfTable = OpenWorkTable(); // the copy is read, and so checked, once
    } catch (const platform::EDbfMemoDamaged&) {
        FDbfError = "Poškozený soubor memo: " + memo;
    } catch (const platform::Exception&) {
    }
    // Here the table itself is usable: it stays open and MemoMissing shuts off its memo columns.
    FMemoChybi = FDbfTable && FDbfTable->MemoFileMissing();
    if (FMemoChybi)
        FDbfError = "Chybí soubor " + memo;
    if (!FDbfTable) {
        // The exchange empties FDbfWjm as it hands the name over, so the destructor does not
        // delete the file a second time.
        if (!FDbfWjm.empty()) // a table that cannot be read is no copy
            platform::DeleteDbfTable(std::exchange(FDbfWjm, {}));
        if (FDbfError.empty())
            FDbfError = "Chybí soubor " + platform::ChangeFileExt(FFileName, ".dbf");
    }
    if (!FDbfError.empty() && EsriObjCtx().ShowMessage)
        EsriObjCtx().ShowMessage(FDbfError);
}

bool TEsriObj::MemoMissing(int32_t field) const {
    return FDbfTable->MemoFileMissing() && FDbfTable->Field(field).IsMemo();
}

// Answers for the record in the work shape, and only while FDbfRow, set by NextObj unless
// FDisabledDbf, names the same one. On false, Value is left as it was.
bool TEsriObj::GetDbfValue(int32_t Index, std::string& Value) const {
    if (!FDbfTable || FDbfRow != Fwobj->FPel.eh.RecNum || FDbfRow < 1 ||
        uint32_t(FDbfRow) > FDbfTable->RecordCount() || Index < 0 || Index >= FDbfTable->FieldCount() ||
        MemoMissing(Index))
        return false;
    Value = FDbfTable->AsString(uint32_t(FDbfRow - 1), Index);
    return true;
}

void TEsriObj::ListDbfRecord(int32_t rec, std::vector<std::string>& ss) const {
    const platform::TDbfTable* t = FDbfTable.get();
    if (!t || rec < 1 || uint32_t(rec) > t->RecordCount())
        return;
    ss.push_back("DBF:");
    for (int32_t i = 0; i < t->FieldCount(); ++i)
        if (!MemoMissing(i))
            ss.push_back(platform::Format("%10s=%s", {t->Field(i).Name, t->AsString(uint32_t(rec - 1), i)}));
}

// Fills in the offsets; the bounds wait for BuildIndex. Bytes after the last full 8-byte entry are
// dropped: 348 bytes give (348 - 100) / 8 = 31 entries.
void TEsriObj::ReadIndex(const std::string& shx) {
    const size_t n = (shx.size() - 100) / 8;
    FAdr.assign(n, TEsriAdrRec{});
    int64_t largest = 0;
    for (size_t k = 0; k < n; ++k) {
        TEsriAdrRec& e = FAdr[k];
        // Words to bytes in unsigned arithmetic. Adr turns negative from 2 GB on, so it has to be
        // cast back to uint32_t wherever it serves as a file position.
        e.Adr = int32_t(uint32_t(BigEndianAt(shx, 100 + 8 * k)) * 2u);
        e.Lim = {};
        largest = std::max<int64_t>(largest, int64_t(uint32_t(BigEndianAt(shx, 104 + 8 * k))));
    }
    // Room for the largest record, bounded by the file itself.
    largest = std::min<int64_t>(largest * 2, ShpF->GetSize());
    Fwobj->FPPoints.reserve(size_t(largest / 16));
}

// Reads the records in order, filling in bounds and reference point, up to the first that lies
// outside the file or cannot be read. FCount is the number before it; later entries stay in FAdr,
// but NextObj and GotoObj do not reach them.
void TEsriObj::BuildIndex() {
    FCount = 0;
    FRefused = 0;
    const int64_t size = ShpF->GetSize();
    for (size_t k = 0; k < FAdr.size(); ++k) {
        TEsriAdrRec& e = FAdr[k];
        // A record needs its 8-byte header inside the file: with 128 bytes the last start allowed
        // is 120. For a size under 8 the subtraction wraps, which the second test catches.
        if (uint32_t(e.Adr) > uint64_t(size) - 8 || size < 8)
            break;
        try {
            ShpF->SetPosition(uint32_t(e.Adr));
            Fwobj->ReadElem(*ShpF);
        } catch (const platform::Exception&) {
            break; // an unreadable record ends the index there
        }
        Fwobj->FElemA = e;
        e.Lim = Fwobj->GetAdrLim();
        try {
            Fwobj->ComputeDefBod(e.Rota, e.DefB);
        } catch (const ETransfError&) {
            e.eStat |= esHidden; // a vertex off the correction grid
            // The record is still counted below, so record numbers keep matching the table's rows.
            ++FRefused;
        }
        ++FCount;
    }
    ComputeLimK();
}

// Takes the box around all four converted corners, since the conversion can turn the axes and two
// corners would not be enough.
void TEsriObj::ComputeLimK() {
    TDPoint c[4];
    DRectCorners(FLimD, c);
    InitDRectEmpty(FLimK);
    for (const TDPoint& p : c) {
        TDPoint k;
        if (FTrWgs) {
            double y, x, z;
            ETRF_KrovShown(*FTrWgs, p.Y, p.X, 0, y, x, z, false);
            k = {x, y};
        } else {
            k = ToKrovak(p);
        }
        DRectIncludePt(k, FLimK);
    }
}

// X is longitude and Y latitude, in degrees: 12.1 to 18.8 by 48.6 to 51.0 passes, plane
// coordinates such as -740000 do not.
bool TEsriObj::TstWGSKrov() const {
    const TDRect& b = FLimD;
    if (!std::isfinite(b.X1) || !std::isfinite(b.Y1) || !std::isfinite(b.X2) || !std::isfinite(b.Y2))
        return false;
    return 11 < b.X1 && b.X2 <= 25 && 47 < b.Y1 && b.Y2 <= 52;
}

TDPoint TEsriObj::ToKrovak(const TDPoint& v) const {
    if (FTrWgs) {
        double y, x, z;
        FTrWgs->ETRF_Krov(v.Y, v.X, 0, y, x, z, false);
        return {x, y};
    }
    const T2DTransf& t = FToKrovak;
    return {t.A10 + t.A11 * v.X + t.A12 * v.Y, t.A20 + t.A21 * v.X + t.A22 * v.Y};
}

// The geographic branch gets radians and returns degrees, longitude as X.
TDPoint TEsriObj::FromKrovak(const TDPoint& v) const {
    if (FTrWgs) {
        double b, l, h;
        Krov_ETRFShown(*FTrWgs, b, l, h, v.Y, v.X, 0, true);
        return {l * 180 / 3.14159265358979323846, b * 180 / 3.14159265358979323846};
    }
    const T2DTransf& t = FFromKrovak;
    return {t.A10 + t.A11 * v.X + t.A12 * v.Y, t.A20 + t.A21 * v.X + t.A22 * v.Y};
}

void TEsriObj::SetTypKrovak(uint8_t kind) {
    const bool changed = kind != FTypKrovak;
    FTypKrovak = kind;
    FToKrovak = {};
    // Kind 1 swaps the axes and changes both signs: (-740000, -1040000) becomes (1040000, 740000).
    // Kind 2 swaps them and keeps the signs.
    if (kind == 1)
        FToKrovak = {0, 0, -1, 0, -1, 0};
    else if (kind == 2)
        FToKrovak = {0, 0, 1, 0, 1, 0};
    FFromKrovak = FToKrovak; // each kind is its own inverse
    // What the index derived under the old kind is worked out again. BuildIndex reads ShpF, which
    // a new layer does not open, so there the kind must be set before the first append.
    if (changed && FCount > 0)
        BuildIndex();
}

// Null drops the transformation but leaves the kind as it stands. While one is set, ToKrovak and
// FromKrovak use it in place of the kind's matrices.
void TEsriObj::SetTrWgs(TEtrfKro2000* T) {
    FTrWgs = T;
    if (T) {
        FTstBlizke = 5e-13;
        FTypKrovak = 255;
    }
    ComputeLimK();
}

// Call before a run of NextObj. WorkRect is in Krovak coordinates while the records' bounds are in
// those of the file, so the window is converted once here instead of each record later.
void TEsriObj::StartObjekty(const TDRect& WorkRect) {
    InitDRectEmpty(FLimOknaD);
    FElInd = 0;
    if (Cti_Bez_Limit)
        return;
    // A geographic layer's window is converted as well: its boxes are in degrees.
    FLimOknaD = DRectFromTwoPts(FromKrovak(WorkRect.P1()), FromKrovak(WorkRect.P2()));
    // A double outside the int32_t range must not be cast, so it is clamped; NaN fails the
    // comparisons and ends at 2147483647.
    auto tr = [](double v) {
        return v >= -2147483647.0 && v <= 2147483647.0 ? int32_t(std::trunc(v))
               : v < 0                                 ? -2147483647
                                                       : 2147483647;
    };
    // One is added to the upper edges before the fraction is cut off: 100.4 gives 101, so the
    // window does not end short of its true edge.
    FLimOknaL = {tr(FLimOknaD.X1), tr(FLimOknaD.Y1), tr(FLimOknaD.X2 + 1), tr(FLimOknaD.Y2 + 1)};
    // A window clear of the whole layer puts FElInd past the count, and NextObj then ends at once.
    if (!DRectsOverlap(WorkRect, FLimK))
        FElInd = 2147483646;
}

// Index counts from 1 and is not checked here. The shape gets a copy of the entry, so later
// changes to status or theme number in FAdr do not reach it by themselves.
void TEsriObj::ReadShape(TEsriShape& obj, int32_t Index) {
    obj.FElemA = FAdr[size_t(Index - 1)];
    ShpF->SetPosition(uint32_t(obj.FElemA.Adr));
    obj.ReadElem(*ShpF);
    obj.FElInd = Index;
}

// Status and bounds are tested from the index, so records passed over cost no reading.
// Cti_Bez_Limit drops the window but not the test for hidden and deleted ones.
bool TEsriObj::NextObj(TEsriShape& obj) {
    while (FElInd < FCount) {
        ++FElInd;
        const TEsriAdrRec& e = FAdr[size_t(FElInd - 1)];
        if (e.eStat & (esHidden | esDeleted))
            continue;
        if (!Cti_Bez_Limit && !LRectsOverlap(e.Lim, FLimOknaL))
            continue;
        ReadShape(obj, FElInd);
        if (!FDisabledDbf && FDbfTable)
            FDbfRow = obj.FPel.eh.RecNum;
        return true;
    }
    if (FElInd > FCount)
        FElInd = FCount;
    return false;
}

// Ignores status bits and window. A following NextObj goes on after this record.
bool TEsriObj::GotoObj(TEsriShape& obj, int32_t Index) {
    if (Index < 1 || Index > FCount)
        return false;
    ReadShape(obj, Index);
    FElInd = Index;
    return true;
}

// True tells that the bit changed. Selecting what is already selected, or the reverse, returns
// false and leaves the count alone.
bool TEsriObj::SetSelection(int32_t ElInd, TSelectType SelTyp) {
    if (ElInd < 1 || ElInd > FCount)
        return false;
    TEsriAdrRec& e = FAdr[size_t(ElInd - 1)];
    const bool was = e.eStat & esSelected;
    const bool now = SelTyp == elSelect ? true : SelTyp == elUnSelect ? false : !was;
    if (was == now && SelTyp != elSwapSelect)
        return false;
    e.eStat ^= esSelected;
    // The work shape holds its own copy of the entry, which must not fall behind.
    if (Fwobj->FElInd == ElInd)
        Fwobj->FElemA.eStat = e.eStat;
    SetSelObjCount(FSelObjCount + (now ? 1 : -1));
    return true;
}

int32_t TEsriObj::SetStat(uint16_t Mask) {
    for (TEsriAdrRec& e : FAdr)
        e.eStat |= Mask;
    Fwobj->FElemA.eStat |= Mask;
    return int32_t(FAdr.size());
}

void TEsriObj::ClearStat(uint16_t Mask) {
    for (TEsriAdrRec& e : FAdr)
        e.eStat &= ~int32_t(Mask);
    Fwobj->FElemA.eStat &= ~int32_t(Mask);
}

void TEsriObj::SelectAll() {
    SetSelObjCount(SetStat(esSelected));
}

void TEsriObj::DeSelectAll() {
    ClearStat(esSelected);
    SetSelObjCount(0);
}

void TEsriObj::SetVisibleAll() {
    ClearStat(esHidden);
}

// The forms are told only if the number differs and no update is open; during one, the message is
// left to EndUpdateSelObj.
void TEsriObj::SetSelObjCount(int32_t n) {
    if (n == FSelObjCount)
        return;
    FSelObjCount = n;
    if (FUpdateSelObjCount == 0)
        platform::MessageBus().PostToAllForms(GDM_SHPSELCHANGED, 0, int64_t(0));
}

// Updates nest: only the call that brings the counter to 0 posts, and a surplus call does nothing.
void TEsriObj::EndUpdateSelObj(bool SendMsg) {
    if (FUpdateSelObjCount > 0 && --FUpdateSelObjCount == 0 && SendMsg)
        platform::MessageBus().PostToAllForms(GDM_SHPSELCHANGED, 0, int64_t(0));
}

// Takes ownership and drops the previous theme. The theme numbers in FAdr still belong to the old
// one until FidFromDBF1 has run.
void TEsriObj::SetFeat(std::unique_ptr<TEsriFeatObj> feat) {
    FFeat = std::move(feat);
}

// Opens the working copy anew, so that the theme follows what its file holds now.
std::unique_ptr<platform::TDbfTable> TEsriObj::CurrentTable() const {
    if (!FDbfTable)
        return nullptr;
    try {
        return OpenWorkTable();
    } catch (const platform::Exception&) {
        return nullptr; // a work copy that no longer reads leaves the theme as it is
    }
}

// Stores in FID what GeteDh later uses as an index: the place in the sorted value table for kind
// 1, the class number for kind 2. Other kinds leave FID alone. A shape read earlier keeps its old
// number until it is read again.
void TEsriObj::FidFromDBF1() {
    if (!FFeat || !FDbfTable)
        return;
    TEsriFeatObj& f = *FFeat;
    const std::unique_ptr<platform::TDbfTable> table = CurrentTable();
    if (!table)
        return;
    const platform::TDbfTable& t = *table;
    const int32_t kind = f.cvr.RenderTyp & 15;
    if (kind == 1) {
        const std::string_view name(f.cvr.RenderField.Text, std::min<size_t>(f.cvr.RenderField.Len, 11));
        const int32_t field = t.FieldIndex(AnsiToUtf8(name));
        if (field < 0 || MemoMissing(field))
            return;
        TMemRec& table = f.mDh();
        std::vector<TCoverItem> items(size_t(table.Count()));
        for (size_t i = 0; i < items.size(); ++i)
            table.ReadRec(&items[i], int32_t(i));
        std::stable_sort(items.begin(), items.end(), [](const TCoverItem& a, const TCoverItem& b) {
            return TEsriFeatObj::CompID(a, b) < 0;
        });
        // The sorted order is written back, because FID is a place in items and GeteDh reads that
        // same place from the table.
        table.Count0();
        for (const TCoverItem& i : items)
            table.AppendRecord(&i);
        for (int32_t k = 0; k < FCount && uint32_t(k) < t.RecordCount(); ++k) {
            std::string text = Utf8ToAnsi(t.AsString(uint32_t(k), field));
            // The cut comes after the conversion to ANSI and before the search: the 13 bytes of
            // "Komunikace II" become 11, ending in the space.
            text.resize(std::min<size_t>(text.size(), 11));
            TCoverItem key;
            key.Cid = f.cvr.Cid;
            key.Value.Len = uint8_t(text.size());
            std::memcpy(key.Value.Text, text.data(), text.size());
            const auto at = std::lower_bound(
                items.begin(), items.end(), key,
                [](const TCoverItem& a, const TCoverItem& b) { return TEsriFeatObj::CompID(a, b) < 0; });
            TEsriAdrRec& e = FAdr[size_t(k)];
            // A key beyond the last entry gives the table's count, which GeteDh answers with the
            // layer's own header.
            e.FID = int32_t(at - items.begin());
            // Only an empty value hides its shape; a value given since shows it again.
            if (text.empty())
                e.eStat |= esHidden;
            else
                e.eStat &= ~esHidden;
        }
    } else if (kind == 2) {
        const std::string_view name(f.cvrEx.NumField.Text, std::min<size_t>(f.cvrEx.NumField.Len, 11));
        const int32_t field = t.FieldIndex(AnsiToUtf8(name));
        if (field < 0 || MemoMissing(field))
            return;
        for (int32_t k = 0; k < FCount && uint32_t(k) < t.RecordCount(); ++k) {
            double v = 0;
            t.AsNumber(uint32_t(k), field, v);
            FAdr[size_t(k)].FID = f.GradClass(v);
        }
    }
}

void TEsriObj::GeteDh(const TEsriShape& obj) {
    if (!FFeat)
        return;
    const TEsriFeatObj& f = *FFeat;
    const int32_t kind = f.cvr.RenderTyp & 15, fid = obj.FElemA.FID;
    // Stands for a theme with one header and for a theme number out of range, such as the -1 of a
    // new record.
    eDh = f.cvr.FDh;
    if (kind == 1 && fid >= 0 && fid < FFeat->mDh().Count()) {
        TCoverItem item;
        FFeat->mDh().ReadRec(&item, fid);
        eDh = item.Dh;
    } else if (kind == 2 && fid >= 0 && fid < std::min<int32_t>(f.cvrEx.nTrid, 20)) {
        eDh = f.cvrEx.tridy[fid].Dh;
    }
}

// Makes one point per table row, so shape n belongs to row n. Structure 250 has no built-in
// columns, so CloseNew writes the .shp and .shx files and leaves the .dbf read here alone.
void DbfBodyToShp(const std::string& shpName, int32_t iY, int32_t iX) {
    const platform::TDbfTable table(platform::ChangeFileExt(shpName, ".dbf"));
    TEsriObj layer(shpName, 1, 250);
    TEsriShape s(layer);
    for (uint32_t r = 0; r < table.RecordCount(); ++r) {
        const TDPoint p{table.AsFloat(r, iX), table.AsFloat(r, iY)};
        s.SetElTyp(1);
        s.Clear();
        s.AddPoint(layer.FromKrovak(p), 0, 0);
        layer.AppendX(s, nullptr, p);
    }
    // Called here so that a write error reaches the caller; the destructor would swallow it.
    layer.CloseNew();
}

// Uses the layer's own iteration, so hidden and deleted records are left out and a NextObj run in
// progress is ended: FElInd finishes at FCount.
void TEsriObj::ShpExportXYZ(const std::string& jm) {
    const bool all = Cti_Bez_Limit, dbf = FDisabledDbf;
    Cti_Bez_Limit = FDisabledDbf = true;
    std::string out;
    try {
        TEsriShape s(*this);
        StartObjekty(TDRect{});
        while (NextObj(s)) {
            const int32_t n = IsPointType(s.ElTyp()) ? 1 : s.nVertex();
            for (int32_t i = 0; i < n; ++i) {
                TDPoint p;
                double z, m;
                int32_t ip, iz, ik;
                s.GetVert(i, p, z, m, ip, iz, ik);
                const TDPoint k = ToKrovak(p);
                // Vertex 1 of shape 3 at k = (1040000.5, 740000.25) with z 0 becomes "3_1
                // -740000.250 -1040000.500 0.000".
                out += platform::Format("%d_%d %0.3f %0.3f %0.3f", {s.FElInd, i + 1, -k.Y, -k.X, z}) + "\r\n";
            }
        }
    } catch (...) {
        // Both switches belong to the layer and must be put back on either way out, or later runs
        // would ignore window and table.
        Cti_Bez_Limit = all;
        FDisabledDbf = dbf;
        throw;
    }
    Cti_Bez_Limit = all;
    FDisabledDbf = dbf;
    platform::WriteFileAtomic(jm, out);
}

} // namespace tarvo

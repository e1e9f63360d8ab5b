#include "consolidation/PozuXlsF.h"

#include "foundation/DClasses.h" // TEBits
#include "foundation/DMemRec.h"
#include "foundation/DMemRec_ParCis.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/xlsx/Xlsx.h"
#include "printing/XlsJxMacro.h"
#include "store/DWorkObj_Repos.h" // TKultRec, TDefTopoRec

#include <array>

namespace tarvo {

namespace {

constexpr std::array<TPuXlsKind, 14> Kinds{{
    {1, "Soupis nemovitostí", "SoupisNemA3", TPuPage::Default, "BtnUloz", false},
    {2, "Soupis nemovitostí", "SoupisNemA3_H", TPuPage::Default, "BtnUloz", false},
    {11, "Seznam čísel LV", "SeznamLV", TPuPage::senamlv, "BtnUloz11", false},
    {12, "Rejstřík vlastníků", "RejstrikVlast", TPuPage::senamlv, "BtnUloz11", true},
    {13, "Naroky LV", "Naroky_Zjed", TPuPage::LvNaroky, "BtnUloz13", false},
    {14, "Parcely s omezením vlastníctví", "OmezVlastN", TPuPage::senamlv, "BtnUloz11", false},
    {15, "Srovnávací sestavení neřešených parcel", "SrovNeres", TPuPage::SrovSestNeres, "BtnUloz15", false},
    {16, "Rejstřík vlastníků - dávka", "RejstrikVlast", TPuPage::RejDav, "BtnUloz16", true},
    {17, "Seznam parcel dle P.Č.", "DotceneN", TPuPage::senamlv, "BtnUloz11", false},
    {18, "Seznam parcel dle LV", "DotceneN", TPuPage::senamlv, "BtnUloz11", false},
    {19, "Ochrana parcel", "Ochrana", TPuPage::senamlv, "BtnUloz11", false},
    {20, "Seznam neřešených parcel", "NereseneN", TPuPage::senamlv, "BtnUloz11", false},
    {21, "Rejstřík vlastníků nedrozděleno dle KU", "RejstrikVlastKU", TPuPage::senamlv, "BtnUloz11", true},
    {22, "Řazení protokolů POZEM", "RejstrikVlastKU", TPuPage::ProtPu, "ButtonPu", false},
}};

std::string ReplaceAll(std::string s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

} // namespace

const TPuXlsKind* PuXlsKind(int32_t kind) {
    for (const TPuXlsKind& k : Kinds)
        if (k.Kind == kind)
            return &k;
    return nullptr;
}

const char* PuPageName(TPuPage page) {
    static constexpr const char* names[] = {"Default", "senamlv", "LvNaroky", "SrovSestNeres", "RejDav",
                                            "ProtPu"};
    return names[size_t(page)];
}

CompareType CompLvList(const void* p1, const void* p2) {
    const auto* a = static_cast<const TLvListRec*>(p1);
    const auto* b = static_cast<const TLvListRec*>(p2);
    if (a->KU != b->KU)
        return a->KU < b->KU ? -1 : 1;
    if (a->LV != b->LV)
        return a->LV < b->LV ? -1 : 1;
    return 0;
}

TPozUprXls::TPozUprXls()
    : LvList(std::make_unique<TMemRec>(uint16_t(sizeof(TLvListRec)), 0, 1024)),
      NenalPC(std::make_unique<TMemRec>(uint16_t(sizeof(TParCisVFKA)), 0, 512)),
      Topo1(std::make_unique<TDefTopoRec>()), xlm(std::make_unique<TFXlsJxMacro>()) {}

TPozUprXls::~TPozUprXls() = default;

const TPuXlsKind& TPozUprXls::Kind() const {
    if (const TPuXlsKind* k = PuXlsKind(FXlsTyp))
        return *k;
    throw platform::Exception("FXlsTyp=???");
}

void TPozUprXls::LoadTemplate() {
    const TPuXlsKind& k = Kind();
    if (xlm->LoadXls(k.Template) < 0)
        throw platform::Exception(std::string(k.Template) + ".xlsx ??");
}

platform::TXlsxBook& TPozUprXls::Output() {
    if (!MSExcel) {
        MSExcel = std::make_unique<platform::TXlsxBook>();
        FFresh = true;
    }
    return *MSExcel;
}

void TPozUprXls::ReleaseOutput() {
    MSExcel.reset();
    FFresh = false;
}

void TPozUprXls::AddSheetFromTemplate(const std::string& name) {
    platform::TXlsxBook& out = Output();
    iws = 1;
    ws = AddSheetLikeTemplate(out, FFresh, xlm->Book(), iws, name, n_C);
    platform::TXlsxPageSetup p = out.PageSetup(ws);
    p.LeftHeader = ReplaceAll(ReplaceAll(p.LeftHeader, "$KU", s_KU), "$NA", s_Na);
    p.CenterHeader = ReplaceAll(ReplaceAll(p.CenterHeader, "$OK", s_OK), "$DA", s_DA);
    p.RightHeader = ReplaceAll(p.RightHeader, "$OB", s_OB);
    out.SetPageSetup(ws, p);
    a_R = 1;
}

void TPozUprXls::CopyTemplateRow(int32_t sheet, int32_t tmplSheet, int32_t o, const TJxXlsMacroRec& rec) {
    tarvo::CopyTemplateRow(Output(), sheet, xlm->Book(), tmplSheet, o, rec, n_C);
}

bool TPozUprXls::HasMacro(const std::string& name) const {
    TJxXlsMacroRec r;
    return xlm->FindMacro(name, r) >= 0;
}

bool TPozUprXls::PutRow(const std::string& rowMacro, std::initializer_list<TPuField> fields) {
    TJxXlsMacroRec row;
    if (xlm->FindMacro(rowMacro, row) < 0)
        return false;
    CopyTemplateRow(ws, iws, a_R, row);
    platform::TXlsxBook& out = Output();
    for (const TPuField& f : fields) {
        TJxXlsMacroRec m;
        if (xlm->FindMacro(f.Macro, m) < 0)
            continue;
        if (f.IsNumber)
            out.SetNumber(ws, a_R, m.Col, f.Number);
        else
            out.SetText(ws, a_R, m.Col, f.Text);
    }
    ++a_R;
    return true;
}

std::string TPozUprXls::ParcelNumberText(const TMemParQydRec& r, bool zdroj) const {
    const TParCisVFKA& c = r.ccV;
    std::string s = s_rada > 1 && (c.SK12 == 1 || r.DRUPOZ_KOD == 13) ? "st." : "";
    if (zdroj)
        s += c.ZDP == 3 ? "EN " : c.ZDP == 4 ? "PK " : c.ZDP == 6 ? "GP " : "";
    s += std::to_string(c.PC);
    if (c.POD != 0)
        s += "/" + std::to_string(c.POD);
    if (c.DIL != 0)
        s += (c.POD == 0 ? "/0/" : "/") + std::to_string(c.DIL);
    return s;
}

} // namespace tarvo

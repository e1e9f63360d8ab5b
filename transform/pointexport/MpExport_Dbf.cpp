// DBF points: a new dBASE table of a template's fields (a ".DBF" table's or a ".CRT" description's), each
// field filled per point with the item of the list chosen for it or a constant, one record per point.
#include "transform/pointexport/MpExport.h"

#include "foundation/DSysUtil_DateTime.h" // DecodeDateDays
#include "foundation/DbfUtil.h"           // TXbaseStruct
#include "platform/Dbf.h"                 // TDbfWriter
#include "platform/Exception.h"
#include "platform/Path.h"
#include "platform/Utf8.h" // UpperCaseUtf8
#include "pointlists/SezObj0.h"

#include <cstdlib>

namespace tarvo {

namespace {

// The date of a day number (days since 30 December 1899), its time of day dropped as a "D" field holds
// none; null for no date and for a year the field cannot hold.
platform::TFieldValue DatumZeDnu(double Days) {
    int32_t y = 0, m = 0, d = 0;
    if (!DecodeDateDays(Days, y, m, d) || y < 1 || y > 9999)
        return {};
    return platform::TDate{static_cast<int16_t>(y), static_cast<uint8_t>(m), static_cast<uint8_t>(d)};
}

} // namespace

int32_t TMpExport::NavrhPolozky(std::string_view Name, std::string& Konst) const {
    const std::string n = platform::UpperCaseUtf8(Name);
    if (n == "CHKRESBA" || n == "STAV") {
        Konst = n == "STAV" ? "1" : "9000";
        return 0;
    }
    if (n == "TP")
        return 9;
    if (n == "DATUM")
        return 10;
    // The number's words and the image coordinates by their item names; the positions only where the
    // list has them (a list without names its measured ones YMER and XMER, not proposed).
    const bool xy2 = Dsez && Dsez->JeXY_2();
    for (size_t i = 2; i < PolSez.size(); ++i)
        if ((i <= 9 || (xy2 && i >= 16)) && PolSez[i] == n)
            return static_cast<int32_t>(i);
    return 0;
}

bool TMpExport::CtiVzor(const std::string& FileName) {
    JeVzor = false;
    if (!platform::FileExists(FileName))
        return false;
    if (!st1)
        st1 = std::make_unique<TXbaseStruct>();
    st1->Clear();
    const std::string ext = platform::UpperCaseUtf8(platform::ExtractFileExt(FileName));
    try {
        if (ext == ".DBF")
            st1->LoadFromDbf(FileName);
        else if (ext == ".CRT")
            st1->LoadFromCRT(FileName);
    } catch (...) {
        st1->Clear();
        throw;
    }
    if (st1->Count() == 0)
        return false;
    NavrhniVzor();
    JeVzor = true;
    return true;
}

void TMpExport::NavrhniVzor() {
    if (!st1)
        return;
    for (int32_t i = 0; i < st1->Count(); ++i) {
        std::string konst = st1->GetPomStr(i);
        const int32_t p = NavrhPolozky(st1->GetFieldName(i), konst);
        st1->SetPomInd(i, p < static_cast<int32_t>(PolSez.size()) ? p : 0);
        st1->SetPomStr(i, konst);
    }
}

platform::TFieldValue TMpExport::HodnotaDbf(int32_t Field) {
    // The record is packed: its values are copied out, never bound by reference.
    using V = platform::TFieldValue;
    const bool xy2 = Dsez->JeXY_2();
    const TCisloBoduK k = Fbo.CbN.c12();
    const auto kladne = [](int8_t q) { return q >= 1 ? V{int32_t{q}} : V{}; };
    switch (st1->GetPomInd(Field)) {
    case 0: {
        std::string s = st1->GetPomStr(Field);
        if (!s.empty())
            return s;
        return st1->GetFieldType(Field) == 'N' ? V{int32_t{0}} : V{};
    }
    case 1:
        return Dsez->TiskCisBod(Fbo.CbN);
    case 2:
        return int32_t{k.c3.ku / 10};
    case 3:
        return int32_t{k.c3.ku % 10};
    case 4:
        return int32_t{k.c3.na};
    case 5:
        return int32_t{k.c3.bo};
    case 6:
        return double{Fbo.XY.Y};
    case 7:
        return double{Fbo.XY.X};
    case 8:
        return double{Fbo.Z};
    case 9:
        return xy2 ? kladne(Fbo.KK.K_O) : V{int32_t{std::abs(Fbo.KK.K_O)}};
    case 10:
        return DatumZeDnu(Fbo.DT);
    case 11:
        return int32_t{Fbo.yxzp & 15};
    case 12:
        return int32_t{Fbo.yxzp >> 4};
    case 13:
        return int32_t{Fbo.atrN >> 4};
    case 14:
        return int32_t{Fbo.atrN & 7};
    case 15:
        return int32_t{Fbo.znb};
    case 16:
        return Fbo.XYpol.Y == UndefCoord ? V{} : V{double{Fbo.XYpol.Y}};
    case 17:
        return Fbo.XYpol.Y == UndefCoord ? V{} : V{double{Fbo.XYpol.X}};
    case 18:
        return Fbo.Zpol == UndefCoord ? V{} : V{double{Fbo.Zpol}};
    case 19:
        return kladne(Fbo.KK.K_P);
    default:
        return V{};
    }
}

void TMpExport::PisDbf() {
    FDbf->Append();
    for (int32_t i = 0; i < st1->Count(); ++i)
        FDbf->SetValue(i, HodnotaDbf(i));
}

void TMpExport::ExportDbf(const std::string& FileName) {
    JeVzor = false; // OK waits for the template to be read again
    if (FSezTyp == ss_qy15)
        throw platform::Exception("15 mistne cislo neni podporovano !");
    if (!st1 || st1->Count() == 0)
        throw platform::Exception("Vzor tabulky nemá položky");
    FDbf = std::make_unique<platform::TDbfWriter>(st1->DbfFields(), uint8_t{0});
    struct TZavri {
        std::unique_ptr<platform::TDbfWriter>& W;
        ~TZavri() { W.reset(); }
    } zavri{FDbf};
    OutLine = [this] { PisDbf(); };
    try {
        ProjdiBody('.', platform::ExtractFileName(FileName));
    } catch (...) {
        // The records before the failure stay in the table, the failed one with the values it took; the
        // failure's own message is the one reported.
        try {
            FDbf->SaveToFile(FileName);
        } catch (...) {
        }
        throw;
    }
    FDbf->SaveToFile(FileName);
}

} // namespace tarvo

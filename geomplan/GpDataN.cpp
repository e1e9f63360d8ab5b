#include "geomplan/GpDataN.h"

#include "foundation/DSysUtil_DateTime.h" // LocalNow
#include "foundation/DSysUtil_Text.h"     // BufToHex, HexToBuf
#include "foundation/SIGLIB_CodePage.h"   // AnsiToUtf8, Utf8ToAnsi
#include "geomplan/GpRecords.h"           // TGpParcDataRec
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Utf8.h" // UpperCaseUtf8

#include <filesystem>
#include <utility>

namespace tarvo {

namespace {

constexpr const char* GpHdr = "GP_HDR";

int32_t CurrentYear() {
    return LocalNow().tm_year + 1900;
}

template <class T> std::string Hex(const T& v) {
    return BufToHex(&v, uint16_t(sizeof v));
}

template <class T> void FromHex(const platform::TMemIniFile& f, const char* key, T& v) {
    const std::string text = f.ReadString(GpHdr, key, Hex(v));
    HexToBuf(text, &v, uint16_t(sizeof v));
}

void WriteList(platform::TMemIniFile& f, const std::string& name, const std::vector<std::string>& list) {
    f.WriteInteger(GpHdr, name + "_count", int32_t(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        f.WriteString(GpHdr, name + "_" + std::to_string(i), list[i]);
}

void ReadList(const platform::TMemIniFile& f, const std::string& name, std::vector<std::string>& list) {
    list.clear();
    const int32_t n = f.ReadInteger(GpHdr, name + "_count", 0);
    for (int32_t i = 0; i < n && i < 65536; ++i)
        list.push_back(f.ReadString(GpHdr, name + "_" + std::to_string(i), ""));
}

// Upper case; an office's leading words go (only at the start).
std::string Urad(const std::string& text, const std::string& prefix) {
    const std::string upper = platform::UpperCaseUtf8(text);
    return upper.rfind(prefix, 0) == 0 ? upper.substr(prefix.size()) : upper;
}

// The text keys of the header file in their order, around the purpose and maker lines.
using TText = std::string TGpDataObjN::*;
constexpr std::pair<const char*, TText> TextyPred[] = {
    {"HranyOznac", &TGpDataObjN::HranyOznac}, {"MapList", &TGpDataObjN::MapList}, {"Over", &TGpDataObjN::FOver},
    {"Potvd", &TGpDataObjN::FPotvr},          {"CisloGP", &TGpDataObjN::CisloGP}};
constexpr std::pair<const char*, TText> TextyPo[] = {
    {"Zameril", &TGpDataObjN::Zameril},     {"Pristroj", &TGpDataObjN::Pristroj},
    {"CisloRizeni", &TGpDataObjN::CisloRizeniKU}, {"Okres", &TGpDataObjN::Okres},
    {"Obec", &TGpDataObjN::Obec},           {"KuNazev", &TGpDataObjN::KuNazev},
    {"KatUrad", &TGpDataObjN::KatUrad},     {"KatPrac", &TGpDataObjN::KatPrac},
    {"CjOver", &TGpDataObjN::CjOver},       {"CjOverReg", &TGpDataObjN::CjOverReg},
    {"CjPotvr", &TGpDataObjN::CjPotvr},     {"Parc1", &TGpDataObjN::Parc1},
    {"Parc2", &TGpDataObjN::Parc2}};
// The lists, dates and singles after them, kept as hex of their bits.
constexpr std::pair<const char*, std::vector<std::string> TGpDataObjN::*> Seznamy[] = {
    {"Nabyv", &TGpDataObjN::FNabyvat},
    {"ZpmzObsah", &TGpDataObjN::FZpmzObsah},
    {"PodVykaz", &TGpDataObjN::PodVykaz},
    {"NadPopis", &TGpDataObjN::NadPopis}};
constexpr std::pair<const char*, double TGpDataObjN::*> Data[] = {
    {"DatOver", &TGpDataObjN::DatOver}, {"DatPotvr", &TGpDataObjN::DatPotvr}, {"DatMer", &TGpDataObjN::DatMer}};
constexpr std::pair<const char*, float TGpDataObjN::*> Jednoduche[] = {
    {"SdKN", &TGpDataObjN::SdKN}, {"SvKN", &TGpDataObjN::SvKN}, {"PKN", &TGpDataObjN::PKN},
    {"SdPK", &TGpDataObjN::SdPK}, {"SvPK", &TGpDataObjN::SvPK}, {"PPK", &TGpDataObjN::PPK}};

} // namespace

const std::array<const char*, 6> GpMapTypes = {"Neuveden", "DKM", "KM-D", "Grafická", "Graf/DKM", "KMD"};
const std::array<const char*, 7> GpMeritka = {"1:1000", "1:1250", "1:1440", "1:2000", "1:2500", "1:2880", "1:5000"};

TGpParcData::TGpParcData(TGpDataObjN* own) : TMemRec(uint16_t(sizeof(TGpParcDataRec)), 128, 128), FOwn(own) {}

TGpDataObjN::TGpDataObjN(TGDSource* own) : ROK(CurrentYear()), FGds(own) {}

TGpDataObjN::~TGpDataObjN() = default;

void TGpDataObjN::SetTypGP(int32_t v) {
    if (v == FTypGP)
        return;
    FTypGP = v;
    FSourSyst = v == 1 || v == 4 || v == 5 ? 1 : 3;
}

void TGpDataObjN::ClearKatuze() {
    KuKod = PorCis = 0;
    KuNazev.clear();
    Okres.clear();
    Obec.clear();
    KatUrad.clear();
    KatPrac.clear();
}

void TGpDataObjN::ClearHdr() {
    ClearKatuze();
    for (std::vector<std::string>* l : {&PodVykaz, &NadPopis, &FNabyvat, &FZpmzObsah})
        l->clear();
    FTypGP = FGpSpecial = FSourSyst = ZPMZ = 0;
    ROK = CurrentYear();
    iMerKN = 0;
    iMerPK = 5;
    for (std::string* s : {&VfkMdb, &HranyOznac, &MapList, &FOver, &FPotvr, &CisloGP, &Zameril, &Pristroj,
                           &CisloRizeniKU, &CjOver, &CjOverReg, &CjPotvr, &Parc1, &Parc2})
        s->clear();
    FPro = {};
    FZprac = {};
    DatOver = DatPotvr = DatMer = 0;
    SdKN = SvKN = PKN = SdPK = SvPK = PPK = 0;
}

void TGpDataObjN::ClearData() {
    for (TGpParcData* t : {&PaSkn, &PaNkn, &PaSpk, &PaNpk})
        t->Clear();
}

void TGpDataObjN::Clear() {
    ClearHdr();
    ClearData();
}

void TGpDataObjN::NewFile(const std::string& name) {
    Clear();
    FileName = name;
}

void TGpDataObjN::SaveToFile() {
    if (FileName.empty())
        return;
    platform::TMemIniFile f(FileName);
    f.EraseSection(GpHdr);
    auto i = [&](const char* key, int32_t v) { f.WriteInteger(GpHdr, key, v); };
    auto s = [&](const char* key, const std::string& v) { f.WriteString(GpHdr, key, v); };
    i("TypGP", FTypGP);
    i("GPspecial", FGpSpecial);
    i("SourSyst", FSourSyst);
    i("JeZpresneni", JeZpresneni ? 1 : 0);
    i("KuKod", KuKod);
    i("PorCis", PorCis);
    i("ZPMZ", ZPMZ);
    i("ROK", ROK);
    i("iMerKN", iMerKN);
    i("iMerPK", iMerPK);
    std::string mdb;
    if (!VfkMdb.empty())
        mdb = std::filesystem::path(VfkMdb).lexically_relative(platform::ExtractFilePath(FileName)).string();
    s("VfkMdb", mdb);
    for (const auto& [key, field] : TextyPred)
        s(key, this->*field);
    s("Pro1", AnsiToUtf8(FPro.Pro1.Str()));
    s("Pro2", AnsiToUtf8(FPro.Pro2.Str()));
    s("Zprac1", AnsiToUtf8(FZprac[0].Str()));
    s("Zprac2", AnsiToUtf8(FZprac[1].Str()));
    s("Zprac3", AnsiToUtf8(FZprac[2].Str()));
    for (const auto& [key, field] : TextyPo)
        s(key, this->*field);
    for (const auto& [key, field] : Seznamy)
        WriteList(f, key, this->*field);
    for (const auto& [key, field] : Data)
        s(key, Hex(this->*field));
    for (const auto& [key, field] : Jednoduche)
        s(key, Hex(this->*field));
    f.UpdateFile();
}

void TGpDataObjN::LoadFromFile(const std::string& name) {
    if (name.empty() || !platform::FileExists(name))
        return;
    const platform::TMemIniFile f(name); // a file that cannot be read leaves the header as it was
    FileName = name;
    auto i = [&](const char* key, int32_t& v) { v = f.ReadInteger(GpHdr, key, v); };
    auto s = [&](const char* key, std::string& v) { v = f.ReadString(GpHdr, key, v); };
    i("TypGP", FTypGP);
    FGpSpecial = f.ReadInteger(GpHdr, "GPspecial", 0);
    i("SourSyst", FSourSyst);
    JeZpresneni = f.ReadInteger(GpHdr, "JeZpresneni", JeZpresneni ? 1 : 0) != 0;
    i("KuKod", KuKod);
    i("PorCis", PorCis);
    i("ZPMZ", ZPMZ);
    i("ROK", ROK);
    i("iMerKN", iMerKN);
    i("iMerPK", iMerPK);
    s("VfkMdb", VfkMdb);
    if (!VfkMdb.empty() && !platform::FileExists(VfkMdb)) {
        const std::string beside = platform::ExtractFilePath(name) + VfkMdb;
        VfkMdb = platform::FileExists(beside) ? beside : std::string();
    }
    if (!VfkMdb.empty())
        VfkMdb = platform::ExpandFileName(VfkMdb);
    for (const auto& [key, field] : TextyPred)
        s(key, this->*field);
    auto shortString = [&](const char* key, auto& v) {
        v.Assign(Utf8ToAnsi(f.ReadString(GpHdr, key, AnsiToUtf8(v.Str()))));
    };
    shortString("Pro1", FPro.Pro1);
    shortString("Pro2", FPro.Pro2);
    shortString("Zprac1", FZprac[0]);
    shortString("Zprac2", FZprac[1]);
    shortString("Zprac3", FZprac[2]);
    for (const auto& [key, field] : TextyPo)
        s(key, this->*field);
    Obec = platform::UpperCaseUtf8(Obec);
    KuNazev = platform::UpperCaseUtf8(KuNazev);
    KatUrad = Urad(KatUrad, "KATASTRÁLNÍ ÚŘAD PRO ");
    KatPrac = Urad(KatPrac, "KATASTRÁLNÍ PRACOVIŠTĚ ");
    for (const auto& [key, field] : Seznamy)
        ReadList(f, key, this->*field);
    for (const auto& [key, field] : Data)
        FromHex(f, key, this->*field);
    for (const auto& [key, field] : Jednoduche)
        FromHex(f, key, this->*field);
}

} // namespace tarvo

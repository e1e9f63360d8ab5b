// The title sheets of a geometric plan, of its label field and of its survey sketch record: the header's
// values into the macro cells "<macro>_H" of a loaded template.
#include "geomplan/GpDataN.h"

#include "foundation/DSysUtil_DateTime.h" // DateToShortStr
#include "foundation/DSysUtil_Text.h"     // TextLines
#include "foundation/SIGLIB_CodePage.h"   // AnsiToUtf8
#include "platform/Format.h"
#include "platform/Utf8.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"


namespace tarvo {

namespace {

constexpr const char* VetaZpresneni =
    "Zpřesnění geometrického a polohového určení pozemků podle § 50 odst. 1 písm. a) katastrálního zákona "
    "navržené v tomto geometrickém plánu lze v katastru nemovitostí provést jen na základě souhlasného "
    "prohlášení.";
constexpr int32_t ObsahLines = 15;
constexpr size_t DuvodChars = 63;

// The filler of one template: a text, a date only when it is given.
struct TFill {
    TXlsFiller& X;
    void operator()(const std::string& macro, const std::string& text) const { X.AddStr(macro, "_H", text); }
    void Date(const char* macro, double days) const {
        if (days != 0)
            (*this)(macro, DateToShortStr(days));
    }
    // The characters of a number right-aligned in width places, one into each of prefix1 ... prefixN.
    void Places(const char* prefix, int32_t value, int32_t width) const {
        std::string s = std::to_string(value);
        if (int32_t(s.size()) < width)
            s.insert(0, size_t(width) - s.size(), ' ');
        for (int32_t i = 0; i < width && i < int32_t(s.size()); ++i)
            (*this)(platform::Format("%s%d", {prefix, i + 1}), s.substr(size_t(i), 1));
    }
};

} // namespace

bool TGpDataObjN::GpVzhled2014() const {
    const auto* g = dynamic_cast<const TGdsPoly*>(FGds);
    const TAbstractRepos* r = g ? const_cast<TGdsPoly*>(g)->Repos() : nullptr;
    return r && r->Hdr0.GpVzhled2014 != 0;
}

void TGpDataObjN::GPA4ToXLS(TXlsFiller& xx) {
    const TFill put{xx};
    if (JeZpresneni)
        put("$Vetazpresneni", VetaZpresneni);
    put("$Pro1", AnsiToUtf8(FPro.Pro1.Str()));
    put("$Pro2", AnsiToUtf8(FPro.Pro2.Str()));
    for (int32_t i = 0; i < 3; ++i)
        put(platform::Format("$zprac%d", {i + 1}), AnsiToUtf8(FZprac[size_t(i)].Str()));
    put("$cislogp", CisloGP);
    put("$okres", Okres);
    put("$obec", Obec);
    put("$kunazev", KuNazev);
    put("$maplist", MapList);
    put("$hranyoznac", HranyOznac);
    put("$over", FOver);
    put("$cover1", CjOverReg);
    put("$cover", "");
    put("$cjover", CjOver);
    put.Date("$datover", DatOver);
    put("$potvr", FPotvr);
    put("$cjpotvr", CjPotvr);
    put.Date("$datpotvr", DatPotvr);
}

void TGpDataObjN::VNpoleToXLS(TXlsFiller& xx) {
    const TFill put{xx};
    for (int32_t i = 0; i < 3; ++i)
        put(platform::Format("$zpracVN%d", {i + 1}), AnsiToUtf8(FZprac[size_t(i)].Str()));
    put("$cisloVN", CisloGP);
    put("$okresVN", Okres);
    put("$obecVN", Obec);
    put("$kunazevVN", KuNazev);
    put("$maplistVN", MapList);
    put("$hranyoznacVN", HranyOznac);
    put("$overVN", FOver);
    put.Date("$datoverVN", DatOver);
    put("$cjoverVN", CjOver);
    put("$zamerilVN", Zameril);
    put.Date("$datmerVN", DatMer);
}

void TGpDataObjN::ZpmzA4ToXLS(TXlsFiller& xx, bool v2014) {
    const TFill put{xx};
    put("$ROKZ", std::to_string(ROK));
    if (v2014)
        put.Places("$zp", ZPMZ, 5);
    else
        put("$zpmzcisZ", platform::Format("%-4.4d", {ZPMZ}));
    for (int32_t i = 0; i < 3; ++i)
        put(platform::Format("$zprac%dZ", {i + 1}), AnsiToUtf8(FZprac[size_t(i)].Str()));
    put("$cislogpZ", CisloGP);
    put("$zamerilZ", Zameril);
    put.Date("$datmerZ", DatMer);
    put("$pristrojZ", Pristroj);
    put("$KuRizeni", CisloRizeniKU);
    put("$katuradZ", KatUrad);
    put("$katpracZ", KatPrac);
    put("$obecZ", Obec);
    put("$kunazevZ", KuNazev);
    put("$parc1Z", Parc1);
    put("$parc2Z", Parc2);
    put("$hranyoznacZ", HranyOznac);
    put("$maplistZ", MapList);
    put("$soursystZ", SourSyst() == 1 ? "S-JTSK" : "místní");
    if (v2014)
        put.Places("$ku", KuKod, 6);
    else
        put("$ciskatuzZ", std::to_string(KuKod));
    put("$duvodzmenyZ",
        platform::Utf8Left(AnsiToUtf8(FPro.Pro1.Str()) + " " + AnsiToUtf8(FPro.Pro2.Str()), DuvodChars));
    std::vector<std::string> lines;
    for (const std::string& text : FZpmzObsah) {
        const std::vector<std::string> split = TextLines(text);
        if (split.empty())
            lines.emplace_back(); // an empty line stays a line
        lines.insert(lines.end(), split.begin(), split.end());
    }
    for (int32_t i = 0; i < ObsahLines; ++i)
        put(platform::Format("$Obsah%dZ", {i + 1}), size_t(i) < lines.size() ? lines[size_t(i)] : "");
    put("$cjoverZ", CjOver);
    put.Date("$datoverZ", DatOver);
}

std::unique_ptr<TGpHdrPort> NewGpDataN(TGdsPoly& drawing, const std::string& fileName) {
    auto h = std::make_unique<TGpDataObjN>(&drawing);
    if (!fileName.empty())
        h->FileName = fileName;
    return h;
}

} // namespace tarvo

// The reader of JMP XML files: parcel boundary lines and parcel labels. The file is XML-like 8-bit text
// that is read line by line, not parsed as XML: the first token of a line names its tag, the further
// tokens are the tag's attributes and contents.
#include "import/DataLoad.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h" // TrimA, WholeNumberA
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/FeatQyd.h"

namespace tarvo {

namespace {

constexpr size_t MaxJmpTokens = 64; // further tokens of a line are dropped

bool IsBlankOrControl(char c) {
    return uint8_t(c) <= ' ';
}

// The tokens of a line: its tag, then the runs between blanks, ";", "<" and ">" without their double
// quotes (at most 64).
std::vector<std::string> JmpTokens(std::string_view line) {
    while (!line.empty() && IsBlankOrControl(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlankOrControl(line.back()))
        line.remove_suffix(1);
    std::vector<std::string> t;
    if (line.empty())
        return t;
    const size_t end = line.find_first_of(" ;>");
    const size_t first = end == std::string_view::npos ? line.size() : end + 1;
    t.push_back(TrimA(line.substr(0, first)));
    const auto separator = [](char c) { return c == ' ' || c == ';' || c == '<' || c == '>'; };
    for (size_t i = first; i < line.size() && t.size() < MaxJmpTokens;) {
        while (i < line.size() && separator(line[i]))
            ++i;
        std::string token;
        for (; i < line.size() && !separator(line[i]); ++i)
            if (line[i] != '"')
                token += line[i];
        if (!token.empty())
            t.push_back(std::move(token));
    }
    return t;
}

// The value of an attribute token (the part after its first "="; a token without one is its own value);
// a missing token reads as empty.
std::string JmpValue(const std::vector<std::string>& t, size_t i) {
    if (i >= t.size())
        return {};
    const size_t eq = t[i].find('=');
    return eq == std::string::npos ? t[i] : t[i].substr(eq + 1);
}

// The point of two East-North values, swapped and negated; false for values that are no numbers.
bool JmpPosition(const std::vector<std::string>& t, size_t i, TDPoint& p) {
    double e = 0, n = 0;
    if (!ReadNumber(JmpValue(t, i), e) || !ReadNumber(JmpValue(t, i + 1), n))
        return false;
    p = {-n, -e};
    return true;
}

class TJmpWalk {
public:
    explicit TJmpWalk(TWorkDataLoad& ld) : L(ld), R(*ld.XOwn) {
        IdfPa = L.IdfByName("Pa");
        IdfVn = L.IdfByName("Vn");
        IdfStav = L.IdfByName("Parcela staveb.");
        IdfPoz = L.IdfByName("Parcela pozem.");
        LineIdf = IdfPa;
    }
    void Line(const std::vector<std::string>& t);
    // A line still open at the end is not added.
    void Finish() {
        if (Open)
            R.St.ActObj->ElStat = 0;
        Open = false;
    }
    int32_t Count = 0; // the lines added

private:
    void StartLine() {
        EndLine();
        Open = true;
        First = true;
        L.NewFeatureLine(LineIdf, -1, true);
    }
    void EndLine() {
        Count += Open;
        AddOpenElement(R, Open);
    }
    void Vertex(const std::vector<std::string>& t);
    void Label(const std::vector<std::string>& t);

    TWorkDataLoad& L;
    TAbstractRepos& R;
    uint16_t IdfPa = 0, IdfVn = 0, IdfStav = 0, IdfPoz = 0;
    uint16_t LineIdf = 0, LabelIdf = 0;
    int32_t Ku = 0;
    bool Open = false, First = false;
};

void TJmpWalk::Line(const std::vector<std::string>& t) {
    const std::string& tag = t[0];
    if (tag.starts_with("</")) {
        if (tag == "</lr>" || tag == "</h>")
            EndLine();
    } else if (tag == "<c>") {
        Vertex(t);
    } else if (tag == "<lr>" || tag == "<h>") {
        LineIdf = IdfPa;
        StartLine();
    } else if (tag == "<g") {
        const std::string v = JmpValue(t, 1);
        if (v.starts_with('P') || v.starts_with('h'))
            LineIdf = IdfPa;
        else if (v.starts_with('v'))
            LineIdf = IdfVn;
    } else if (tag == "<sec>") {
        StartLine();
    } else if (tag == "<fc") {
        LineIdf = IdfPa;
    } else if (tag == "<f>") {
        Ku = 0;
        LineIdf = IdfPa;
        LabelIdf = IdfPoz;
    } else if (tag == "<p") {
        static const std::string stavebni = Utf8ToAnsi("stavební");
        if (JmpValue(t, 1) == "CIS")
            LabelIdf = JmpValue(t, 2) == stavebni ? IdfStav : IdfPoz;
        else if (JmpValue(t, 1) == "KU")
            Ku = WholeNumberA(JmpValue(t, 2)).value_or(Ku);
    } else if (tag == "<txt") {
        Label(t);
    }
}

void TJmpWalk::Vertex(const std::vector<std::string>& t) {
    TDPoint p;
    if (!Open || !JmpPosition(t, 1, p))
        return;
    TLyxVert_2& v = L.V;
    v.PL.Z = 0;
    v.PL.Atr = {uint8_t(First ? 0 : 1), 0, 1};
    v.batr = 0;
    if (First) {
        const TDispHdr dh = R.St.ActObj->DHdr();
        v.PL.Atr.stc = uint16_t((dh.PenS & 0xFF) | dh.PenW << 8);
    }
    v.PL.XYL = R.TrObj->DP_LP(p);
    v.cbN = UndefCisloBoduK;
    L.SetVertKK(8);
    R.St.ActObj->AddVertN(v);
    First = false;
}

void TJmpWalk::Label(const std::vector<std::string>& t) {
    TDPoint at;
    bool bracketed = false;
    const std::string number = ParcelLabelText(JmpValue(t, 4), bracketed);
    if (number.empty() || !JmpPosition(t, 1, at))
        return;
    // Its own element: a line open in the store's buffer goes on after the label.
    TElemObj el(&R, ToTypElem(2, L.EltCen));
    TFeatureRec f;
    if (LabelIdf != 0 && L.FeaM && L.FeaM->GetFeat(LabelIdf, f)) {
        L.FeaM->SetIDF(LabelIdf);
        el.SetIdfEl(f.IDF);
        el.SetLvlEl(f.Lvl);
        el.SetDHdr(f.dh);
    }
    TGdsTxParam p;
    R.GetTxtPar(f.IDF, p);
    el.SetHeight(p.my);
    el.SetWidth(p.mx);
    el.SetElFont(uint8_t(p.fn));
    el.SetXYD(at);
    el.SetXYCTxD(at);
    el.SetRotat(0);
    el.SetCentrCisA((f.KrAtr >> 8) & 0xF, Ku, bracketed, 0, CentroidNumberOfText(number));
    el.ComputeLimits();
    R.AddObj(el);
}

} // namespace

void TWorkDataLoad::LoadJmpXML(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    SetFOwn(Sender);
    TxMerKoef = 1;
    ClearVert();
    TJmpWalk walk(*this);
    try {
        const std::unique_ptr<TxFile> f = TxFile::openR(jmi);
        bool declared = false;
        for (std::string line; NextTextLine(*f, line);) {
            const std::vector<std::string> t = JmpTokens(line);
            if (t.empty())
                continue;
            if (declared)
                walk.Line(t);
            else
                declared = t[0] == "<?xml";
        }
    } catch (const std::exception&) {
        // A file that breaks off keeps what was read before.
    }
    walk.Finish();
    Sender.TiskProt(true, "%" + platform::Format("Načteno %d linií", {walk.Count}));
    ZalozSeznam(Sender);
    Sender.TestOpenSez(false, 0);
}

} // namespace tarvo

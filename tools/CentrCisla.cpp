#include "tools/CentrCisla.h"

#include "foundation/PrehledKU.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <charconv>

namespace tarvo {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), IsDigit);
}

int32_t IntOf(std::string_view s) {
    int32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool Cancelled(int32_t flags) {
    return flags & (cc_Zrus | cc_ZrusVfk);
}

int32_t PodDil(const TNParCisRec& c) {
    return c.ParPodDil % 10000;
}

int32_t PcOf(const TNParCisRec& c) {
    return c.ParPodDil / 10000;
}

// The index searched with every record of one number comparing equal, reset also on failure.
class TSearch {
public:
    explicit TSearch(TAbstractRepos& r) : FR(r) { r.VcetneDuplicit = true; }
    ~TSearch() { FR.VcetneDuplicit = false; }
    TSearch(const TSearch&) = delete;
    TSearch& operator=(const TSearch&) = delete;

    bool Present(const TNParCisRec& key, TCentrIndex2* found = nullptr) {
        TCentrIndex* idx = FR.CentrId.get();
        TCentrIndex2 k;
        k.ccN = key;
        if (!idx || idx->Count() == 0 || !idx->GotoKey(k))
            return false;
        if (found)
            idx->GetData(*found);
        return true;
    }
    // The first record at or after the key.
    bool Nearest(const TNParCisRec& key, TCentrIndex2& found) {
        TCentrIndex* idx = FR.CentrId.get();
        TCentrIndex2 k;
        k.ccN = key;
        if (!idx || idx->Count() == 0 || !idx->GotoNearest(k) || idx->CurRec() >= idx->Count())
            return false;
        idx->GetData(found);
        return true;
    }

private:
    TAbstractRepos& FR;
};

} // namespace

int32_t TCentrCisla::KontrolaCisla(std::string_view text) const {
    const auto n = int32_t(text.size());
    if (n == 0)
        return 0;
    if (CisloJeDil)
        return n <= 5 && IsLetter(text[0]) ? n : -n;
    const size_t slash = text.find('/');
    const std::string_view head = text.substr(0, slash);
    const bool headOk = !head.empty() && head.size() <= 5 && head[0] != '0' && AllDigits(head);
    bool tailOk = true;
    if (slash != std::string_view::npos) {
        const std::string_view tail = text.substr(slash + 1);
        tailOk = tail.empty() || (tail.size() <= 3 && tail[0] != '0' && AllDigits(tail));
    }
    return headOk && tailOk ? n : -n;
}

bool TCentrCisla::Klavesa(char key, std::string& text, int32_t& selStart, int32_t& selLength) const {
    if (!CisloJeDil && (key == '*' || key == '+' || key == ',' || key == '-' || key == '.'))
        key = '/';
    const bool back = key == '\b';
    if (!back && key != '/' && !IsDigit(key) && !IsLetter(key) && key != '_')
        return false;
    const int32_t len = int32_t(text.size());
    int32_t from = std::clamp(selStart, 0, len);
    int32_t to = std::clamp(from + std::max(selLength, 0), from, len);
    std::string rest = text.substr(0, size_t(from)) + text.substr(size_t(to));
    if (back) {
        if (from == to) {
            if (from == 0)
                return true;
            --from;
            rest = text.substr(0, size_t(from)) + text.substr(size_t(to));
        }
        if (KontrolaCisla(rest) < 0)
            return false;
        text = rest;
        selStart = from;
        selLength = 0;
        return true;
    }
    if (CisloJeDil) {
        if (rest.empty() ? !IsLetter(key) : !(IsLetter(key) || IsDigit(key) || key == '_'))
            return false;
    } else {
        if (rest.empty() ? !(key >= '1' && key <= '9') : !(IsDigit(key) || key == '/'))
            return false;
        if (key == '/' && rest.find('/') != std::string::npos)
            return false;
    }
    std::string next = rest;
    next.insert(size_t(from), 1, key);
    if (int32_t(next.size()) > MaxDelka() || KontrolaCisla(next) < 0)
        return false;
    text = next;
    selStart = from + 1;
    selLength = 0;
    return true;
}

int32_t TCentrCisla::StavVstupu() const {
    if (KontrolaCisla(Text) < 0 || Trimmed(Text).empty())
        return 1;
    if (KuPuvodPovinne() && KuPuv == 0)
        return 2;
    return 0;
}

TNParCisRec TCentrCisla::TextNaCislo(std::string_view text, int32_t part) const {
    if (CisloJeDil)
        return TextToNParCis(text, wKU);
    const size_t slash = text.find('/');
    const int32_t pc = IntOf(text.substr(0, slash));
    const int32_t pod = slash == std::string_view::npos ? 0 : IntOf(text.substr(slash + 1));
    // The flags start at "one text"; the sub-number and part bits follow the numbers.
    return MakeNParCisT(cc_JakoText, wKU, SkupParc, KuPuvodPovinne() ? KuPuv : 0, uint8_t(part), pod, pc);
}

TNParCisRec TCentrCisla::KlicCislaBezPriznaku() const {
    if (CisloJeDil)
        return TextToNParCis(Text, wKU);
    TNParCisRec c = TextNaCislo(Trimmed(Text), 0);
    if (!JakoText)
        c.Cflag4 &= ~cc_JakoText;
    return c;
}

TNParCisRec TCentrCisla::KlicCisla() const {
    if (CisloJeDil)
        return TextToNParCis(Text, wKU);
    TNParCisRec c = TextNaCislo(Trimmed(Text), DilOn ? Dil : 0);
    if (!JakoText)
        c.Cflag4 &= ~cc_JakoText;
    const bool notZab = (c.KuZdpSk / 10) % 10 != zdp_ZAB;
    if (Zrus)
        c.Cflag4 = cc_Zrus;
    if (DilOn)
        c.Cflag4 |= cf_Dil;
    if (JakoText)
        c.Cflag4 |= cc_JakoText;
    if (Kolo) {
        c.Cflag4 |= cc_Kolo;
        if (wSk_13 == 2 && Sk1ToSk2 && notZab)
            c.Cflag4 |= cc_Sk1ToSk2;
    }
    if (SkupParc == 1 && Sk1ToSk2 && notZab)
        c.Cflag4 |= cc_Sk1ToSk2;
    if (Sipka)
        c.Cflag4 |= cc_Sipka;
    if (Transp)
        c.Cflag4 |= cc_Transp;
    if (Zavorky)
        c.Cflag4 |= cc_Zavorky;
    if (Carka)
        c.Cflag4 |= cc_Carka;
    return c;
}

void TCentrCisla::NavrhCisla() {
    if (KontrolaCisla(Text) < 0 || Trimmed(Text).empty())
        Text = CisloJeDil ? "a" : "1";
    if (CisloJeDil) {
        OrigCis.ccN = TextToNParCis(Text, wKU);
    } else {
        if (!(StartEditMod && PodEditaci))
            OrigCis.ccN = TextNaCislo(Trimmed(Text), 0);
        if (!JakoText)
            OrigCis.ccN.Cflag4 &= ~cc_JakoText;
    }
    Text = CisloText(OrigCis.ccN);
}

void TCentrCisla::DalsiCislo() {
    TNParCisRec& c = OrigCis.ccN;
    if (!(c.Cflag4 & cf_Text)) {
        int32_t pc = 0, pod = 0, dil = 0;
        SplitParNum(c.ParPodDil, pc, pod, dil);
        if (c.Cflag4 & cf_Pod) {
            if (++pod > 999) {
                pod = 0;
                ++pc;
            }
        } else {
            ++pc;
        }
        c.ParPodDil = JoinParNum(pc, pod, 0);
        return;
    }
    std::string t = c.ADil().Str();
    if (t.empty()) {
        t = "a";
    } else {
        // The last character advances; "z" and "Z" wrap with a carry into the one before.
        bool carry = true;
        for (size_t i = t.size(); carry && i-- > 0;) {
            char& ch = t[i];
            carry = false;
            if (ch == 'z' || ch == 'Z') {
                ch = ch == 'z' ? 'a' : 'A';
                carry = true;
            } else {
                ++ch;
            }
        }
        if (carry)
            t += 'a';
        t.resize(std::min<size_t>(t.size(), 5));
    }
    c = TextToNParCis(t, c.KuGP());
}

std::string TCentrCisla::CisloText(const TNParCisRec& c) {
    uint8_t typ = 0, dil = 0;
    int32_t ku = 0;
    return NParCisToStrSt(c, 0, typ, dil, ku);
}

int32_t TCentrCisla::HledejDuplicitu(TAbstractRepos& r) {
    TSearch s(r);
    ci = TCentrIndex2{};
    ci.ccN = KlicCisla();
    const TNParCisRec key = ci.ccN;
    if (CisloJeDil)
        return s.Present(key, &ci) ? dup_Cislo : dup_Zadna;
    const int32_t ku = key.KuZdpSk / 100;
    if (SkupParc == 1 && wSk_13 == 2 && (key.Cflag4 & cc_Sk1ToSk2)) {
        cip = ci;
        cip.ccN.KuZdpSk = ku * 100 + 2;
        if (s.Present(cip.ccN))
            return dup_StavPozem;
    }
    if (SkupParc == 2 && wSk_13 == 2) {
        cip = ci;
        cip.ccN.KuZdpSk = ku * 100 + 1;
        if (s.Present(cip.ccN))
            return dup_PozemStav;
    }
    if (s.Present(key, &ci))
        return dup_Cislo;
    ci_0.ccN = key;
    const int32_t rest = PodDil(key);
    TCentrIndex2 found;
    if (rest != 0) {
        TNParCisRec base = key;
        base.ParPodDil = PcOf(key) * 10000;
        if (s.Present(base, &ci_00)) {
            if (rest < 10)
                return dup_Dil;
            return Cancelled(ci_00.ccN.Cflag4) && !Cancelled(key.Cflag4) ? dup_Zadna : dup_Podlomeni;
        }
        base.ParPodDil = key.ParPodDil - key.ParPodDil % 10;
        ci_00.ccN = base;
        if (s.Nearest(base, found) && PodDil(found.ccN) > 0) {
            found.ccN.ParPodDil -= found.ccN.ParPodDil % 10;
            ci_00 = found;
            if (found.ccN.KuZdpSk == key.KuZdpSk && found.ccN.KuPuv == key.KuPuv &&
                found.ccN.ParPodDil == base.ParPodDil)
                return dup_Dil;
        }
        return dup_Zadna;
    }
    TNParCisRec probe = key;
    for (;;) {
        ++probe.ParPodDil;
        if (!s.Nearest(probe, found))
            return dup_Zadna;
        const TNParCisRec& f = found.ccN;
        if (PodDil(f) == 0 || f.KuZdpSk != key.KuZdpSk || PcOf(f) != PcOf(key) || f.KuPuv != key.KuPuv)
            return dup_Zadna;
        if (f.Cflag4 & cc_Preskoc) {
            probe.ParPodDil = f.ParPodDil;
            continue;
        }
        if (PodDil(f) < 10)
            return dup_Cislo;
        ci_00 = found;
        return Cancelled(f.Cflag4) || Cancelled(key.Cflag4) ? dup_Zadna : dup_Podlomeni;
    }
}

bool TCentrCisla::TestDuplicity(TAbstractRepos& r) {
    const std::string series = "Jednotná řada parcelních čísel !\r";
    switch (HledejDuplicitu(r)) {
    case dup_Cislo:
        return !Ask("Vložit duplicitní číslo objektu ?");
    case dup_Podlomeni:
        if (Zprava)
            Zprava("Nepodlomené a podlomené číslo objektu\rnemůže být použito současně\r" +
                   NParCisToStr(ci.ccN) + " | " + NParCisToStr(ci_00.ccN));
        return true;
    case dup_StavPozem:
        return !Ask(series + "Vytvořit duplicitu stavebního a pozemkového čísla ?");
    case dup_PozemStav:
        return !Ask(series + "Vytvořit duplicitu pozemkového a stavebního čísla ?");
    case dup_Dil:
        return !Ask("Vložit k parcele " + NParCisToStr(ci_00.ccN) + "\r" + "    duplicitně díl " +
                    NParCisToStr(ci.ccN) + " ?");
    default:
        return false;
    }
}

int32_t TCentrCisla::TestDuplicityEdit(TAbstractRepos& r) {
    if (HledejDuplicitu(r) != dup_Cislo)
        return 0;
    return r.CompCentr(&OrigCis, &ci) != 0 ? 1 : 0;
}

bool TCentrCisla::MaDely(TAbstractRepos& r, const TNParCisRec& n) {
    TSearch s(r);
    TNParCisRec key = n;
    key.ParPodDil = PcOf(n) * 10000 + 1;
    TCentrIndex2 f;
    return s.Nearest(key, f) && f.ccN.KuZdpSk == n.KuZdpSk && PcOf(f.ccN) == PcOf(n);
}

std::vector<bool> TCentrCisla::NactiRadyKU(const std::vector<std::string>& areas) {
    std::vector<bool> two;
    two.reserve(areas.size());
    TPrehledKUPort& prehled = PrehledKU();
    for (const std::string& a : areas) {
        int32_t code = 0;
        const auto res = std::from_chars(a.data(), a.data() + a.size(), code);
        const bool number = !a.empty() && res.ec == std::errc() && res.ptr == a.data() + a.size();
        two.push_back(number && prehled.SetKATUZE(code) && prehled.DvojiCis());
    }
    return two;
}

} // namespace tarvo

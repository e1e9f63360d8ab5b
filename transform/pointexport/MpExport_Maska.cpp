/*
 * Turns a one-line mask into a list of constants and fields and writes each exported point as a
 * record built from that list. PrelozMaskuText splits and checks the mask, PrelozMasku stores the
 * result in PopC and previews it on a made-up point, and MaskaZaznam builds the record for
 * whatever point Fbo holds. The preview and the real export share MaskaZaznam, so both show the
 * same layout. Masks and messages are UTF-8 outside, while the items and the record are 8-bit
 * text. A mask must be translated before PisMasku has items to write.
 */
#include "transform/pointexport/MpExport_Maska.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Records.h" // DecimalSepA
#include "foundation/DSysUtil_Text.h"    // WholeNumberA
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "transform/pointexport/MpExport.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace tarvo {

using platform::Format;

namespace {

// Filled on the left with "0" to Mist characters, or its last Mist characters.
std::string NaSirku(const std::string& s, int32_t Mist) {
    const auto m = static_cast<size_t>(Mist);
    return s.size() >= m ? s.substr(s.size() - m) : std::string(m - s.size(), '0') + s;
}

// Reads type, sign, width, decimals and an optional unit: "Y,S,12,3" is a signed Y, 12 characters
// wide with 3 decimals. The caller passes on only items with three or four commas, which is why
// the first four fields are read without a size check.
TSpecMaskOut PrelozPolozku(const std::string& polozka) {
    std::vector<std::string> f;
    for (std::string_view c : CastiZaCarkou(polozka))
        f.emplace_back(c.empty() ? std::string_view(" ")
                                 : c); // an empty field is a blank, refused by its check
    TSpecMaskOut m;
    // The message is UTF-8; the item itself is checked as the 8-bit text it is.
    const std::string cr = "\r", upolozka = AnsiToUtf8(polozka);
    const auto chyba = [&](std::string_view text) { throw ESezOutError(Format(text, {cr, upolozka})); };
    m.typ = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0][0])));
    if (std::string_view("CKPXYZ").find(m.typ) == std::string_view::npos)
        chyba("Chybný typ udaje <C,X,Y,Z,P,K> %s%s");
    const std::string z = UpperAsciiA(f[1]);
    if (z != "S" && z != "U")
        chyba("Chybný typ udaje <U,S> %s%s");
    m.znam = z == "S";
    m.mist = WholeNumberA(f[2]).value_or(0);
    if (m.mist < 1 || m.mist > 20)
        chyba("Chybný počet znaků <1,20> %s%s");
    // Text that is not a number becomes -1 and is refused together with values out of range.
    // Decimals must stay below the width: a width of 3 allows 0 to 2.
    const std::optional<int32_t> des = WholeNumberA(f[3]);
    m.des = des.value_or(-1);
    if (!des || m.des < 0 || m.des > 9 || m.des >= m.mist)
        throw ESezOutError(Format("Chybný počet des.míst <0,%d> %s%s", {m.mist - 1, cr, upolozka}));
    // The unit multiplies the value before it is formatted, so 1.234 with MM is written from 1234.
    // Without a fifth field the factor stays 1.
    if (f.size() == 5) {
        const std::string u = UpperAsciiA(f[4]);
        if (u == "M")
            m.koef = 1;
        else if (u.size() == 2 && u[0] == 'D')
            m.koef = 10;
        else if (u.size() == 2 && u[0] == 'C')
            m.koef = 100;
        else if (u.size() == 2 && u[0] == 'M')
            m.koef = 1000;
        else
            chyba("Chybný typ jednotek <,M,DM,CM,MM> %s%s");
    }
    return m;
}

} // namespace

// The mask's first character is its delimiter, and after it constants and fields take turns. "/
// /C,U,12,0/;/Y,U,10,3/" gives a blank, a C field, a semicolon and a Y field. An empty constant
// adds no item, and a field without three or four commas is passed over without an error.
std::vector<TSpecMaskOut> PrelozMaskuText(const std::string& Maska) {
    std::vector<TSpecMaskOut> r;
    std::string rest = Utf8ToAnsi(Maska);
    const auto pridej = [&](TSpecMaskOut m) {
        // Tested before the item is added, so the 20th is accepted and the 21st raises.
        if (r.size() == MaxMaskItems)
            throw ESezOutError("Maska má více než 20 položek");
        r.push_back(std::move(m));
    };
    if (!rest.empty()) {
        const char d = rest[0];
        rest.erase(0, 1);
        while (!rest.empty()) {
            if (std::string txt = CutFirstA(rest, std::string_view(&d, 1)); !txt.empty()) {
                TSpecMaskOut k;
                k.txt = std::move(txt);
                pridej(std::move(k));
            }
            const std::string polozka = CutFirstA(rest, std::string_view(&d, 1));
            if (polozka.empty())
                continue;
            const size_t carky = static_cast<size_t>(std::count(polozka.begin(), polozka.end(), ','));
            if (carky == 3 || carky == 4)
                pridej(PrelozPolozku(polozka));
        }
    }
    if (r.empty())
        throw ESezOutError("Maska je prázdná");
    return r;
}

std::string CtiMaskuSoubor(const std::string& FileName) {
    const auto f = TxFile::openR(FileName);
    while (!f->eof()) {
        const std::string l = TrimA(f->Readln());
        if (!l.empty() && l[0] != ';')
            return l;
    }
    return {};
}

void UlozMaskuSoubor(const std::string& FileName, const std::string& Maska) {
    WriteTextFile(FileName, [&](TxFile& f) { f.Writeln(Maska); });
}

void TMpExport::SmazMasku() {
    PopC.clear();
    JeMaska = false;
}

std::vector<std::string> TMpExport::PrelozMasku(const std::string& Maska) {
    // Cleared before translating: if the new mask is refused, the old one is gone and JeMaska
    // stays false.
    SmazMasku();
    PopC = PrelozMaskuText(Maska);
    // The sample point of the preview, written in the user's decimal separator.
    const TDSezRec_2 bod = Fbo;
    // The preview borrows the members that MaskaZaznam reads, so the current point and separator
    // are set aside here and put back at the end.
    const char dec = FDec;
    Fbo = {};
    Fbo.CbN.SetC12(MakeCisloBoduM2(-1, 120, 3456, 7890, 0));
    Fbo.XY = {1234567.89, 1234567.89};
    Fbo.Z = 12345.678;
    Fbo.KK.K_O = 3;
    Fbo.znb = 123;
    FDec = RecordsCtx().DecimalSepA;
    const int32_t ipre0 = ipre;
    const int64_t minsk0 = minsk;
    const std::string n = CisloVystup();
    // CisloVystup is called again inside MaskaZaznam. Putting the counters back lets the sample
    // line and the record show the same number.
    ipre = ipre0;
    minsk = minsk0;
    // Only the numbers take the user's separator: a number text may hold a point of its own.
    std::vector<std::string> nahled = {
        "Vzor:", n + " " + Carka(Format("%0.3f %0.3f %0.3f %d %d", {Fbo.XY.Y, Fbo.XY.X, Fbo.Z, 3, 123})),
        "Výsledek:"};
    const std::string zaznam = AnsiToUtf8(MaskaZaznam());
    // A record may span several lines. It ends in CR LF, so the search finds an end for each
    // piece.
    for (size_t p = 0; p < zaznam.size();) {
        const size_t e = zaznam.find("\r\n", p);
        nahled.push_back(zaznam.substr(p, e - p));
        p = e + 2;
    }
    Fbo = bod;
    FDec = dec;
    JeMaska = true;
    return nahled;
}

std::string TMpExport::MaskaZaznam() {
    std::string r;
    for (const TSpecMaskOut& m : PopC) {
        std::string s;
        switch (m.typ) {
        case TSpecMaskOut::Konstanta:
            // A constant that starts with "~" breaks the line and the rest of it opens the next
            // one: "~N" writes CR LF and then "N".
            s = m.txt.starts_with('~') ? "\r\n" + m.txt.substr(1) : m.txt;
            break;
        case 'C':
            // The number is converted to 8-bit text before it is fitted, so the width counts
            // characters and not UTF-8 bytes.
            s = (m.znam ? "+" : "") + NaSirku(Utf8ToAnsi(CisloVystup()), m.mist);
            break;
        case 'X':
        case 'Y':
        case 'Z': {
            const double v = m.typ == 'X' ? Fbo.XY.X : m.typ == 'Y' ? Fbo.XY.Y : Fbo.Z;
            // The sign stands in front of the fitted width and adds one character. With S, width 8
            // and 2 decimals, -1234.5 becomes "1234.50", then "01234.50", then "-01234.50". Using
            // the absolute value keeps a minus from landing behind the filling zeros.
            s = (m.znam ? (v < 0 ? "-" : "+") : "") +
                NaSirku(Carka(Format("%0.*f", {m.des, std::fabs(v * m.koef)})), m.mist);
            break;
        }
        default: {
            // Only K and P reach this branch. P is taken as an absolute value, so its sign, when
            // asked for, is a plus.
            const int v = m.typ == 'K' ? int{Fbo.znb} : std::abs(int{Fbo.KK.K_O});
            s = (m.znam ? (v < 0 ? "-" : "+") : "") +
                NaSirku(Format("%d", {std::llabs(std::llround(v * m.koef))}), m.mist);
        }
        }
        r += s.substr(0, 255);
    }
    return r + "\r\n";
}

void TMpExport::PisMasku() {
    // The record is already 8-bit and carries its own line end, so nothing is converted or added
    // here.
    Out->Write_A(MaskaZaznam());
}

} // namespace tarvo

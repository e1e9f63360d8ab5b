#include "formats/txx/GdsTxtSez.h"

#include "foundation/DStream.h"         // TEFileStream
#include "foundation/DSysUtil_Text.h"   // BufToHex, HexToBuf
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "platform/Files.h"             // WriteFileAtomic

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace tarvo {

namespace {

// The whole file's bytes; the file system's error when it cannot be opened.
std::string ReadWhole(const std::string& name) {
    TEFileStream f(name, fmOpenRead | fmShareDenyWrite);
    const int64_t size = f.GetSize();
    std::string s(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    if (!s.empty())
        s.resize(static_cast<size_t>(std::max(f.Read(s.data(), static_cast<int32_t>(s.size())), 0)));
    return s;
}

// Calls Line for every line, a line ending at CR or LF.
template <class F> void EachLine(std::string_view s, F&& Line) {
    size_t at = 0;
    while (at <= s.size()) {
        const size_t end = s.find_first_of("\r\n", at);
        Line(s.substr(at, (end == std::string_view::npos ? s.size() : end) - at));
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
}

std::string_view Trim33(std::string_view s) {
    while (!s.empty() && static_cast<uint8_t>(s.front()) < 33)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<uint8_t>(s.back()) < 33)
        s.remove_suffix(1);
    return s;
}

bool ParseNumber(const std::string& item, double& v) {
    const char* first = item.data();
    const char* last = item.data() + item.size();
    if (first != last && *first == '+')
        ++first;
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == last && std::isfinite(v);
}

bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

TTxxDescriptor ReadTxxDescriptor(const std::string& fileName) {
    TTxxDescriptor d;
    EachLine(ReadWhole(fileName), [&](std::string_view line) {
        const size_t eq = line.find('=');
        if (line.empty() || eq == std::string_view::npos)
            return;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (SameKey(key, "TXX")) {
            HexToBuf(value, &d.Dsc, sizeof d.Dsc);
            d.Valid = true;
        } else if (SameKey(key, "SET"))
            HexToBuf(value, &d.Set, sizeof d.Set);
        else if (SameKey(key, "FILENAME"))
            d.FileName = AnsiToUtf8(value);
    });
    return d;
}

void WriteTxxDescriptor(const std::string& fileName, const std::string& textFileName, const TTxxSezDsc& Dsc,
                        const TTxtSezParLvl& Set) {
    const std::string text = "[START]\r\nFILENAME=" + Utf8ToAnsi(textFileName) + "\r\nTXX=" +
                             BufToHex(&Dsc, sizeof Dsc) + "\r\nSET=" + BufToHex(&Set, sizeof Set) + "\r\n";
    platform::WriteFileAtomic(fileName, text);
}

std::string TxtSezLabel(const std::string& cis, int32_t TxtZnaku) {
    if (TxtZnaku <= 0)
        return cis;
    std::string s = cis.size() > size_t(TxtZnaku) ? cis.substr(cis.size() - size_t(TxtZnaku)) : cis;
    const size_t zeros = s.find_first_not_of('0');
    s.erase(0, std::min(zeros == std::string::npos ? s.size() : zeros, s.empty() ? 0 : s.size() - 1));
    return s;
}

TTmpSezObj::TTmpSezObj(const std::string& Jm, const TTxxSezDsc& TxxDsc)
    : FFileName(Jm), CbIndex(std::make_unique<TMemFixShortStrIndex>(16)) {
    InitDRectEmpty(FLimDat);
    InitDRectEmpty(FLim);
    FMinusXY = TxxDsc.PolDsc[7] > 0;
    EachLine(ReadWhole(Jm), [&](std::string_view line) { ReadLine(line, TxxDsc); });
}

void TTmpSezObj::ReadLine(std::string_view line, const TTxxSezDsc& d) {
    line = Trim33(line);
    if (line.empty() || line.front() == ';')
        return;
    const bool wide = d.Sep == '\t' || d.Sep == ' ';
    auto skip = [&](char c) { return c == '\t' || c == ' ' || c == d.Sep; };
    auto ends = [&](char c) { return c == d.Sep || (wide && (c == '\t' || c == ' ')); };
    const int32_t n = std::clamp<int32_t>(d.PolDsc[0], 0, 6);
    int32_t required = 0;
    for (int32_t k = 1; k <= n; ++k)
        required += d.PolDsc[size_t(k)] > 0;

    TTmpSezRec r;
    int32_t j = 0;
    size_t i = 0;
    std::string item;
    while (i < line.size()) {
        while (i < line.size() && skip(line[i]))
            ++i;
        item.clear();
        for (; i < line.size() && !ends(line[i]); ++i) {
            const char c = line[i] == d.DecSep ? '.' : line[i];
            if (!skip(c))
                item += c;
        }
        if (i < line.size())
            ++i; // the separator that ended the item
        if (item.empty())
            continue;
        if (j < n) {
            double v = 0;
            const int code = std::abs(d.PolDsc[size_t(j + 1)]);
            switch (code) {
            case TxxCb:
                r.cis.Assign(item);
                break;
            case TxxX:
            case TxxY:
            case TxxZ:
                if (!ParseNumber(item, v))
                    continue; // the column waits for the next item
                if (code == TxxX)
                    r.XY.X = v;
                else if (code == TxxY)
                    r.XY.Y = v;
                else
                    r.Z = v;
                break;
            case TxxKK:
                r.kk = static_cast<uint8_t>(item[0]);
                break;
            default:
                break;
            }
        }
        ++j;
    }
    if (j < required)
        return;
    if (FMinusXY)
        r.XY = {-r.XY.X, -r.XY.Y};
    ts.push_back(r);
    if (r.cis.Len > 0)
        CbIndex->Add(r.cis.Str(), FCount);
    DRectIncludePt(r.XY, FLimDat);
    ++FCount;
}

TTmpSezRec TTmpSezObj::GetPoint(int32_t Index) const {
    return Index >= 0 && Index < FCount ? ts[size_t(Index)] : TTmpSezRec{};
}

int32_t TTmpSezObj::FindCb(const std::string& Value) {
    return Value.empty() ? -1 : CbIndex->NearestOf(Value);
}

void TTmpSezObj::StartObjekty(const TDRect& Lim, bool NoLim) {
    FLim = Lim;
    BezLimit = NoLim;
    FElInd = -1;
}

bool TTmpSezObj::NextObjekt() {
    while (++FElInd < FCount) {
        const TTmpSezRec& r = ts[size_t(FElInd)];
        if (BezLimit || DPointInDRect(r.XY, FLim)) {
            WElem = r;
            return true;
        }
    }
    FElInd = FCount;
    return false;
}

bool TTmpSezObj::GotoObjekt(int32_t IDO) {
    if (IDO < 0 || IDO >= FCount)
        return false;
    FElInd = IDO;
    WElem = ts[size_t(IDO)];
    return true;
}

} // namespace tarvo

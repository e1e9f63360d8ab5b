#include "formats/hpgl/HpglObj.h"

#include "foundation/DAGeom.h"           // LimitElOblouk
#include "foundation/DLibType_Styles.h"  // PridejStylCary
#include "foundation/DStream.h"          // TBufStream, TEFileStream
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "foundation/SIGLIB_Transf.h"    // MakeTransfRS
#include "platform/Color.h"
#include "platform/Format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace tarvo {

namespace {

constexpr char Mnemonics[] = "AAACADARATBPBRBZCFCICPCRCTDCDFDIDPDRDTDVEAECEPERESEWFIFNFPFTININIRIWLALBLMLOLTMCMG"
                             "MTNPNRODOEOHOIOPOSPAPCPDPEPGPMPPPRPSPTPUPWQLRARFRORPRRRTSASBSCSDSISLSMSPSRSSSTSVTD"
                             "TLTRUCULVSWGWUXTYT";
static_assert(sizeof(Mnemonics) == 2 * HpglCmdCount + 1);

constexpr int32_t MB = 1 << 20;
constexpr int32_t TextBufSize = MB;       // text of one ordinary instruction
constexpr size_t MaxParams = 1048576;      // parameter words of one instruction
constexpr int32_t MessageTextMax = 1024;

// A triple of a PE as the stream keeps it, mostly two or three bytes: its first number holds the kind in
// its low two bits and, for a point, whether both offsets are whole thousands (and kept divided by 1000)
// in the next; above them a pen record's pen number or a point's x offset from the PE's point before (from
// 0, 0 for its first), then the y offset. Numbers are zig-zag coded in groups of 7 bits, the lowest first,
// the high bit set on all but the last.
constexpr int32_t HpglPeMaxBytes = 11;
constexpr uint32_t HpglPeKindBits = 3, HpglPeThousands = 4;

uint64_t ZigZag(int64_t v) {
    return (uint64_t(v) << 1) ^ uint64_t(v >> 63);
}

int64_t UnZigZag(uint64_t z) {
    return int64_t(z >> 1) ^ -int64_t(z & 1);
}

[[gnu::always_inline]] inline uint8_t* PutVarint(uint8_t* p, uint64_t z) {
    for (; z >= 0x80; z >>= 7)
        *p++ = uint8_t(z | 0x80);
    *p++ = uint8_t(z);
    return p;
}

uint8_t* HpglPeCodePen(uint8_t* p, int32_t pen) {
    return PutVarint(p, ZigZag(pen) << 3 | HpglPenRecord);
}

[[gnu::always_inline]] inline uint8_t* HpglPeCodePoint(uint8_t* p, int32_t kind, int64_t dx, int64_t dy) {
    uint32_t head = uint32_t(kind);
    if (dx % 1000 == 0 && dy % 1000 == 0)
        dx /= 1000, dy /= 1000, head |= HpglPeThousands;
    return PutVarint(PutVarint(p, ZigZag(dx) << 3 | head), ZigZag(dy));
}

// One coded number from p on, before end; false when it does not end there.
bool GetVarint(const uint8_t*& p, const uint8_t* end, uint64_t& z) {
    z = 0;
    for (int32_t shift = 0; p < end && shift < 42; shift += 7) {
        const uint8_t b = *p++;
        z |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

int32_t ClampI32(double v) {
    if (!(v == v))
        return 0;
    v = std::nearbyint(v); // halves to even
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// First entry and count of the mnemonics of each first letter.
struct TLetterIndex {
    std::array<uint8_t, 26> First{};
    std::array<uint8_t, 26> Count{};
    TLetterIndex() {
        for (int32_t i = HpglCmdCount - 1; i >= 0; --i) {
            const int32_t l = Mnemonics[2 * i] - 'A';
            First[l] = static_cast<uint8_t>(i);
            ++Count[l];
        }
    }
};

uint16_t FindMnemonic(uint8_t a, uint8_t b) {
    static const TLetterIndex Index;
    if (a < 'A' || a > 'Z')
        return 0;
    const int32_t l = a - 'A';
    for (int32_t i = Index.First[l]; i < Index.First[l] + Index.Count[l]; ++i)
        if (static_cast<uint8_t>(Mnemonics[2 * i + 1]) == b)
            return static_cast<uint16_t>(i + 1);
    return 0;
}

void Caption(const std::string& text) {
    if (HpglPorts().Caption)
        HpglPorts().Caption(text);
}

void Message(const std::string& text) {
    if (HpglPorts().Message)
        HpglPorts().Message(text);
}

} // namespace

std::string HpglMnemonic(uint16_t Index) {
    if (Index < 1 || Index > HpglCmdCount)
        return "??";
    return std::string(Mnemonics + 2 * (Index - 1), 2);
}

THpglPorts& HpglPorts() {
    static THpglPorts p;
    return p;
}

THpglContext& HpglCtx() {
    static THpglContext c;
    return c;
}

// The reading loop and the processing of each instruction; lives only while the file is decoded.
class THpglObj::TDecoder {
    // The plot file read byte by byte through a 16 KB buffer.
    class TByteReader {
    public:
        explicit TByteReader(const std::string& name) : FFile(name, fmOpenRead | fmShareDenyWrite) {
            FSize = FFile.GetSize();
        }
        int64_t Size() const { return FSize; }
        // The next byte, -1 at the end of the file.
        int Next() {
            if (FPos == FEnd && !Fill())
                return -1;
            return FBuf[FPos++];
        }
        // The bytes before the stop byte in the buffer, filled first when it is read out: Span gets their
        // start and count and the reader passes over them and the stop byte. False at the end of the file.
        bool Until(uint8_t stop, const uint8_t*& span, int32_t& count, bool& found) {
            if (FPos == FEnd && !Fill())
                return false;
            span = FBuf.data() + FPos;
            const auto* hit = static_cast<const uint8_t*>(std::memchr(span, stop, size_t(FEnd - FPos)));
            found = hit != nullptr;
            count = found ? int32_t(hit - span) : FEnd - FPos;
            FPos += count + (found ? 1 : 0);
            return true;
        }

    private:
        bool Fill() {
            FEnd = std::max(FFile.Read(FBuf.data(), static_cast<int32_t>(FBuf.size())), 0);
            FPos = 0;
            return FEnd > 0;
        }

        TEFileStream FFile;
        int64_t FSize = 0;
        std::array<uint8_t, 16384> FBuf{};
        int32_t FPos = 0;
        int32_t FEnd = 0;
    };

public:
    TDecoder(THpglObj& o, const std::string& jm) : O(o), In(jm) { Buf.resize(TextBufSize); }

    void Run() {
        int pending = -1; // a capital letter that ended the last instruction
        try {
            for (;;) {
                uint8_t a = 0, b = 0;
                if (!Collect(pending, a, b))
                    break;
                pending = -1;
                if (!Instruction(a, b, pending))
                    break;
            }
        } catch (const std::exception& e) {
            Message(std::string("Except: ") + e.what());
            return;
        }
        const std::string text = BufferText();
        if (text != "PG")
            Message("Except: " + text);
    }

private:
    // Step 1: bytes outside an instruction up to the two letters of a mnemonic; false at the end.
    bool Collect(int pending, uint8_t& a, uint8_t& b) {
        int32_t n = 0;
        bool over = false;
        if (pending >= 0) {
            Len = 0;
            Buf[Len++] = static_cast<uint8_t>(pending);
            n = 1;
        }
        for (;;) {
            const int c = In.Next();
            if (c < 0)
                return false;
            if (c == '\n' || c == '\r' || c == ' ')
                continue;
            if (c == 27) {
                O.Hpgl2 = true;
                continue;
            }
            if (n == 0)
                Len = 0;
            ++n;
            if (over) {
                // A switch too long for the buffer is dropped; a capital letter begins anew.
                if (c >= 'A' && c <= 'Z') {
                    Len = 0;
                    Buf[Len++] = static_cast<uint8_t>(c);
                    n = 1;
                    over = false;
                }
                continue;
            }
            if (Len >= TextBufSize) {
                over = true;
                continue;
            }
            Buf[Len++] = static_cast<uint8_t>(c);
            if (Buf[0] == '%') {
                const bool sw = (Len == 4 && Buf[1] == '-' && Buf[3] == 'B') || (Len == 3 && Buf[1] == '0' && Buf[2] == 'B');
                if (!sw)
                    continue;
                const int x = In.Next();
                const int y = x < 0 ? -1 : In.Next();
                if (y < 0)
                    return false;
                Len = 0;
                a = Buf[Len++] = static_cast<uint8_t>(x);
                b = Buf[Len++] = static_cast<uint8_t>(y);
                return true;
            }
            if (Len == 2) {
                a = Buf[0];
                b = Buf[1];
                return true;
            }
        }
    }

    // Steps 2 to 6 for the mnemonic ab; false when the file ended.
    bool Instruction(uint8_t a, uint8_t b, int& pending) {
        const uint16_t idx = FindMnemonic(a, b);
        if (idx == hpLB)
            return Label(pending);
        if (idx == hpPE)
            return Polyline();
        bool over = false;
        for (;;) {
            const int c = In.Next();
            if (c < 0)
                return false;
            if (c == '\r' || c == '\n')
                continue;
            if (c == 3 || c == ';')
                break;
            if (c >= 'A' && c <= 'Z') {
                pending = c;
                break;
            }
            if (Len >= TextBufSize)
                over = true;
            else
                Buf[Len++] = static_cast<uint8_t>(c);
        }
        if (idx == 0 || over)
            return true;
        if (idx == hpDT) {
            if (Len > 2)
                HpglCtx().LabelTerm = Buf[2];
            return true;
        }
        if (ParseParams())
            Process(idx);
        return true;
    }

    // Raw bytes behind the mnemonic up to the stop byte; false when the file ended inside them.
    bool ReadRaw(uint8_t stop) {
        for (;;) {
            const uint8_t* span = nullptr;
            int32_t n = 0;
            bool found = false;
            if (!In.Until(stop, span, n, found)) {
                Message(platform::Format("Chyba načítání polylinie na pozici %d", {Len}));
                return false;
            }
            // Grows in 1 MB steps, never beyond the file's size; what does not fit is dropped.
            while (Len + int64_t(n) > int64_t(Buf.size()) && int64_t(Buf.size()) < In.Size() + 2)
                Buf.resize(Buf.size() + MB);
            n = int32_t(std::min<int64_t>(n, int64_t(Buf.size()) - Len));
            const int32_t before = Len;
            std::memcpy(Buf.data() + Len, span, size_t(n));
            Len += n;
            if (Len / MB > before / MB)
                Caption(platform::Format("Načítám ... %d MB", {Len / MB}));
            if (found)
                return true;
        }
    }

    bool Label(int& pending) {
        const bool complete = ReadRaw(HpglCtx().LabelTerm);
        const int32_t n = Len - 2;
        if (n > 0) {
            std::vector<int32_t> words((n + 3) / 4, 0);
            std::memcpy(words.data(), Buf.data() + 2, static_cast<size_t>(n));
            Store(hpLB, words.data(), static_cast<int32_t>(words.size()));
        }
        if (!complete)
            return false;
        if (n > 0) {
            const int c = In.Next();
            if (c < 0)
                return false;
            if (c >= 'A' && c <= 'Z')
                pending = c;
        }
        return true;
    }

    bool Polyline() {
        const bool complete = ReadRaw(';');
        DecodePE(Buf.data() + 2, Len - 2);
        return complete;
    }

    // Step 4: the text behind the mnemonic cut at blanks and commas into numbers × 1000. False for a part
    // that is not a decimal number or does not fit.
    bool ParseParams() {
        P.clear();
        const char* s = reinterpret_cast<const char*>(Buf.data());
        int32_t i = 2;
        while (i < Len) {
            while (i < Len && (s[i] == ' ' || s[i] == ','))
                ++i;
            int32_t j = i;
            while (j < Len && s[j] != ' ' && s[j] != ',')
                ++j;
            if (j > i) {
                double v = 0;
                const char* first = s + i;
                if (*first == '+')
                    ++first;
                const auto r = std::from_chars(first, s + j, v, std::chars_format::fixed);
                if (r.ec != std::errc() || r.ptr != s + j)
                    return false;
                v *= 1000;
                if (!(std::fabs(v) <= 2147483647.0))
                    return false;
                if (P.size() < MaxParams)
                    P.push_back(ClampI32(v));
            }
            i = j;
        }
        return true;
    }

    static int32_t Clamp32(int64_t v) {
        return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }

    void Include(int64_t x, int64_t y) {
        TLRect& l = O.LimL;
        const int32_t a = Clamp32(x), b = Clamp32(y);
        l.X1 = std::min(l.X1, a), l.X2 = std::max(l.X2, a), l.Y1 = std::min(l.Y1, b), l.Y2 = std::max(l.Y2, b);
    }

    void SetCur(int64_t x, int64_t y) {
        O.CurPos = {Clamp32(x), Clamp32(y)};
        Include(O.CurPos.X, O.CurPos.Y);
    }

    // Step 5: the processing table.
    void Process(uint16_t idx) {
        const size_t n = P.size();
        bool store = false;
        switch (idx) {
        case hpAA:
        case hpAR:
            if (n == 3)
                P.push_back(HpglDefaultChord);
            if (P.size() == 4) {
                double cx = P[0], cy = P[1];
                if (idx == hpAR)
                    cx += O.CurPos.X, cy += O.CurPos.Y;
                const double a = P[2] / 1000.0 * std::numbers::pi / 180;
                const double dx = O.CurPos.X - cx, dy = O.CurPos.Y - cy;
                SetCur(ClampI32(cx + dx * std::cos(a) - dy * std::sin(a)),
                       ClampI32(cy + dx * std::sin(a) + dy * std::cos(a)));
                store = true;
            }
            break;
        case hpAT:
        case hpRT:
            if (n == 4)
                P.push_back(HpglDefaultChord);
            store = P.size() == 5;
            break;
        case hpCI:
            if (n == 1)
                P.push_back(HpglDefaultChord);
            if (P.size() == 2) {
                const int64_t r = std::abs(int64_t(P[0]));
                Include(O.CurPos.X - r, O.CurPos.Y - r);
                Include(O.CurPos.X + r, O.CurPos.Y + r);
                store = true;
            }
            break;
        case hpDF:
        case hpEP:
            store = true;
            break;
        case hpDI:
            if (n == 0)
                P = {1000, 0};
            store = P.size() == 2;
            break;
        case hpEA:
        case hpER:
        case hpRA:
        case hpRR:
            if (n == 2) {
                if (idx == hpER || idx == hpRR)
                    P[0] = ClampI32(double(P[0]) + O.CurPos.X), P[1] = ClampI32(double(P[1]) + O.CurPos.Y);
                Include(P[0], P[1]);
                store = true;
            }
            break;
        case hpEW:
        case hpWG:
            if (n == 3)
                P.push_back(HpglDefaultChord);
            if (P.size() == 4) {
                if (P[0] < 0)
                    P[0] = ClampI32(-double(P[0])), P[1] = ClampI32(double(P[1]) + 180000);
                const double deg = std::numbers::pi / 180000;
                const T2DTransf t = MakeTransfRS(O.CurPos.X, O.CurPos.Y, P[0], P[0], 0);
                const TDRect r = LimitElOblouk(t, P[2] * deg, P[1] * deg);
                Include(ClampI32(r.X1), ClampI32(r.Y1));
                Include(ClampI32(r.X2), ClampI32(r.Y2));
                store = true;
            }
            break;
        case hpFP:
            if (n == 0)
                P.push_back(0);
            store = true;
            break;
        case hpFT:
            if (n == 0)
                P.push_back(1000);
            P[0] /= 1000;
            store = true;
            break;
        case hpIN:
        case hpSL:
            if (n == 0)
                P.push_back(0);
            store = true;
            break;
        case hpIW:
            if (n == 4) {
                O.JeIW = true;
                LRectIncludeXY(P[0], P[1], O.MaxIW);
                LRectIncludeXY(P[2], P[3], O.MaxIW);
            }
            store = n == 0 || n == 4;
            break;
        case hpLT:
            if (n == 0)
                P.push_back(0);
            else {
                // With a pattern length too, the first parameter is the line type as with one.
                if (P[0] == 0)
                    P[0] = 1000;
                P[0] /= 1000;
                if (P[0] == 99)
                    P[0] = LastPattern;
                LastPattern = P[0];
            }
            store = true;
            break;
        case hpNP:
            PenLimit = (n == 0 ? 8 : P[0] / 1000) - 1;
            break;
        case hpPA:
        case hpPD:
        case hpPR:
        case hpPU:
            if (idx == hpPA)
                Absolute = true;
            else if (idx == hpPR)
                Absolute = false;
            for (size_t i = 0; i + 1 < P.size(); i += 2) {
                if (!Absolute)
                    P[i] = ClampI32(double(P[i]) + O.CurPos.X), P[i + 1] = ClampI32(double(P[i + 1]) + O.CurPos.Y);
                SetCur(P[i], P[i + 1]);
            }
            store = true;
            break;
        case hpPC:
            if (n == 4) {
                const int32_t pen = P[0] / 1000;
                const platform::TColor c =
                    platform::MakeColor(static_cast<uint8_t>(P[1] / 1000), static_cast<uint8_t>(P[2] / 1000),
                                        static_cast<uint8_t>(P[3] / 1000));
                if (pen >= 1 && pen <= 255)
                    O.MapColor[pen - 1] = c;
                else if (pen == 0)
                    O.Pen0Color = c;
            }
            break;
        case hpPM:
            if (n == 0)
                P.push_back(0);
            else
                P[0] /= 1000;
            store = true;
            break;
        case hpPT:
        case hpPW:
            if (n == 1) {
                if (P[0] == LastWidth)
                    break;
                LastWidth = P[0];
            }
            store = n == 1 || n == 2;
            break;
        case hpRO:
            if (n == 1)
                P[0] /= 1000;
            store = n == 1;
            break;
        case hpSI:
            store = n == 0 || n == 2;
            break;
        case hpSP:
            if (n == 0)
                P.push_back(0);
            P[0] /= 1000;
            if (PenLimit < P[0])
                P[0] = PenLimit <= 0 ? 1 : (P[0] - 1) % PenLimit;
            if (P[0] >= 0 && P[0] <= 255)
                O.Pens.set(static_cast<size_t>(P[0]));
            store = P.size() == 1;
            break;
        default:
            break;
        }
        if (store)
            Store(idx, P.data(), static_cast<int32_t>(P.size()));
    }

    void Head(uint16_t idx, int32_t words) {
        O.fo->Write(&idx, 2);
        O.fo->Write(&words, 4);
    }

    void Store(uint16_t idx, const int32_t* words, int32_t count) {
        Head(idx, count);
        if (count > 0)
            O.fo->Write(words, 4 * count);
        O.FWords += count;
        ++O.FCount;
    }

    // A number of polyline-encoded data from its digits read as one value (the terminator the most
    // significant digit): bit 0 the sign, with fraction bits scaled, then × the scale, in stored units.
    int64_t PeValue(uint64_t v) const {
        const int64_t value = PeUnits(v);
        if (FracBits <= 0 && Scale == 1000)
            return value * 1000;
        double d = double(value);
        if (FracBits > 0)
            d = std::nearbyint(d * FracM / std::ldexp(1.0, FracBits));
        return ClampI32(d * Scale);
    }

    // What a character of polyline-encoded data is in one mode, in one word: its digit value (bits 0-7),
    // whether it ends a number, the marks "<", "=" and ":", whether it switches the mode or the fraction
    // bits, and what a digit adds to the place of the next one (bits 16-31: its bits, and 256 to count it).
    enum : uint32_t { peTerm = 1u << 8, peUp = 1u << 9, peAbs = 1u << 10, pePen = 1u << 11, peSwitch = 1u << 12,
                      peDigit = 1u << 13 };
    struct TPeChars {
        uint32_t Entry[256] = {};
        uint32_t Bits = 6;  // of a digit
        int T0 = 191;       // the first terminator
        constexpr explicit TPeChars(bool bits8) : Bits(bits8 ? 6 : 5), T0(bits8 ? 191 : 95) {
            const int base = 1 << Bits;
            for (int c = 63; c < 63 + base; ++c)
                Entry[c] = peDigit | (Bits | 256u) << 16 | uint32_t(c - 63);
            for (int c = T0; c <= T0 + 63 && c < 256 && (bits8 || c <= 126); ++c)
                Entry[c] = peTerm | uint32_t(c - T0);
            Entry[size_t('<')] = peUp;
            Entry[size_t('=')] = peAbs;
            Entry[size_t(':')] = pePen;
            Entry[size_t('7')] = Entry[size_t('>')] = peSwitch;
        }
    };

    // A PE is read in one pass: each number ends on its terminator and goes on at once, a pair coded
    // straight into the buffer of the stream's next write. The state lives in locals, as the byte stores
    // of the coding would make the compiler read fields back after each.
    static constexpr int64_t MaxTriples = std::numeric_limits<int32_t>::max() / 3;

    // The number of a PE's digits before its scale: bit 0 the sign, the magnitude above.
    static int64_t PeUnits(uint64_t v) {
        const auto magnitude = static_cast<int64_t>(std::min<uint64_t>(v >> 1, uint64_t(1) << 40));
        const int64_t sign = -int64_t(v & 1);
        return (magnitude ^ sign) - sign;
    }

    static bool InInt32(int64_t v) {
        return uint64_t(v) + uint64_t(0x80000000u) <= 0xFFFFFFFFu;
    }

    // The coded triples of the PE so far into the stream; the head goes first, its counts set at the end.
    struct TPeOut {
        int64_t HeadAt = -1; // where the head went, once triples followed it
        int64_t Bytes = 0;   // of the coded triples in the stream
        int64_t NextMB = 1;
    };
    void PeFlush(TPeOut& st, const uint8_t* end, int64_t count) {
        if (st.HeadAt < 0) {
            st.HeadAt = O.fo->Tell();
            Head(hpPE, 0);
            const int32_t bytes = 0;
            O.fo->Write(&bytes, 4);
        }
        O.fo->Write(FCoded, int32_t(end - FCoded));
        st.Bytes += end - FCoded;
        for (; count * 12 >= st.NextMB * MB; ++st.NextMB)
            Caption(platform::Format("Dekoduji ... %d MB", {int32_t(st.NextMB)}));
    }

    void DecodePE(const uint8_t* s, int32_t n) {
        static constexpr TPeChars Pe8(true), Pe7(false);
        const TPeChars* pe = &Pe8;
        FracBits = 0;
        FracM = 1;
        Scale = 1000;
        bool plain = true;
        TPeOut st;
        uint8_t* out = FCoded;
        uint8_t* const outLast = FCoded + sizeof FCoded - HpglPeMaxBytes;
        int64_t count = 0;
        uint64_t px = 0; // the first number of a pair, its digits
        int64_t pxValue = 0;
        bool haveX = false, abs = false;
        bool coded = false; // a point coded: from then on the coded point is the current one
        int32_t kind = HpglPenDown, codedX = 0, codedY = 0;
        int32_t cx = O.CurPos.X, cy = O.CurPos.Y;
        TLRect lim = O.LimL;
        // A number with the marks that came before it: a pen number, the first of a pair, or the second,
        // which reaches the pair's point.
        const auto value = [&](uint64_t v) { return plain ? PeUnits(v) * 1000 : PeValue(v); };
        const auto number = [&](uint64_t v, uint32_t m) __attribute__((always_inline)) {
            kind = m & peUp ? HpglPenUp : kind;
            abs |= (m & peAbs) != 0;
            if (m & pePen) {
                out = HpglPeCodePen(out, ClampI32(double(value(v))));
            } else if (!haveX) {
                px = v;
                pxValue = value(v); // in the scale of its time
                haveX = true;
                return;
            } else {
                haveX = false;
                const int64_t ux = PeUnits(px), uy = PeUnits(v);
                const int64_t nx = cx + ux * 1000, ny = cy + uy * 1000;
                if (plain && coded && !abs && pxValue == ux * 1000 && InInt32(nx) && InInt32(ny)) [[likely]] {
                    // A relative point after another: its offsets from the coded point are its numbers,
                    // whole thousands.
                    cx = int32_t(nx), cy = int32_t(ny);
                    out = PutVarint(PutVarint(out, ZigZag(ux) << 3 | uint32_t(kind) | HpglPeThousands),
                                    ZigZag(uy));
                } else {
                    const int64_t x = pxValue, y = value(v);
                    cx = Clamp32(abs ? x : x + cx);
                    cy = Clamp32(abs ? y : y + cy);
                    out = HpglPeCodePoint(out, kind, int64_t(cx) - codedX, int64_t(cy) - codedY);
                    coded = true;
                }
                abs = false;
                lim.X1 = std::min(lim.X1, cx), lim.X2 = std::max(lim.X2, cx);
                lim.Y1 = std::min(lim.Y1, cy), lim.Y2 = std::max(lim.Y2, cy);
                codedX = cx, codedY = cy;
                kind = HpglPenDown;
            }
            ++count;
            if (out > outLast) [[unlikely]] {
                PeFlush(st, out, count);
                out = FCoded;
            }
        };
        // A number gathers at most nine digits; further ones lie beyond any coordinate. The place of the
        // next digit: its bit in the low byte, the digits gathered above it.
        constexpr uint32_t MaxDigits = 9;
        uint64_t low = 0;
        uint32_t sh = 0, marks = 0;
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t e = pe->Entry[s[i]];
            if (e & peDigit) [[likely]] {
                if (sh < MaxDigits << 8) {
                    low += uint64_t(e & 0xFF) << (sh & 63);
                    sh += e >> 16;
                }
                continue;
            }
            if (e & peTerm) {
                const uint64_t v = low + (uint64_t(e & 0xFF) << (sh & 63));
                if ((sh | marks) == 0 && !haveX && i + 1 < n && plain) {
                    // The common pair of two terminators alone: the first taken as it stands.
                    if (const uint32_t e1 = pe->Entry[s[i + 1]]; e1 & peTerm) {
                        number(v, 0);
                        number(e1 & 0xFF, 0);
                        ++i;
                        if (count >= MaxTriples) [[unlikely]]
                            break;
                        continue;
                    }
                }
                number(v, marks);
                low = 0, sh = 0, marks = 0;
                if (count >= MaxTriples) [[unlikely]]
                    break;
                continue;
            }
            if (e & peSwitch) [[unlikely]] {
                if (s[i] == '7') {
                    pe = &Pe7;
                } else if (i + 1 < n) {
                    // Fraction bits change the scale of the numbers after them.
                    const int v = s[++i] - pe->T0;
                    FracBits = v & 1 ? -(v >> 1) : v >> 1;
                    FracM = std::max(1.0, std::nearbyint(std::pow(10.0, std::nearbyint(0.3 * FracBits))));
                    Scale /= FracM;
                    plain = FracBits <= 0 && Scale == 1000;
                }
                continue;
            }
            marks |= e;
        }
        O.CurPos = {cx, cy};
        O.LimL = lim;
        if (count == 0)
            return;
        PeFlush(st, out, count);
        const int32_t words = static_cast<int32_t>(3 * count);
        const auto bytes = static_cast<int32_t>(st.Bytes);
        const int64_t end = O.fo->Tell();
        O.fo->Seek(st.HeadAt + 2, TSeekOrigin::soBeginning);
        O.fo->Write(&words, 4);
        O.fo->Write(&bytes, 4);
        O.fo->Seek(end, TSeekOrigin::soBeginning);
        O.FWords += words;
        ++O.FCount;
    }

    // The instruction buffer's text up to its first zero byte, at most 1024 characters.
    std::string BufferText() const {
        int32_t n = std::min(Len, MessageTextMax);
        const auto z = std::find(Buf.begin(), Buf.begin() + n, uint8_t(0));
        n = static_cast<int32_t>(z - Buf.begin());
        return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(Buf.data()), static_cast<size_t>(n)));
    }

    THpglObj& O;
    uint8_t FCoded[16384]; // the coded triples of one write
    TByteReader In;
    std::vector<uint8_t> Buf; // the current instruction: mnemonic, then its text
    int32_t Len = 0;
    std::vector<int32_t> P;
    bool Absolute = true;
    int32_t PenLimit = 8;
    int32_t LastPattern = 0;
    int32_t LastWidth = 0;
    int32_t FracBits = 0;
    double FracM = 1;
    double Scale = 1000;
};

THpglObj::THpglObj(const std::string& jm) {
    InitLRectEmpty(MaxIW);
    InitLRectEmpty(PredIW);
    InitLRectEmpty(LimL);
    MapColor = ActiveColorTable();
    MapColor[255] = platform::MakeColor(255, 255, 255);
    DefPrimitiveLineStyles();
    {
        TDecoder d(*this, jm); // opens the file first: a missing one leaves no temporary file
        fo = std::make_unique<TBufStream>("$.$", fmCreate, 32768);
        d.Run();
    }
    Caption({});
    StartCmd();
}

THpglObj::~THpglObj() {
    RestoreColPal();
}

void THpglObj::StartCmd() {
    fo->Seek(0, TSeekOrigin::soBeginning);
    FPe = false;
    Eof = false;
    nPar = 0;
    ParZprac = true;
    StartNextCmd();
}

void THpglObj::StartNextCmd() {
    if (Eof)
        return;
    const int64_t size = fo->GetSize();
    int64_t pos = FPe ? FPeEnd : fo->Position() + 4 * int64_t(std::max(nPar, 0));
    FPe = false;
    nPar = 0;
    ParZprac = true;
    if (pos + 6 > size) {
        Eof = true;
        return;
    }
    fo->Seek(pos, TSeekOrigin::soBeginning);
    int32_t count = 0;
    fo->Read(&HpI, 2);
    fo->Read(&count, 4);
    int64_t bytes = 4 * int64_t(count);
    if (HpI == hpPE && count >= 0) {
        int32_t coded = -1;
        if (fo->Position() + 4 <= size)
            fo->Read(&coded, 4);
        bytes = coded;
        FPe = true;
        FPePos = fo->Position();
        FPeEnd = FPePos + bytes;
        FPeWord = 3;
        FPeX = FPeY = 0;
    }
    if (count < 0 || bytes < 0 || fo->Position() + bytes > size) {
        FPe = false;
        Eof = true;
        return;
    }
    nPar = count;
    ParZprac = count == 0;
}

bool THpglObj::GetPar(int32_t& L) {
    if (Eof || nPar <= 0)
        return false;
    if (!FPe) {
        fo->Read(&L, 4);
    } else if (FPeWord < 3 || NextPeTriple()) {
        L = FPeTriple[size_t(FPeWord++)];
    } else {
        nPar = 0;
        ParZprac = true;
        return false;
    }
    ParZprac = --nPar == 0;
    return true;
}

bool THpglObj::NextPeTriple() {
    const int64_t left = FPeEnd - FPePos;
    const auto want = int32_t(std::min<int64_t>(left, HpglPeMaxBytes));
    const uint8_t* p = want > 0 ? fo->Span(FPePos, want) : nullptr;
    if (!p)
        return false;
    const uint8_t* q = p;
    uint64_t head = 0, y = 0;
    if (!GetVarint(q, p + want, head))
        return false;
    const auto kind = int32_t(head & HpglPeKindBits);
    const int64_t a = UnZigZag(head >> 3);
    if (kind == HpglPenRecord) {
        FPeTriple = {kind, int32_t(a), 0};
    } else {
        if (kind > HpglPenUp || !GetVarint(q, p + want, y))
            return false;
        const int64_t unit = head & HpglPeThousands ? 1000 : 1;
        FPeX = int32_t(FPeX + a * unit);
        FPeY = int32_t(FPeY + UnZigZag(y) * unit);
        FPeTriple = {kind, FPeX, FPeY};
    }
    FPePos += q - p;
    FPeWord = 0;
    return true;
}

bool THpglObj::GetParTX(std::string& S) {
    S.clear();
    int32_t w = 0;
    while (GetPar(w)) {
        const auto* b = reinterpret_cast<const char*>(&w);
        S.append(b, static_cast<size_t>(std::find(b, b + 4, '\0') - b));
    }
    return true;
}

const TColorTable256* THpglObj::SetColPal() {
    if (!FColPalSet) {
        OldCol = PaletteCtx().ActiveTable;
        FColPalSet = true;
    }
    SetActiveColorTable(&MapColor);
    return &MapColor;
}

void THpglObj::RestoreColPal() {
    if (!FColPalSet)
        return;
    FColPalSet = false;
    if (PaletteCtx().ActiveTable == &MapColor)
        SetActiveColorTable(OldCol);
}

void THpglObj::DefPrimitiveLineStyles() {
    struct TType {
        int8_t Type;
        std::array<float, 8> Br;
        int32_t n;
    };
    static const TType Types[] = {
        {-8, {2.5f, 3.5f, 3.7f, 4.5f, 5.5f, 6.5f, 6.7f, 7.5f}, 8},
        {-7, {3.5f, 4.5f, 4.7f, 5.5f, 5.7f, 6.5f}, 6},
        {-6, {3.5f, 4.5f, 5.5f, 6.5f}, 4},
        {-5, {2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f}, 6},
        {-4, {4.0f, 5.0f, 5.2f, 6.0f}, 4},
        {-3, {3.5f, 6.5f}, 2},
        {-2, {2.5f, 7.5f}, 2},
        {-1, {0.2f, 10.0f, 10.2f, 20.0f}, 4},
        {1, {0.2f, 10.0f}, 2},
        {2, {5.0f, 10.0f}, 2},
        {3, {7.0f, 10.0f}, 2},
        {4, {8.0f, 9.0f, 9.2f, 10.0f}, 4},
        {5, {7.0f, 8.0f, 9.0f, 10.0f}, 4},
        {6, {5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f}, 6},
        {7, {7.0f, 8.0f, 8.2f, 9.0f, 9.2f, 10.0f}, 6},
        {8, {5.0f, 6.0f, 6.2f, 7.0f, 8.0f, 9.0f, 9.2f, 10.0f}, 8},
    };
    HpglPenS.fill(0);
    for (const TType& t : Types) {
        TStylCary s;
        s.Pocet = t.n;
        s.Prvky = t.Br;
        HpglPenS[static_cast<size_t>(t.Type + 8)] = static_cast<uint8_t>(PridejStylCary(s));
    }
}

int64_t THpglObj::StreamBytes() const {
    return fo->GetSize();
}

uint16_t THpglObj::PenStyle(int32_t LineType) const {
    return LineType < -8 || LineType > 8 ? 0 : HpglPenS[static_cast<size_t>(LineType + 8)];
}

} // namespace tarvo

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
#include <condition_variable>
#include <cstring>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <new>
#include <numbers>
#include <thread>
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

// The bytes the reading passes over between instructions; a piece's cut takes those before it as its lead.
bool HpglBlank(int c) {
    return c == '\n' || c == '\r' || c == ' ';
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

// The reading loop and the processing of each instruction, from one boundary of the plot file on: to its
// end, or to the first boundary at or past a stop. Without a stream to write through (a piece decoded on
// a worker) it shows nothing and keeps all it makes in its effects.
class THpglObj::TDecoder {
public:
    enum : uint8_t {
        stCur = 1,
        stAbsolute = 2,
        stPenLimit = 4,
        stPattern = 8,
        stWidth = 16,
        stLabelTerm = 32,
        stAll = 63
    };

    // The state an instruction leaves to the ones after it, and its parts as bits: what a decoding of a
    // piece has set itself, and what it took on trust from the state assumed at its start.
    struct THpglState {
        TLPoint Cur{};
        bool Absolute = true;
        int32_t PenLimit = 8;
        int32_t LastPattern = 0;
        int32_t LastWidth = 0;
        uint8_t LabelTerm = 3;
    };

    // Where the reading stands between two instructions: the offset of the next byte, and a capital letter
    // already read as the first of the next mnemonic (-1 none), which then is the byte before the offset.
    struct THpglBoundary {
        int64_t Pos = 0;
        int Pending = -1;
    };

    // What one decoding adds to the plot, in its order: the stream's bytes not written yet, the counts, the
    // extents, the pens and colours, and the messages for the user.
    struct THpglEffects {
        std::vector<uint8_t> Out;
        int32_t Count = 0;
        int64_t Words = 0;
        TLRect Lim{2147483647, 2147483647, -2147483647, -2147483647};
        TLRect MaxIW{2147483647, 2147483647, -2147483647, -2147483647};
        bool JeIW = false;
        bool Hpgl2 = false;
        std::bitset<256> Pens;
        std::vector<std::pair<int32_t, platform::TColor>> Colors; // of PC: pen, colour
        std::vector<std::string> Captions; // of a decoding that shows nothing itself
        std::vector<std::string> Messages;
    };

    // The plot file read byte by byte: from the file through a 16 KB buffer, or a piece of it held in memory.
    class THpglReader {
    public:
        // The file from the offset on.
        THpglReader(TEFileStream& file, int64_t from, int64_t size) : FFile(&file), FSize(size), FBase(from) {
            file.Seek(from, TSeekOrigin::soBeginning);
        }
        // The bytes of the file from the offset on, held in memory.
        THpglReader(const std::vector<uint8_t>& piece, int64_t from, int64_t size)
            : FSize(size), FData(piece.data()), FBase(from), FEnd(int32_t(piece.size())) {}
        int64_t Size() const { return FSize; }
        // The offset of the next byte in the file.
        int64_t Pos() const { return FBase + FPos; }
        // Whether the bytes end where the file ends.
        bool ToFileEnd() const { return FFile || FBase + FEnd >= FSize; }
        // The next byte, -1 at the end.
        int Next() {
            if (FPos == FEnd && !Fill())
                return -1;
            return FData[FPos++];
        }
        // The bytes before the stop byte in the buffer, filled first when it is read out: Span gets their
        // start and count and the reader passes over them and the stop byte. False at the end.
        bool Until(uint8_t stop, const uint8_t*& span, int32_t& count, bool& found) {
            if (FPos == FEnd && !Fill())
                return false;
            span = FData + FPos;
            const auto* hit = static_cast<const uint8_t*>(std::memchr(span, stop, size_t(FEnd - FPos)));
            found = hit != nullptr;
            count = found ? int32_t(hit - span) : FEnd - FPos;
            FPos += count + (found ? 1 : 0);
            return true;
        }

    private:
        bool Fill() {
            if (!FFile)
                return false;
            FBase += FEnd;
            FEnd = std::max(FFile->Read(FBuf.data(), static_cast<int32_t>(FBuf.size())), 0);
            FPos = 0;
            FData = FBuf.data();
            return FEnd > 0;
        }

        TEFileStream* FFile = nullptr;
        int64_t FSize = 0;
        std::array<uint8_t, 16384> FBuf{};
        const uint8_t* FData = FBuf.data();
        int64_t FBase = 0; // the offset of FData[0]
        int32_t FPos = 0;
        int32_t FEnd = 0;
    };

    // With the plot's stream the start is the real state; without it, an assumption to be checked.
    TDecoder(THpglReader& in, const THpglState& start, TBufStream* sink)
        : St(start), Known(sink ? stAll : 0), In(in), Sink(sink) {
        Buf.resize(4096); // grown as instructions need it: a piece's decoding is short
    }

    // From the boundary's pending letter on; true when it stopped at the stop, false at the end of its bytes.
    bool Run(int pending, int64_t stop) {
        End = {In.Pos(), pending};
        try {
            for (;;) {
                uint8_t a = 0, b = 0;
                if (!Collect(pending, a, b))
                    break;
                pending = -1;
                if (!Instruction(a, b, pending))
                    break;
                End = {In.Pos(), pending};
                if (End.Pos >= stop)
                    return true;
            }
        } catch (const std::exception& e) {
            E.Messages.push_back(std::string("Except: ") + e.what());
            Failed = true;
            return false;
        }
        const std::string text = BufferText();
        if (In.ToFileEnd() && text != "PG")
            E.Messages.push_back("Except: " + text);
        return false;
    }

    THpglEffects E;
    THpglBoundary End;
    THpglState St;
    uint8_t Known = 0;   // parts of St the decoding set or was given
    uint8_t Trusted = 0; // parts it read before it set them
    std::optional<int32_t> WidthAsked; // the width of a PW compared with a width it did not know
    bool Failed = false;

    // The effects into the plot, in their order; the messages shown.
    void Into(THpglObj& o) {
        if (!E.Out.empty())
            o.fo->Write(E.Out.data(), int32_t(E.Out.size()));
        o.FCount += E.Count;
        o.FWords += E.Words;
        const auto join = [](TLRect& r, const TLRect& a) {
            r = {std::min(r.X1, a.X1), std::min(r.Y1, a.Y1), std::max(r.X2, a.X2), std::max(r.Y2, a.Y2)};
        };
        join(o.LimL, E.Lim);
        if (E.JeIW)
            join(o.MaxIW, E.MaxIW), o.JeIW = true;
        o.Hpgl2 |= E.Hpgl2;
        o.Pens |= E.Pens;
        for (const auto& [pen, c] : E.Colors)
            if (pen == 0)
                o.Pen0Color = c;
            else
                o.MapColor[size_t(pen - 1)] = c;
        for (const std::string& c : E.Captions)
            Caption(c);
        for (const std::string& m : E.Messages)
            Message(m);
        E = {};
    }

    // The state after the decoding: the parts it set, the others as they were before it.
    THpglState After(const THpglState& before) const {
        THpglState s = before;
        if (Known & stCur)
            s.Cur = St.Cur;
        if (Known & stAbsolute)
            s.Absolute = St.Absolute;
        if (Known & stPenLimit)
            s.PenLimit = St.PenLimit;
        if (Known & stPattern)
            s.LastPattern = St.LastPattern;
        if (Known & stWidth)
            s.LastWidth = St.LastWidth;
        if (Known & stLabelTerm)
            s.LabelTerm = St.LabelTerm;
        return s;
    }

    // Whether the decoding from the assumed state decides as it would have from the real one: every part
    // it read before setting it is the same in both, and a width it compared is equal in both or in none.
    bool Holds(const THpglState& assumed, const THpglState& real) const {
        const auto same = [&](uint8_t part, bool equal) { return !(Trusted & part) || equal; };
        return same(stCur, assumed.Cur == real.Cur) && same(stAbsolute, assumed.Absolute == real.Absolute) &&
               same(stPenLimit, assumed.PenLimit == real.PenLimit) &&
               same(stPattern, assumed.LastPattern == real.LastPattern) &&
               same(stLabelTerm, assumed.LabelTerm == real.LabelTerm) &&
               (!WidthAsked || (assumed.LastWidth == *WidthAsked) == (real.LastWidth == *WidthAsked));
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
            if (HpglBlank(c))
                continue;
            if (c == 27) {
                E.Hpgl2 = true;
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
            Keep(c);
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
                Keep(c);
        }
        if (idx == 0 || over)
            return true;
        if (idx == hpDT) {
            if (Len > 2)
                St.LabelTerm = Buf[2], Known |= stLabelTerm;
            return true;
        }
        if (ParseParams())
            Process(idx);
        return true;
    }

    // A byte of an ordinary instruction into the buffer, grown by doubling up to its limit.
    void Keep(int c) {
        if (size_t(Len) == Buf.size())
            Buf.resize(std::min(2 * Buf.size(), size_t(TextBufSize)));
        Buf[Len++] = static_cast<uint8_t>(c);
    }

    // Raw bytes behind the mnemonic up to the stop byte; false when the file ended inside them.
    bool ReadRaw(uint8_t stop) {
        for (;;) {
            const uint8_t* span = nullptr;
            int32_t n = 0;
            bool found = false;
            if (!In.Until(stop, span, n, found)) {
                if (In.ToFileEnd())
                    E.Messages.push_back(
                        platform::Format("Chyba načítání polylinie na pozici %d", {Len}));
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
                Show(platform::Format("Načítám ... %d MB", {Len / MB}));
            if (found)
                return true;
        }
    }

    bool Label(int& pending) {
        Uses(stLabelTerm);
        const bool complete = ReadRaw(St.LabelTerm);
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
        TLRect& l = E.Lim;
        const int32_t a = Clamp32(x), b = Clamp32(y);
        l.X1 = std::min(l.X1, a), l.X2 = std::max(l.X2, a), l.Y1 = std::min(l.Y1, b), l.Y2 = std::max(l.Y2, b);
    }

    void SetCur(int64_t x, int64_t y) {
        St.Cur = {Clamp32(x), Clamp32(y)};
        Known |= stCur;
        Include(St.Cur.X, St.Cur.Y);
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
                Uses(stCur);
                double cx = P[0], cy = P[1];
                if (idx == hpAR)
                    cx += St.Cur.X, cy += St.Cur.Y;
                const double a = P[2] / 1000.0 * std::numbers::pi / 180;
                const double dx = St.Cur.X - cx, dy = St.Cur.Y - cy;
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
                Uses(stCur);
                const int64_t r = std::abs(int64_t(P[0]));
                Include(St.Cur.X - r, St.Cur.Y - r);
                Include(St.Cur.X + r, St.Cur.Y + r);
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
                if (idx == hpER || idx == hpRR) {
                    Uses(stCur);
                    P[0] = ClampI32(double(P[0]) + St.Cur.X), P[1] = ClampI32(double(P[1]) + St.Cur.Y);
                }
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
                Uses(stCur);
                const double deg = std::numbers::pi / 180000;
                const T2DTransf t = MakeTransfRS(St.Cur.X, St.Cur.Y, P[0], P[0], 0);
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
                E.JeIW = true;
                LRectIncludeXY(P[0], P[1], E.MaxIW);
                LRectIncludeXY(P[2], P[3], E.MaxIW);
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
                    Uses(stPattern), P[0] = St.LastPattern;
                St.LastPattern = P[0];
                Known |= stPattern;
            }
            store = true;
            break;
        case hpNP:
            St.PenLimit = (n == 0 ? 8 : P[0] / 1000) - 1;
            Known |= stPenLimit;
            break;
        case hpPA:
        case hpPD:
        case hpPR:
        case hpPU:
            if (idx == hpPA || idx == hpPR)
                St.Absolute = idx == hpPA, Known |= stAbsolute;
            for (size_t i = 0; i + 1 < P.size(); i += 2) {
                Uses(stAbsolute);
                if (!St.Absolute) {
                    Uses(stCur);
                    P[i] = ClampI32(double(P[i]) + St.Cur.X);
                    P[i + 1] = ClampI32(double(P[i + 1]) + St.Cur.Y);
                }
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
                if (pen >= 0 && pen <= 255)
                    E.Colors.emplace_back(pen, c);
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
                if (!(Known & stWidth))
                    WidthAsked = P[0], Known |= stWidth;
                if (P[0] == St.LastWidth)
                    break;
                St.LastWidth = P[0];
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
            Uses(stPenLimit);
            if (St.PenLimit < P[0])
                P[0] = St.PenLimit <= 0 ? 1 : (P[0] - 1) % St.PenLimit;
            if (P[0] >= 0 && P[0] <= 255)
                E.Pens.set(static_cast<size_t>(P[0]));
            store = P.size() == 1;
            break;
        default:
            break;
        }
        if (store)
            Store(idx, P.data(), static_cast<int32_t>(P.size()));
    }

    // A caption shown now, or by the plot when it takes this decoding.
    void Show(const std::string& text) {
        if (Sink)
            Caption(text);
        else
            E.Captions.push_back(text);
    }

    void Put(const void* bytes, size_t n) {
        if (Sink) {
            Sink->Write(bytes, int32_t(n));
            return;
        }
        const auto* b = static_cast<const uint8_t*>(bytes);
        E.Out.insert(E.Out.end(), b, b + n);
    }

    void Head(uint16_t idx, int32_t words) {
        Put(&idx, 2);
        Put(&words, 4);
    }

    void Store(uint16_t idx, const int32_t* words, int32_t count) {
        Head(idx, count);
        if (count > 0)
            Put(words, 4 * size_t(count));
        E.Words += count;
        ++E.Count;
    }

    // A part of the state read: taken on trust while the decoding has not set it.
    void Uses(uint8_t part) { Trusted |= uint8_t(part & ~Known); }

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
    // Written through, a large PE is held 16 KB at a time.
    struct TPeOut {
        int64_t HeadAt = -1; // where the head went (in the stream written through), once triples followed it
        int64_t Bytes = 0;   // of the coded triples in the stream
        int64_t NextMB = 1;
    };
    void PeFlush(TPeOut& st, const uint8_t* end, int64_t count) {
        if (st.HeadAt < 0) {
            st.HeadAt = Sink ? Sink->Tell() : int64_t(E.Out.size());
            Head(hpPE, 0);
            const int32_t bytes = 0;
            Put(&bytes, 4);
        }
        Put(FCoded, size_t(end - FCoded));
        st.Bytes += end - FCoded;
        for (; count * 12 >= st.NextMB * MB; ++st.NextMB)
            Show(platform::Format("Dekoduji ... %d MB", {int32_t(st.NextMB)}));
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
        int32_t cx = St.Cur.X, cy = St.Cur.Y;
        bool fromCur = false; // the first point relative to the position before the PE
        TLRect lim = E.Lim;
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
                    fromCur |= !coded && !abs;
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
        if (fromCur)
            Uses(stCur);
        if (coded)
            Known |= stCur;
        St.Cur = {cx, cy};
        E.Lim = lim;
        if (count == 0)
            return;
        PeFlush(st, out, count);
        const int32_t words = static_cast<int32_t>(3 * count);
        const auto bytes = static_cast<int32_t>(st.Bytes);
        if (Sink) {
            const int64_t end = Sink->Tell();
            Sink->Seek(st.HeadAt + 2, TSeekOrigin::soBeginning);
            Sink->Write(&words, 4);
            Sink->Write(&bytes, 4);
            Sink->Seek(end, TSeekOrigin::soBeginning);
        } else {
            std::memcpy(E.Out.data() + st.HeadAt + 2, &words, 4);
            std::memcpy(E.Out.data() + st.HeadAt + 6, &bytes, 4);
        }
        E.Words += words;
        ++E.Count;
    }

    // The instruction buffer's text up to its first zero byte, at most 1024 characters.
    std::string BufferText() const {
        int32_t n = std::min(Len, MessageTextMax);
        const auto z = std::find(Buf.begin(), Buf.begin() + n, uint8_t(0));
        n = static_cast<int32_t>(z - Buf.begin());
        return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(Buf.data()), static_cast<size_t>(n)));
    }

    THpglReader& In;
    TBufStream* Sink; // the plot's stream, which the bytes go straight to; null: kept in E.Out
    uint8_t FCoded[16384]; // the coded triples of one write
    std::vector<uint8_t> Buf; // the current instruction: mnemonic, then its text
    int32_t Len = 0;
    std::vector<int32_t> P;
    int32_t FracBits = 0;
    double FracM = 1;
    double Scale = 1000;
};

// A plot of several pieces: the first decoded here, the others on worker threads from the state the first
// left, each taken in its order when its decoding stopped where the next piece begins, it begins where the
// decoding before it stopped, and the state it assumed decides as the real one; otherwise it is decoded
// again here from where the decoding before it stopped. At most two pieces more than workers are held,
// each at most about twice the piece size (a longer one is decoded here alone); the workers are joined
// before the plot is done, also when the decoding fails.
class THpglObj::TPieces {
    using THpglState = TDecoder::THpglState;
    using THpglBoundary = TDecoder::THpglBoundary;
    using THpglReader = TDecoder::THpglReader;

    // Where a piece of the plot file begins: an instruction that sets the position absolutely, and the blanks
    // and line ends just before it.
    struct THpglCut {
        int64_t Pos = 0;
        int64_t Lead = 0;
    };

    // Past every multiple of the piece size, the first "PA" with a number or "PE" whose first point is
    // absolute ("=" or "<=" before any number) within the piece's size, read in steps; none where there
    // is none. A cut that is no start of an instruction (such letters inside a label or coded data) is
    // found out when the pieces are joined.
    static std::vector<THpglCut> HpglCuts(TEFileStream& file, int64_t size, int64_t pieceBytes) {
        constexpr int64_t Step = 16384, Back = 64;
        std::vector<THpglCut> cuts;
        std::vector<uint8_t> w;
        int64_t scanned = 0; // the places before it were looked at
        for (int64_t t = pieceBytes; t < size; t += pieceBytes) {
            if (t < scanned)
                continue;
            const int64_t from = std::max<int64_t>(t - Back, 0), last = std::min(t + pieceBytes, size);
            size_t i = size_t(t - from);
            w.clear();
            file.Seek(from, TSeekOrigin::soBeginning);
            for (bool found = false; !found && from + int64_t(i) < last;) {
                // The next step's bytes; the last three places of a step wait for the bytes after them.
                const size_t have = w.size();
                const int64_t more = std::min(Step, size - from - int64_t(have));
                if (more <= 0)
                    break;
                w.resize(have + size_t(more));
                file.ReadBuffer(w.data() + have, int32_t(more));
                for (; i + 3 < w.size() && from + int64_t(i) < last; ++i) {
                    if (w[i] != 'P')
                        continue;
                    const uint8_t a = w[i + 1], b = w[i + 2];
                    const bool pe = a == 'E' && (b == '=' || (b == '<' && w[i + 3] == '='));
                    const bool pa = a == 'A' && ((b >= '0' && b <= '9') || b == '-' || b == '+' || b == '.');
                    if (!pe && !pa)
                        continue;
                    size_t lead = 0;
                    while (lead < i && HpglBlank(w[i - lead - 1]))
                        ++lead;
                    if (from + int64_t(i - lead) > 0)
                        cuts.push_back({from + int64_t(i), int64_t(lead)});
                    found = true;
                    break;
                }
            }
            scanned = from + int64_t(i) + 1;
        }
        return cuts;
    }

    // One worker per core, at most 8; none on a single core, where a worker would only take turns with
    // the calling thread.
    static int32_t MachineWorkers() {
        const unsigned cores = std::thread::hardware_concurrency();
        return cores < 2 ? 0 : int32_t(std::min(8u, cores));
    }

    static constexpr int64_t NoStop = std::numeric_limits<int64_t>::max();
    // A piece holds this much past its stop, where a worker's decoding may run on to the next boundary.
    static constexpr int64_t Window = 65536;

public:
    TPieces(THpglObj& o, TEFileStream& file, int64_t pieceBytes, int32_t workers)
        : O(o), File(file), Size(file.GetSize()), PieceBytes(std::max<int64_t>(pieceBytes, 1)),
          Hold(2 * std::max(std::min(PieceBytes, Size), Window) + Window),
          Threads(workers > 0 ? workers : MachineWorkers()) {
        Real.Cur = o.CurPos;
        Real.LabelTerm = HpglCtx().LabelTerm;
    }
    ~TPieces() {
        {
            const std::lock_guard lock(M);
            Quit = true;
        }
        Work.notify_all();
        for (std::thread& t : Workers)
            t.join();
    }
    TPieces(const TPieces&) = delete;
    TPieces& operator=(const TPieces&) = delete;

    // A failure of the file or the stream is shown; the plot keeps what was decoded before it.
    void Run() {
        try {
            const std::vector<THpglCut> cuts = HpglCuts(File, Size, PieceBytes);
            THpglBoundary b;
            if (cuts.empty() || Threads < 1) {
                Here(b, NoStop);
            } else if (Here(b, cuts[0].Pos - cuts[0].Lead)) {
                Assumed = Real;
                try {
                    for (int32_t i = 0; i < Threads; ++i)
                        Workers.emplace_back([this] { Decode(); });
                } catch (const std::exception&) {
                    // No more threads (none given, or no memory for one): the ones started decode the
                    // pieces; with none the rest is decoded here.
                }
                if (Workers.empty())
                    Here(b, NoStop);
                else
                    Join(cuts, Workers.size() + 2, b);
            }
        } catch (const std::exception& e) {
            Message(std::string("Except: ") + e.what());
        }
        O.CurPos = Real.Cur;
        HpglCtx().LabelTerm = Real.LabelTerm;
    }

private:
    struct TPiece {
        THpglCut Cut;
        int64_t Stop = NoStop; // the next piece's start less its lead
        uint8_t First = 0;     // the byte at the cut
        std::vector<uint8_t> Bytes; // from the cut to a window past the stop
        std::unique_ptr<THpglReader> In;
        std::unique_ptr<TDecoder> D;
        bool Stopped = false, Done = false;
    };

    // Decodes here from the boundary with the real state to the first boundary at or past the stop; the
    // effects go into the plot. Whether it stopped there (false: the file ended).
    bool Here(THpglBoundary& b, int64_t stop) {
        if (b.Pos >= stop)
            return true; // a decoding before went past it already
        THpglReader in(File, b.Pos, Size);
        TDecoder d(in, Real, O.fo.get());
        const bool stopped = d.Run(b.Pending, stop);
        d.Into(O);
        Real = d.St;
        b = d.End;
        return stopped;
    }

    // The pieces after the first in order, as many as ahead handed to the workers.
    void Join(const std::vector<THpglCut>& cuts, size_t ahead, THpglBoundary& b) {
        size_t next = 0; // the next cut to hand out
        for (size_t k = 0; k < cuts.size(); ++k) {
            for (; next < cuts.size() && next < k + ahead; ++next)
                Hand(Pieces.emplace_back(), cuts, next);
            TPiece& p = Pieces.front();
            {
                std::unique_lock lock(M);
                Finished.wait(lock, [&] { return p.Done; });
            }
            if (Takes(p, b)) {
                p.D->Into(O);
                Real = p.D->After(Real);
                b = p.D->End;
                ++O.PieceCounts.Taken;
            } else {
                ++(p.Bytes.empty() ? O.PieceCounts.Unheld : O.PieceCounts.Again);
                if (!Here(b, p.Stop))
                    break; // the file ended: the pieces after hold nothing more
            }
            Pieces.pop_front();
        }
    }

    // The piece of cut k: its bytes read here; a piece too long to hold, or with no memory for its bytes,
    // is left to be decoded here.
    void Hand(TPiece& p, const std::vector<THpglCut>& cuts, size_t k) {
        p.Cut = cuts[k];
        p.Stop = k + 1 < cuts.size() ? cuts[k + 1].Pos - cuts[k + 1].Lead : NoStop;
        const int64_t to = p.Stop == NoStop ? Size : std::min(cuts[k + 1].Pos + Window, Size);
        p.Done = to - p.Cut.Pos > Hold;
        if (!p.Done) {
            try {
                p.Bytes.resize(size_t(to - p.Cut.Pos));
            } catch (const std::bad_alloc&) {
                p.Done = true;
            }
        }
        if (p.Done)
            return;
        File.Seek(p.Cut.Pos, TSeekOrigin::soBeginning);
        File.ReadBuffer(p.Bytes.data(), int32_t(p.Bytes.size()));
        p.First = p.Bytes[0];
        {
            const std::lock_guard lock(M);
            Queue.push_back(&p);
        }
        Work.notify_one();
    }

    // A worker: the pieces handed out, each from the assumed state, silent.
    void Decode() {
        for (;;) {
            TPiece* p = nullptr;
            {
                std::unique_lock lock(M);
                Work.wait(lock, [&] { return Quit || !Queue.empty(); });
                if (Quit)
                    return;
                p = Queue.front();
                Queue.pop_front();
            }
            try {
                p->In = std::make_unique<THpglReader>(p->Bytes, p->Cut.Pos, Size);
                p->D = std::make_unique<TDecoder>(*p->In, Assumed, nullptr);
                p->Stopped = p->D->Run(-1, p->Stop);
            } catch (...) {
                p->D.reset(); // decoded again here, where the failure shows
            }
            {
                const std::lock_guard lock(M);
                p->Done = true;
            }
            Finished.notify_all();
        }
    }

    // Whether the piece's decoding stands for the real one from the boundary b on.
    bool Takes(const TPiece& p, const THpglBoundary& b) const {
        if (!p.D || p.D->Failed || (!p.Stopped && p.Stop != NoStop))
            return false;
        const bool at = (b.Pending < 0 && b.Pos >= p.Cut.Pos - p.Cut.Lead && b.Pos <= p.Cut.Pos) ||
                        (b.Pending == p.First && b.Pos == p.Cut.Pos + 1);
        return at && p.D->Holds(Assumed, Real);
    }

    THpglObj& O;
    TEFileStream& File;
    const int64_t Size;
    const int64_t PieceBytes;
    const int64_t Hold; // the most bytes of one piece held
    const int32_t Threads;
    THpglState Real;    // after what was taken
    THpglState Assumed; // at the start of every piece after the first
    std::mutex M;
    std::condition_variable Work, Finished;
    std::deque<TPiece> Pieces; // handed out and not taken yet; freed after the workers are joined
    std::deque<TPiece*> Queue;
    bool Quit = false;
    std::vector<std::thread> Workers;
};

THpglObj::THpglObj(const std::string& jm, int64_t pieceBytes, int32_t workers) {
    InitLRectEmpty(MaxIW);
    InitLRectEmpty(PredIW);
    InitLRectEmpty(LimL);
    MapColor = ActiveColorTable();
    MapColor[255] = platform::MakeColor(255, 255, 255);
    DefPrimitiveLineStyles();
    {
        TEFileStream file(jm, fmOpenRead | fmShareDenyWrite); // first: a missing file leaves no temporary one
        fo = std::make_unique<TBufStream>("$.$", fmCreate, 32768);
        TPieces(*this, file, pieceBytes, workers).Run();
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

std::string THpglObj::Stream() {
    std::string s(size_t(fo->GetSize()), '\0');
    fo->Seek(0, TSeekOrigin::soBeginning);
    fo->ReadBuffer(s.data(), int32_t(s.size()));
    StartCmd();
    return s;
}

uint16_t THpglObj::PenStyle(int32_t LineType) const {
    return LineType < -8 || LineType > 8 ? 0 : HpglPenS[static_cast<size_t>(LineType + 8)];
}

} // namespace tarvo

// The notes side file of a list and its in-memory index from point number to note address.
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"

#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Compare.h" // CompareObj
#include "foundation/DSysUtil_Files.h"   // XypFileExt
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8, Utf8ToAnsi
#include "platform/Files.h" // SideFileName
#include "platform/Path.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tarvo {

namespace {

// CompIdx gets whole index records, so this offset takes it past Addr to the number.
constexpr size_t IdxCbAt = offsetof(TSezPoznIdxN, cbN);

// Only the number decides the order, so a probe record with Addr -1 matches the entry of the same
// number whatever address that entry holds.
CompareType CompIdx(const void* a, const void* b) {
    return CompareCtx().CompareObj->CompCisloBoduK(static_cast<const uint8_t*>(a) + IdxCbAt,
                                                   static_cast<const uint8_t*>(b) + IdxCbAt);
}

} // namespace

// The long header is Kat (4 bytes), four 16-bit words and the 2-byte length, 14 in all; the short
// one is three words and the length, 8 in all.
TSezPozn::TSezPozn(bool AJeXY2, TSezTyp ss) : FJeXY2(AJeXY2), FSezTyp(ss), FHdrSize(AJeXY2 ? 14 : 8) {}

TSezPozn::~TSezPozn() = default;

void TSezPozn::OpenFile(const std::string& name, uint32_t mode) {
    fp = std::make_unique<TEFileStream>(name, mode);
}

TCisloBoduK TSezPozn::To12(const TCisloBoduKM& c) const {
    return FSezTyp == ss_qy15 ? CisloBoduMNaK(c.c15()) : c.c12();
}

// Leaves the file position right behind the header, where the text begins. The end is summed in 64
// bits, so an address near the top of int32_t cannot overflow. On false, h is unchanged.
bool TSezPozn::ReadHead(int32_t Addr, THead& h) {
    if (!fp || Addr < 0 || Addr + int64_t{FHdrSize} > fp->Size())
        return false;
    uint8_t b[14] = {};
    fp->SetPosition(Addr);
    if (fp->Read(b, FHdrSize) != FHdrSize)
        return false;
    uint16_t w[4] = {};
    if (FJeXY2) {
        std::memcpy(&h.cb.Kat, b, 4);
        std::memcpy(w, b + 4, 8);
        std::memcpy(&h.L, b + 12, 2);
    } else {
        // The short header stores neither Kat nor the version: Kat becomes -1 and w[3] keeps its
        // zero, so ver reads as 0.
        h.cb.Kat = -1;
        std::memcpy(w, b, 6);
        std::memcpy(&h.L, b + 6, 2);
    }
    h.cb.c3 = {w[0], w[1], w[2]};
    h.cb.ver = w[3];
    return true;
}

void TSezPozn::WriteHead(int32_t Addr, const THead& h) {
    uint8_t b[14] = {};
    const uint16_t w[4] = {h.cb.c3.ku, h.cb.c3.na, h.cb.c3.bo, h.cb.ver};
    if (FJeXY2) {
        std::memcpy(b, &h.cb.Kat, 4);
        std::memcpy(b + 4, w, 8);
        std::memcpy(b + 12, &h.L, 2);
    } else {
        std::memcpy(b, w, 6);
        std::memcpy(b + 6, &h.L, 2);
    }
    fp->SetPosition(Addr);
    fp->WriteBuffer(b, FHdrSize);
}

// An existing entry for the number is replaced, so a number has one entry and the last address
// added wins.
void TSezPozn::IdxAdd(int32_t Addr, const TCisloBoduK& cb) {
    if (!FCbIdx)
        return;
    TSezPoznIdxN r{Addr, cb};
    if (FCbIdx->GotoKey(&r))
        FCbIdx->Delete();
    FCbIdx->AppendRecord(&r);
}

void TSezPozn::IdxDel(const TCisloBoduK& cb) {
    if (!FCbIdx)
        return;
    TSezPoznIdxN r{-1, cb};
    if (FCbIdx->GotoKey(&r))
        FCbIdx->Delete();
}

// Gives -1 both for an unknown number and when no index was built.
int32_t TSezPozn::IdxFind(const TCisloBoduK& cb) {
    TSezPoznIdxN r{-1, cb};
    if (!FCbIdx || !FCbIdx->GotoKey(&r))
        return -1;
    std::memcpy(&r, FCbIdx->WRecPtr, sizeof r);
    return r.Addr;
}

// Rebuilds the index by walking the file from note to note. A deleted note has a negative length,
// so the step uses its absolute value: with the 8-byte header, L = 5 and L = -5 both move on by 8
// + 5 + 1 = 14 bytes. When a number has several live notes, the one nearest the end of the file is
// kept.
void TSezPozn::CreateIdx() {
    if (!FCbIdx) {
        FCbIdx = std::make_unique<TMemRec>(static_cast<uint16_t>(sizeof(TSezPoznIdxN)), 1024, 1024);
        FCbIdx->SetComp(TSortComp(CompIdx));
    } else {
        FCbIdx->Count0();
    }
    if (!fp)
        return;
    const int64_t size = fp->Size();
    THead h;
    for (int64_t pos = 0; pos + FHdrSize <= size && pos <= INT32_MAX;
         pos += FHdrSize + std::abs(int{h.L}) + 1) {
        if (!ReadHead(static_cast<int32_t>(pos), h))
            break;
        if (h.L > 0)
            IdxAdd(static_cast<int32_t>(pos), h.cb);
    }
}

bool TSezPozn::ReadNote(int32_t Addr, THead& h, std::string& raw) {
    raw.clear();
    try {
        if (!ReadHead(Addr, h))
            return false;
        // Parts above 9999 mean that Addr does not point at a note header; the long header leaves
        // ku unlimited.
        const bool plausible = h.cb.c3.na <= 9999 && h.cb.c3.bo <= 9999 && (FJeXY2 || h.cb.c3.ku <= 9999);
        if (!plausible)
            return false;
        if (FCbIdx && IdxFind(h.cb) == -1)
            IdxAdd(Addr, h.cb);
        if (h.L <= 0 || Addr + int64_t{FHdrSize} + h.L > fp->Size())
            return false;
        raw.resize(static_cast<size_t>(h.L));
        // Continues from the position ReadHead left, so nothing in between may move it.
        fp->ReadBuffer(raw.data(), h.L);
        return true;
    } catch (const std::exception&) {
        raw.clear();
        return false;
    }
}

// On failure Pozn is emptied, while c keeps the value it came with.
bool TSezPozn::GetPozn(int32_t Addr, TCisloBoduK& c, std::string& Pozn) {
    THead h;
    std::string raw;
    const bool ok = ReadNote(Addr, h, raw);
    Pozn = ok ? AnsiToUtf8(raw) : std::string();
    if (ok)
        c = h.cb;
    return ok;
}

bool TSezPozn::GetPozn(int32_t Addr, TCisloBoduKM& c, std::string& Pozn) {
    TCisloBoduK k;
    if (!GetPozn(Addr, k, Pozn))
        return false;
    c = FSezTyp == ss_qy15 ? TCisloBoduKM::Of(CisloBoduKNaM(k)) : TCisloBoduKM::Of(k);
    return true;
}

std::string TSezPozn::Poznamka(int32_t Addr) {
    std::string text;
    TCisloBoduK c;
    if (Addr != -1 && HasFile())
        GetPozn(Addr, c, text);
    return text;
}

// A changed note is never rewritten in place: the old one is marked deleted and the new one goes
// to the end of the file, so its address changes and the caller must keep the returned one. Empty
// text deletes the note. The result is -1 when no note is stored.
int32_t TSezPozn::AppendP(const TCisloBoduK& c, const std::string& Pozna) {
    std::string a = Utf8ToAnsi(Pozna);
    const int32_t old = IdxFind(c);
    if (old != -1) {
        THead h;
        std::string raw;
        if (ReadNote(old, h, raw)) {
            if (a.empty()) {
                DelPozn(old);
                IdxDel(c);
                return -1;
            }
            // Stored text is cut to MaxLen bytes, so the new text is cut the same way for the
            // comparison; otherwise an overlong note would be appended again at each save.
            if (raw == a.substr(0, MaxLen))
                return old;
            DelPozn(old);
        }
        // Also reached when the old address could not be read; its entry is dropped so that it
        // cannot be found again.
        IdxDel(c);
    }
    if (a.empty() || !fp)
        return -1;
    if (a.size() > MaxLen)
        a.resize(MaxLen);
    const int64_t end = fp->Size();
    if (end > INT32_MAX)
        return -1;
    const auto addr = static_cast<int32_t>(end);
    WriteHead(addr, {c, static_cast<int16_t>(a.size())});
    // The closing zero is written but not counted in L; it is the extra 1 in the step of
    // CreateIdx.
    a.push_back('\0');
    fp->WriteBuffer(a.data(), static_cast<int32_t>(a.size()));
    IdxAdd(addr, c);
    return addr;
}

int32_t TSezPozn::AppendP(const TCisloBoduKM& c, const std::string& Pozna) {
    return AppendP(To12(c), Pozna);
}

// Deletes by making the length negative; the text stays, so the walk can still step over it.
// Taking the absolute value first keeps a second deletion from reviving the note. The index is
// left to the caller.
bool TSezPozn::DelPozn(int32_t Addr) {
    try {
        THead h;
        if (!ReadHead(Addr, h))
            return false;
        h.L = static_cast<int16_t>(-std::abs(int{h.L}));
        WriteHead(Addr, h);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The index entry goes only after the file was marked, so a failed deletion leaves the note
// findable.
int32_t TSezPozn::DelPoznIdx(const TCisloBoduK& c) {
    const int32_t addr = IdxFind(c);
    if (addr == -1 || !DelPozn(addr))
        return -1;
    IdxDel(c);
    return addr;
}

int32_t TSezPozn::DelPoznIdx(const TCisloBoduKM& c) {
    return DelPoznIdx(To12(c));
}

bool TSezPozn::GetIdx(TSezPoznIdxN& idx) {
    idx.Addr = IdxFind(idx.cbN);
    return idx.Addr != -1;
}

// Renumbers by overwriting the fixed-size header, so the note keeps its address. The old entry is
// removed before the new one is added; in the reverse order, equal numbers would lose their entry.
void TSezPozn::ZmenaCislaB(const TCisloBoduK& OldCb, const TCisloBoduK& NewCb) {
    const int32_t addr = IdxFind(OldCb);
    THead h;
    if (addr == -1 || !ReadHead(addr, h))
        return;
    const int16_t L = h.L;
    h = {NewCb, L};
    WriteHead(addr, h);
    IdxDel(OldCb);
    IdxAdd(addr, NewCb);
}

void TSezPozn::ZmenaCislaB(const TCisloBoduKM& OldCb, const TCisloBoduKM& NewCb) {
    ZmenaCislaB(To12(OldCb), To12(NewCb));
}

void TSezPozn::CopyToStream(platform::TStream& st) {
    if (!fp)
        return;
    const int64_t pos = fp->Position();
    st.CopyFrom(*fp, 0);
    fp->SetPosition(pos);
}

void TSezPozn::BackUp(int32_t BackT) {
    if (fp)
        fp->Backup(BackT);
}

// Notes of a list

namespace {
std::string XypExt(TSezTyp ss) {
    return XypFileExt(FamilyOfSezTyp(ss));
}
} // namespace

TSezPoznXYZ::TSezPoznXYZ(TXyzObj0& AOwn, bool AJeXY2, TSezTyp ss) : TSezPozn(AJeXY2, ss), FOwn(&AOwn) {}

TSezPoznXYZ::TSezPoznXYZ(TXyzObj0& AOwn) : TSezPoznXYZ(AOwn, AOwn.JeXY_2(), AOwn.SezTyp()) {
    const std::string name = platform::SideFileName(AOwn.FileName(), XypExt(AOwn.SezTyp()));
    const bool ro = AOwn.ReadOnly();
    if (platform::FileExists(name))
        OpenFile(name, ro ? fmOpenRead | fmShareDenyNone : fmOpenReadWrite | fmShareDenyWrite);
    else if (!ro)
        OpenFile(name, fmCreate);
    // A read-only list gets no index: its notes can be read by address, but IdxFind gives -1 for
    // them.
    if (!ro)
        CreateIdx();
}

std::unique_ptr<TSezPoznXYZ> TSezPoznXYZ::CreateCopy(TXyzObj0& AOwnFrom, const std::string& JmCopy,
                                                     TSezTyp ssQyd) {
    // ss_xxx keeps the source list's type; another value sets both the extension and the number
    // conversion of the copy.
    const TSezTyp ss = ssQyd == ss_xxx ? AOwnFrom.SezTyp() : ssQyd;
    std::string ext = XypExt(ss);
    // A copy named with "~" in its extension takes it after the dot.
    if (platform::ExtractFileExt(JmCopy).find('~') != std::string::npos)
        ext.insert(1, "~");
    std::unique_ptr<TSezPoznXYZ> p(new TSezPoznXYZ(AOwnFrom, AOwnFrom.JeXY_2(), ss));
    p->OpenFile(platform::SideFileName(JmCopy, ext), fmCreate);
    // Starts the index on the new file so that AppendP can maintain it while notes are copied.
    p->CreateIdx();
    return p;
}

} // namespace tarvo

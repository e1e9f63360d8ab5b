/*
 * Loads the entry table of a font resource file into memory and finds entries by position, by name
 * or by number; it also reads and writes font headers kept as raw bytes. The constructor checks
 * the file header and fills the table, and the lookups then return indices that Entry, EntryFont
 * and IndexToID accept. Header fields go through one Get and Put pair that picks the offset for
 * the header's kind. A single font info callback is shared by the whole program.
 */
#include "formats/GdsResF.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Compare.h"
#include "platform/Path.h"

#include <algorithm>

namespace tarvo {

namespace {

// Being local to the function, the callback exists from the first call on, even if that comes
// during another unit's static initialisation.
TFontInfoProc& BoundFontInfo() {
    static TFontInfoProc proc;
    return proc;
}

// The 8-bit string at the start of a fixed text field, up to its first zero.
std::string_view FieldText(const char* field, size_t size) {
    // With no zero in the field, find returns its end and the whole field is the text. The view
    // points into the field and must not outlive it.
    return {field, static_cast<size_t>(std::find(field, field + size, '\0') - field)};
}

} // namespace

void SetFontInfoProc(TFontInfoProc proc) {
    BoundFontInfo() = std::move(proc);
}

const TFontInfoProc& FontInfoProc() {
    return BoundFontInfo();
}

void ShowFontInfo(const std::string& heading, const std::string& rule, const std::vector<std::string>& lines) {
    // Until a callback is set, the text is silently dropped.
    if (BoundFontInfo())
        BoundFontInfo()(heading, rule, lines);
}

// TGdsResFile

TGdsResFile::TGdsResFile(const std::string& jm, uint16_t /*typ*/)
    : Mdsc(std::make_unique<TMemRec>(sizeof(TGdsResEntry), 0, 10)), Fname(platform::ExpandFileName(jm)) {
    TEFileStream f(Fname, fmOpenRead | fmShareDenyWrite);
    const int64_t size = f.Size();
    f.ReadBuffer(&Hdr, sizeof Hdr);
    // Runs before any entry is read. The product is taken in 64 bits, so a huge Count cannot wrap
    // around and pass; a Count of 0 is accepted if Start lies within the file.
    if (Hdr.Count < 0 || Hdr.Start < 0 ||
        Hdr.Start + int64_t(sizeof(TGdsResEntry)) * Hdr.Count > size)
        throw platform::EReadError();
    f.SetPosition(Hdr.Start);
    for (int32_t i = 0; i < Hdr.Count; ++i) {
        TGdsResEntry e;
        f.ReadBuffer(&e, sizeof e);
        // These two fields are working state, so whatever the file held in them is replaced: St
        // gets the entry's own index and FontRef starts at 0.
        e.St = {static_cast<uint16_t>(i), 1};
        e.FontRef = 0;
        Mdsc->AppendRecord(&e);
        Mdsc->Post();
    }
    FCount = Hdr.Count;
    // Runs parallel to the entries, one slot each, and the bounds checks on FCount rely on that.
    // The slots are plain pointers: neither replacing one nor destroying this object deletes a
    // font.
    FFonts.assign(static_cast<size_t>(FCount), nullptr);
}

TGdsResFile::~TGdsResFile() = default;

// An index out of range gives null, so the -1 of a failed TxIdToIndex can be passed straight in;
// IndexToID turns that null back into -1.
TGdsResEntry* TGdsResFile::Entry(int32_t Index) const {
    if (Index < 0 || Index >= FCount)
        return nullptr;
    return static_cast<TGdsResEntry*>(Mdsc->GetRecPtr(Index));
}

TGdsFontM* TGdsResFile::EntryFont(int32_t Index) const {
    return Index >= 0 && Index < FCount ? FFonts[static_cast<size_t>(Index)] : nullptr;
}

void TGdsResFile::SetEntryFont(int32_t Index, TGdsFontM* font) {
    if (Index >= 0 && Index < FCount)
        FFonts[static_cast<size_t>(Index)] = font;
}

int32_t TGdsResFile::IndexToID(int32_t Index) const {
    const TGdsResEntry* e = Entry(Index);
    return e ? e->ID : -1;
}

int32_t TGdsResFile::TxIdToIndex(std::string_view jm) const {
    const std::string key = Utf8ToAnsi(jm);
    const TTextCollator& coll = UserCollator();
    for (int32_t i = 0; i < FCount; ++i) {
        const TGdsResEntry* e = Entry(i);
        const std::string_view name = FieldText(e->TxID, sizeof e->TxID);
        // The name must match in byte length as well as under the user's collation, since a
        // collation may call strings of different lengths equal. The length is compared after
        // conversion to the ANSI code page. The first match wins.
        if (name.size() == key.size() && coll.CompareA(name, key, AnsiCodePage()) == 0)
            return i;
    }
    return -1;
}

int32_t TGdsResFile::IdToIndex(int32_t id) const {
    // ResInd is consulted for ids 0 to 255 where stat is set; any other id, such as -1 or 300,
    // falls back to DefF.
    if (id >= 0 && id <= 255 && ResInd[static_cast<size_t>(id)].stat != 0)
        return ResInd[static_cast<size_t>(id)].Ind;
    return DefF;
}

// TFontHDR: header fields at their offsets in the two kinds; -1 where a kind lacks the field.

template <class T> T TFontHDR::Get(int ofsFn, int ofsFN) const {
    // A field the kind lacks, or one that would run past the end of the header, reads as zero.
    // MaxCell at offset 20 takes 8 bytes, so it needs a header of at least 28. The memcpy avoids
    // any alignment demand on the byte buffer.
    const int ofs = IsFN() ? ofsFN : ofsFn;
    T v{};
    if (ofs >= 0 && size_t(ofs) + sizeof(T) <= Ffhdr.size())
        std::memcpy(&v, Ffhdr.data() + ofs, sizeof(T));
    return v;
}

// T comes from the argument, so each setter's parameter type fixes the number of bytes written. A
// missing or out-of-range field is skipped without notice, and the header never grows.
template <class T> void TFontHDR::Put(int ofsFn, int ofsFN, T v) {
    const int ofs = IsFN() ? ofsFN : ofsFn;
    if (ofs >= 0 && size_t(ofs) + sizeof(T) <= Ffhdr.size())
        std::memcpy(Ffhdr.data() + ofs, &v, sizeof(T));
}

uint16_t TFontHDR::ID() const { return Get<uint16_t>(2, 2); }
void TFontHDR::SetID(uint16_t v) { Put(2, 2, v); }
void TFontHDR::SetSizeHdr(uint16_t v) { Put(4, -1, v); }
uint16_t TFontHDR::CodePg() const { return Get<uint16_t>(6, 4); }
void TFontHDR::SetCodePg(uint16_t v) { Put(6, 4, v); }
uint16_t TFontHDR::Typ() const { return Get<uint16_t>(8, 6); }
void TFontHDR::SetTyp(uint16_t v) { Put(8, 6, v); }
uint16_t TFontHDR::nChar() const { return Get<uint16_t>(10, 8); }
void TFontHDR::SetnChar(uint16_t v) { Put(10, 8, v); }
uint16_t TFontHDR::minChar() const { return Get<uint16_t>(12, 10); }
void TFontHDR::SetminChar(uint16_t v) { Put(12, 10, v); }
// An FN header has no such field, so this returns 0 there and the setter does nothing.
uint16_t TFontHDR::maxChar() const { return Get<uint16_t>(14, -1); }
void TFontHDR::SetmaxChar(uint16_t v) { Put(14, -1, v); }
uint16_t TFontHDR::FontVel() const { return Get<uint16_t>(16, 14); }
void TFontHDR::SetFontVel(uint16_t v) { Put(16, 14, v); }
// The two kinds order this field and FontVel differently: 16 then 18 in one, 14 and 12 in an FN
// header.
int16_t TFontHDR::defChar() const { return Get<int16_t>(18, 12); }
void TFontHDR::SetdefChar(int16_t v) { Put(18, 12, v); }
std::array<int16_t, 4> TFontHDR::MaxCell() const { return Get<std::array<int16_t, 4>>(20, 16); }
void TFontHDR::SetMaxCell(const std::array<int16_t, 4>& v) { Put(20, 16, v); }
int32_t TFontHDR::OfsLen() const { return Get<int32_t>(28, 24); }
void TFontHDR::SetOfsLen(int32_t v) { Put(28, 24, v); }
int32_t TFontHDR::VecLen() const { return Get<int32_t>(32, 28); }
void TFontHDR::SetVecLen(int32_t v) { Put(32, 28, v); }
int32_t TFontHDR::PomLen() const { return Get<int32_t>(36, 32); }
void TFontHDR::SetPomLen(int32_t v) { Put(36, 32, v); }
uint16_t TFontHDR::Fast() const { return Get<uint16_t>(40, 36); }
void TFontHDR::SetFast(uint16_t v) { Put(40, 36, v); }
uint16_t TFontHDR::Kom() const { return Get<uint16_t>(42, 38); }
void TFontHDR::SetKom(uint16_t v) { Put(42, 38, v); }

// Returns the whole field, including what follows the terminating zero, or an empty span if the
// header is too short. The span is invalid once Ffhdr is reallocated.
std::span<const uint8_t> TFontHDR::TxID() const {
    const size_t ofs = IsFN() ? 2088 : 44;
    if (ofs + GdsTxIDSize > Ffhdr.size())
        return {};
    return std::span<const uint8_t>(Ffhdr).subspan(ofs, GdsTxIDSize);
}

void TFontHDR::SetTxID(std::string_view v) {
    const size_t ofs = IsFN() ? 2088 : 44;
    if (ofs + GdsTxIDSize > Ffhdr.size())
        return;
    // Stops at the first zero in v and keeps one byte for the terminator, so a longer name is cut.
    // Bytes after the terminator keep their old values.
    const size_t n = std::min(FieldText(v.data(), v.size()).size(), size_t(GdsTxIDSize - 1));
    std::memcpy(Ffhdr.data() + ofs, v.data(), n);
    Ffhdr[ofs + n] = 0;
}

void TFontHDR::CopyTo(TFontHDR& target) const {
    // An empty target gets a zeroed header of this one's size and, for the FN kind, the character
    // table. A target that already has a header keeps its own table and length, and just the
    // fields below are overwritten.
    if (target.Ffhdr.empty()) {
        target.Ffhdr.assign(SizeHdr(), 0);
        target.ResTyp = ResTyp;
        if (IsFN() && Ffhdr.size() >= size_t(GdsFNCharTable + 256 * sizeof(TFNCharEnt)))
            std::copy_n(Ffhdr.begin() + GdsFNCharTable, 256 * sizeof(TFNCharEnt),
                        target.Ffhdr.begin() + GdsFNCharTable);
    }
    target.ResTyp = ResTyp;
    target.Put<uint16_t>(0, 0, ResTyp);
    target.SetID(ID());
    // The two fields that an FN header lacks.
    if (!IsFN()) {
        target.SetSizeHdr(Get<uint16_t>(4, -1));
        target.SetmaxChar(maxChar());
    }
    target.SetCodePg(CodePg());
    target.SetTyp(Typ());
    target.SetnChar(nChar());
    target.SetminChar(minChar());
    target.SetFontVel(FontVel());
    target.SetdefChar(defChar());
    target.SetMaxCell(MaxCell());
    target.SetOfsLen(OfsLen());
    target.SetVecLen(VecLen());
    target.SetPomLen(PomLen());
    target.SetFast(Fast());
    target.SetKom(Kom());
    const std::span<const uint8_t> name = TxID();
    target.SetTxID(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
}

} // namespace tarvo

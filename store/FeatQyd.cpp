/*
 * Keeps a catalogue of fixed-size feature records in memory and converts it to and from a
 * compressed stored form. Loading reads the header, checks the lengths, inflates both blocks into
 * temporary storage and then hands them to the object; after that the line symbols are resolved
 * and the indexes rebuilt. Saving runs the other way through MakeSetFeat, which also gives the
 * header its new counts. Lookups by number go through PosOfIDF, lookups by name through a second
 * table that stores positions in the first, so a change in the record order calls for
 * RebuildIndexes. The cursor (WRec) and the current feature (Fidf, FaFeat, iFeat) are separate
 * states; LookupIDF moves the second and tells the owner.
 */
#include "store/FeatQyd.h"

#include "display/GdsResFont.h"
#include "foundation/DStream.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <zlib.h>

namespace tarvo {

namespace {

// A view, not a copy: it holds as long as the records stay where they are. The records are packed,
// so their memory is exactly the bytes that get compressed.
template <class T> std::span<const uint8_t> RawBytes(std::span<const T> records) {
    return {reinterpret_cast<const uint8_t*>(records.data()), records.size_bytes()};
}

template <class T> std::span<uint8_t> RawBytes(std::vector<T>& records) {
    return {reinterpret_cast<uint8_t*>(records.data()), records.size() * sizeof(T)};
}

// Short strings byte by byte, a shorter one first when it is a prefix.
template <size_t N> CompareType CompShort(const TShortString<N>& a, const TShortString<N>& b) {
    // The length byte may come from a stored record, so it is capped at N to keep the comparison
    // inside Chars.
    const size_t la = std::min<size_t>(a.Len, N), lb = std::min<size_t>(b.Len, N);
    const int c = std::memcmp(a.Chars, b.Chars, std::min(la, lb));
    // With "AB" and "ABC" the two common bytes are equal, so the lengths 2 and 3 decide and "AB"
    // comes first. Differing bytes are ordered by their code, not by the alphabet.
    return c != 0 ? (c < 0 ? -1 : 1) : Cmp(la, lb);
}

// The line top numbers of the area topology have 16 groups.
constexpr int32_t top_MaxNum = 16;

} // namespace

EFeatError::EFeatError() : Exception("Chybný popis objektů (FEATURE)") {}

TFeaBinHdr EmptyFeaBinHdr() {
    TFeaBinHdr h;
    std::memcpy(h.MAG, "FEAT", 4);
    return h;
}

bool IsFeaBinHdr(const TFeaBinHdr& h) {
    return std::memcmp(h.MAG, "FEAT", 4) == 0;
}

// out is written after the last check, so a false result leaves it as it was.
bool SplitSetFeat(std::span<const uint8_t> body, TSetFeatBlocks& out) {
    if (body.size() < sizeof(TFeaBinHdr))
        return false;
    TFeaBinHdr h;
    std::memcpy(&h, body.data(), sizeof h);
    if (!IsFeaBinHdr(h))
        return false;
    // With CountLS 0 a nonzero ZLenLS is ignored; counting it would place the feature block too
    // far into the body.
    const uint32_t zls = h.CountLS > 0 ? h.ZLenLS : 0;
    // Added in 64 bits, because two 32-bit lengths could wrap round and pass the size check below.
    const uint64_t need = uint64_t(sizeof h) + zls + h.ZLenFE;
    if (need > body.size())
        return false;
    out.Hdr = h;
    out.ZLS = body.subspan(sizeof h, zls);
    out.ZFE = body.subspan(sizeof h + zls, h.ZLenFE);
    return true;
}

bool InflateFeatBlock(std::span<const uint8_t> z, std::span<uint8_t> target) {
    if (!target.empty())
        std::memset(target.data(), 0, target.size());
    // zlib counts its input and output in uInt, so a larger size would be cut by the casts below.
    if (z.size() > std::numeric_limits<uInt>::max() || target.size() > std::numeric_limits<uInt>::max())
        return false;
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        return false;
    s.next_in = const_cast<Bytef*>(z.data());
    s.avail_in = static_cast<uInt>(z.size());
    uint8_t none = 0; // zlib wants an output address even for no output
    s.next_out = target.empty() ? &none : target.data();
    s.avail_out = static_cast<uInt>(target.size());
    const int rc = inflate(&s, Z_FINISH);
    // Both conditions are needed: a stream that ends early leaves avail_out above 0, and one that
    // holds too much fills the target without reaching Z_STREAM_END.
    const bool complete = rc == Z_STREAM_END && s.avail_out == 0;
    inflateEnd(&s);
    return complete;
}

std::vector<uint8_t> DeflateFeatBlock(std::span<const uint8_t> raw) {
    // compressBound gives the largest size the result can take. compress2 then lowers len to the
    // size really used, and the buffer is cut to it.
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(len);
    if (compress2(out.data(), &len, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw platform::Exception("Chyba komprese popisu objektů");
    out.resize(len);
    return out;
}

std::vector<uint8_t> MakeSetFeat(const TFeaBinHdr& hdr, std::span<const TLineSymbRec> lineSymbols,
                                 std::span<const TFeatureRec> features) {
    TFeaBinHdr h = hdr;
    h.CountLS = static_cast<uint16_t>(lineSymbols.size());
    h.CountFE = static_cast<uint16_t>(features.size());
    std::vector<uint8_t> zls;
    if (!lineSymbols.empty())
        zls = DeflateFeatBlock(RawBytes(lineSymbols));
    // Done even without features: zlib gives a short valid stream for empty input, so ZLenFE is
    // not 0 then.
    const auto zfe = DeflateFeatBlock(RawBytes(features));
    h.ZLenLS = static_cast<uint32_t>(zls.size());
    h.ZLenFE = static_cast<uint32_t>(zfe.size());
    // One buffer written in place (g++ 12 misreads inserting a range that may be empty at -O2).
    std::vector<uint8_t> body(sizeof h + zls.size() + zfe.size());
    std::memcpy(body.data(), &h, sizeof h);
    // An empty vector may give a null pointer, which memcpy must not get even for a length of 0.
    if (!zls.empty())
        std::memcpy(body.data() + sizeof h, zls.data(), zls.size());
    if (!zfe.empty())
        std::memcpy(body.data() + sizeof h + zls.size(), zfe.data(), zfe.size());
    return body;
}

} // namespace tarvo

namespace tarvo {

// The catalogue.

TFeatureQYD::TFeatureQYD(TAbstractRepos* AOwn)
    : FOwn(AOwn), FM(std::make_unique<TMemRec>(uint16_t(sizeof(TFeatureRec)), 0, 128)),
      JmInd(std::make_unique<TMemRec>(uint16_t(sizeof(TFeatNameRec)), 0, 128)) {
    NulFeat.Name.Assign("????");
    NulFeat.Hint.Assign(Utf8ToAnsi("Neznámý objekt"));
    NulFeat.Lvl = 63;
    NulFeat.dh.PenC = 15;
    NulFeat.dh.BruS = 1;
    NulFeat.KrAtr = 1;
    IsEdLineVFK.SetSize(1);
}

// The owner, the last feature of each kind and FaFeat are not taken from Source. Hdr has to be
// copied before RebuildIndexes, which sizes the edit set from its count.
void TFeatureQYD::CopyFrom(TFeatureQYD& Source) {
    Hdr = Source.Hdr;
    FM = TMemRec::CreateCopy(*Source.FM);
    PLS = Source.PLS;
    // 65535 marks "nothing looked up yet", so the next SetIDF, even with the number used before,
    // does a real lookup in the new table.
    Fidf = 65535;
    iFeat = -1;
    // The old table is gone, and WRec pointed into its memory.
    WRec = nullptr;
    RebuildIndexes();
}

std::unique_ptr<TMemRec> TFeatureQYD::FMCreateCopy() {
    return TMemRec::CreateCopy(*FM);
}

// Has to follow every cursor move, or WRec would still point at the earlier record. Off either end
// of the table it is null.
void TFeatureQYD::TakeWRec() {
    WRec = FM->Eof() || FM->Bof() ? nullptr : static_cast<TFeatureRec*>(FM->WRecPtr);
}

void TFeatureQYD::First() {
    FM->First();
    TakeWRec();
}

void TFeatureQYD::Next() {
    FM->Next();
    TakeWRec();
}

void TFeatureQYD::SetCurRec(int32_t Value) {
    FM->SetCurRec(Value);
    TakeWRec();
}

bool TFeatureQYD::FindFeat(uint16_t AIDF) {
    TFeatureRec key;
    // Filling in the number is enough while the table is ordered by CompIDF, which reads nothing
    // else.
    key.IDF = AIDF;
    return FMGotoKey(key);
}

bool TFeatureQYD::FMGotoKey(const TFeatureRec& key) {
    if (!FM->Comp() || !FM->GotoKey(&key)) {
        WRec = nullptr;
        return false;
    }
    WRec = static_cast<TFeatureRec*>(FM->WRecPtr);
    return WRec != nullptr;
}

int32_t TFeatureQYD::SearchIDF(uint16_t Value) {
    TFeatureRec key;
    key.IDF = Value;
    return FM->Comp() && FM->BinSearch(&key) ? FM->FindInd() : -1;
}

void TFeatureQYD::SetIDF(uint16_t Value) {
    // After a failed lookup Fidf is 0, not the number asked for. Asking for unknown 500 twice
    // therefore searches and notifies the owner twice, while SetIDF(0) after it does nothing.
    if (Value != Fidf)
        LookupIDF(Value);
}

void TFeatureQYD::RefreshIDF(uint16_t Value) {
    LookupIDF(Value);
}

void TFeatureQYD::LookupIDF(uint16_t Value) {
    iFeat = PosOfIDF(Value);
    if (iFeat >= 0) {
        Fidf = Value;
        FaFeat = Features()[size_t(iFeat)];
    } else {
        Fidf = 0;
        FaFeat = NulFeat;
    }
    // The mask keeps the index within the 128 entries: a kind byte of 0x82 lands in entry 2. A
    // failed lookup writes 0 to entry 0, the kind of NulFeat, and leaves the other kinds their
    // last feature.
    FActTypIDF[FaFeat.Typ & 0x7F] = Fidf;
    // Told about misses too, with number 0 and NulFeat.
    if (FOwn)
        FOwn->SynchronIDF(Fidf, FaFeat);
}

void TFeatureQYD::SetActTypIDF(TFeaTyp Value) {
    // A kind with no feature made current so far has 0 here, which leads to NulFeat.
    SetIDF(FActTypIDF[Value & 0x7F]);
}

TShortString<19> TFeatureQYD::NameKey(std::string_view Name) {
    TShortString<19> key;
    key.Assign(Utf8ToAnsi(Name));
    return key;
}

bool TFeatureQYD::GotoName(std::string_view Name) {
    TFeatNameRec key;
    key.Name = NameKey(Name);
    if (!JmInd->Comp() || !JmInd->BinSearch(&key))
        return false;
    const auto found = LoadFrom<TFeatNameRec>(JmInd->Memory() + size_t(JmInd->FindInd()) * sizeof key);
    // Add and direct access through FM_() change the table without touching the name index, so a
    // stored position is checked before use.
    if (found.Pos < 0 || found.Pos >= FM->Count())
        return false;
    SetCurRec(found.Pos);
    FaFeat = Features()[size_t(found.Pos)];
    iFeat = found.Pos;
    return true;
}

int32_t TFeatureQYD::GetTopN(uint16_t Value) {
    const int32_t pos = PosOfIDF(Value);
    return pos < 0 ? 0 : Features()[size_t(pos)].TopN;
}

int32_t TFeatureQYD::FindLyxFea(int32_t LyxFea) {
    const auto feats = Features();
    for (size_t i = 0; i < feats.size(); ++i)
        if (feats[i].LyxFea == LyxFea)
            return int32_t(i);
    return -1;
}

int32_t TFeatureQYD::FindMskT(uint32_t Msk, int32_t iMask, int32_t Start) {
    const auto feats = Features();
    // n counts from 1, so a Start of 0 or less begins at the first record. To go on after a hit,
    // pass n + 1.
    for (int32_t n = std::max(Start, 1); n <= int32_t(feats.size()); ++n) {
        const TFeatureRec& f = feats[size_t(n - 1)];
        if (f.TopN == iMask && f.MskT.M == Msk)
            return n;
    }
    return -1;
}

void TFeatureQYD::ReplaceHint(uint16_t AIDF, std::string_view newHint) {
    if (AIDF == 0)
        return;
    // Makes AIDF the current feature as a side effect; for an unknown number the current feature
    // becomes 0 and the table is not written.
    LookupIDF(AIDF);
    if (Fidf != AIDF)
        return;
    FaFeat.Hint.Assign(Utf8ToAnsi(newHint));
    std::memcpy(FM->Memory() + size_t(iFeat) * sizeof FaFeat, &FaFeat, sizeof FaFeat);
    // The lookup above has already sent the record with its old hint, so the owner needs it again.
    if (FOwn)
        FOwn->SynchronIDF(Fidf, FaFeat);
}

bool TFeatureQYD::Add(const TFeatureRec& Value) {
    const int32_t before = FM->Count();
    FM->AppendRecord(&Value);
    if (FM->Count() == before)
        return true; // a sorted table keeps one record of a number
    // The first record sets both limits, since a minimum taken against the header's initial 0
    // would stay 0. Adding 5 and then 9 to an empty catalogue gives 5 and 5, then 5 and 9.
    if (Hdr.CountFE == 0) {
        Hdr.MinFea = Hdr.MaxFea = Value.IDF;
    } else {
        Hdr.MinFea = std::min(Hdr.MinFea, Value.IDF);
        Hdr.MaxFea = std::max(Hdr.MaxFea, Value.IDF);
    }
    Hdr.CountFE = uint16_t(FM->Count());
    return true;
}

CompareType TFeatureQYD::CompIDF(const void* p1, const void* p2) const {
    // IDF is the first member of the packed record, so its two bytes are read straight from the
    // start of either record.
    return Cmp(LoadFrom<uint16_t>(p1), LoadFrom<uint16_t>(p2));
}

CompareType TFeatureQYD::CompName(const void* p1, const void* p2) const {
    return CompShort(static_cast<const TFeatureRec*>(p1)->Name, static_cast<const TFeatureRec*>(p2)->Name);
}

CompareType TFeatureQYD::CompJmName(const void* p1, const void* p2) const {
    return CompShort(static_cast<const TFeatNameRec*>(p1)->Name, static_cast<const TFeatNameRec*>(p2)->Name);
}

void TFeatureQYD::ToStrList(TFeaTyp aTyp, const TSetByte& ms, TFeatNameList* st, bool cl) {
    if (!st)
        return;
    if (cl)
        st->clear();
    for (const TFeatureRec& f : Features())
        if (f.Typ == aTyp && (ms.none() || ms[f.mu1]))
            st->emplace_back(AnsiToUtf8(f.Name.Str()), f.IDF);
}

std::unique_ptr<TMemRec> TFeatureQYD::ToMemRec(TFeaTyp aTyp, const TSetByte& ms) {
    auto m = std::make_unique<TMemRec>(uint16_t(sizeof(TFeatureRec)), 0, 64);
    for (const TFeatureRec& f : Features())
        if (f.Typ == aTyp && (ms.none() || ms[f.mu1]))
            m->AppendRecord(&f);
    m->Post();
    return m;
}

void TFeatureQYD::DelIdfFromList(int32_t Idf, TFeatNameList& stl) {
    if (!FOwn || FOwn->IdfIdOpu == 0)
        return;
    // Takes out the first match; a second item with the same number would stay.
    const auto it =
        std::find_if(stl.begin(), stl.end(), [&](const auto& item) { return item.second == Idf; });
    if (it != stl.end())
        stl.erase(it);
}

void TFeatureQYD::RebuildIndexes() {
    // Must come first: it puts the records in number order, and the positions stored in the name
    // index below refer to that order.
    FM->SetComp(MethodComp(*this, &TFeatureQYD::CompIDF));
    const auto feats = Features();
    // No comparator while the entries are written by position; setting it again at the end sorts
    // them. Features 0 "Zeď" and 1 "Alej" are written in that order and end up as Alej with Pos 1,
    // then Zeď with Pos 0.
    JmInd->SetComp(nullptr);
    JmInd->SetCount(int32_t(feats.size()));
    int32_t maxTop = 0;
    for (size_t i = 0; i < feats.size(); ++i) {
        const TFeatNameRec rec{feats[i].Name, int32_t(i)};
        std::memcpy(JmInd->Memory() + i * sizeof rec, &rec, sizeof rec);
        if (feats[i].Typ == Fea_Line)
            maxTop = std::max<int32_t>(maxTop, feats[i].TopN);
    }
    JmInd->SetComp(MethodComp(*this, &TFeatureQYD::CompJmName));
    // A message at most: the catalogue stays loaded and usable with the larger number.
    if (maxTop > top_MaxNum && ReposPorts().ShowMessage)
        ReposPorts().ShowMessage("FeatQyd : MaxTop>top_MaxNum");
    IsEdLineVFK = TEBits();
    // Bit n belongs to feature n, so 10 features need 11 bits, bit 0 standing for no feature.
    IsEdLineVFK.SetSize(Hdr.CountFE + 1);
}

bool TFeatureQYD::IsEdLineVFKBit(uint16_t idf) const {
    return idf < IsEdLineVFK.Size() && IsEdLineVFK.GetBit(idf);
}

// Storage.

std::vector<uint8_t> TFeatureQYD::SaveToMem() {
    // PLS is public and can differ in length from the header's count; the smaller of the two keeps
    // the span inside the vector.
    const size_t ls = std::min<size_t>(Hdr.CountLS, PLS.size());
    auto body = MakeSetFeat(Hdr, std::span<const TLineSymbRec>(PLS.data(), ls), Features());
    // Takes back the counts and compressed lengths that MakeSetFeat put into its own copy of the
    // header.
    std::memcpy(&Hdr, body.data(), sizeof Hdr);
    return body;
}

void TFeatureQYD::SaveToStream(platform::TStream& s) {
    const auto body = SaveToMem();
    s.WriteBuffer(body.data(), int32_t(body.size()));
}

void TFeatureQYD::SaveToBin(const std::string& jm) {
    TEMemoryStream m("", platform::fmCreate);
    // The whole form is built in memory first, so a compression error is raised before the file is
    // written.
    SaveToStream(m);
    m.SaveToFile(jm);
}

void TFeatureQYD::LoadChecked(std::span<const uint8_t> M) {
    TFeaBinHdr h;
    if (M.size() < sizeof h)
        throw EFeatError();
    std::memcpy(&h, M.data(), sizeof h);
    if (!IsFeaBinHdr(h))
        throw EFeatError();
    if (h.verze < 2) {
        // First layout: the name stood in the 15 bytes from offset 24.
        char name[15];
        // In this layout the name covers ID, rezerva and the first three bytes of hint (offsets 24
        // to 38). It is therefore moved to hint before ID and rezerva get their new contents.
        std::memcpy(name, M.data() + 24, sizeof name);
        std::memcpy(h.hint, name, sizeof name);
        h.hint[15] = 0;
        std::memcpy(h.ID, "KATF", 4);
        std::memset(h.rezerva, 0, sizeof h.rezerva);
    }
    TSetFeatBlocks blocks;
    if (h.CountLS > 255 || !SplitSetFeat(M, blocks))
        throw EFeatError();
    std::vector<TLineSymbRec> pls(h.CountLS);
    if (!pls.empty() && !InflateFeatBlock(blocks.ZLS, RawBytes(pls)))
        throw EFeatError();
    auto fm = std::make_unique<TMemRec>(uint16_t(sizeof(TFeatureRec)), 0, 128);
    fm->SetCount(h.CountFE);
    // With no features the block is not inflated, so its contents are not checked.
    if (h.CountFE > 0 &&
        !InflateFeatBlock(blocks.ZFE, {fm->Memory(), size_t(h.CountFE) * sizeof(TFeatureRec)}))
        throw EFeatError();
    // Everything that can raise EFeatError lies above; from here the three parts are replaced
    // together.
    Hdr = h;
    PLS = std::move(pls);
    FM = std::move(fm);
}

void TFeatureQYD::LoadFromMem(std::span<const uint8_t> M) {
    LoadChecked(M);
    // Reached after a successful load only. The old number, position and record pointer belong to
    // the table just replaced.
    Fidf = 65535;
    iFeat = -1;
    WRec = nullptr;
    if (!PLS.empty())
        ResolveLineSymbols();
    RebuildIndexes();
}

std::vector<uint8_t> TFeatureQYD::ReadStored(platform::TStream& s) {
    std::vector<uint8_t> buf(sizeof(TFeaBinHdr));
    if (s.Read(buf.data(), int32_t(buf.size())) != int32_t(buf.size()))
        throw EFeatError();
    const auto h = LoadFrom<TFeaBinHdr>(buf.data());
    if (!IsFeaBinHdr(h))
        throw EFeatError();
    const int64_t data = int64_t(h.ZLenLS) + h.ZLenFE;
    // The first test keeps a damaged length from causing a huge allocation, the second keeps
    // header and data within the int32_t counts that Read takes.
    if (data > s.Size() - s.Position() || data > std::numeric_limits<int32_t>::max() - int64_t(sizeof h))
        throw EFeatError();
    buf.resize(buf.size() + size_t(data));
    // Reads both lengths even when CountLS is 0; SplitSetFeat accepts the surplus bytes at the
    // end. The stream is left just behind the catalogue.
    if (s.Read(buf.data() + sizeof h, int32_t(data)) != int32_t(data))
        throw EFeatError();
    return buf;
}

void TFeatureQYD::LoadFromStream(platform::TStream& s) {
    LoadFromMem(ReadStored(s));
}

void TFeatureQYD::LoadFromBin(const std::string& jm) {
    TEFileStream f(jm, platform::fmOpenRead | platform::fmShareDenyNone);
    LoadFromStream(f);
}

int32_t TFeatureQYD::LyxFeatVerze(const std::string& jm) {
    TEFileStream f(jm, platform::fmOpenRead | platform::fmShareDenyNone);
    TFeaBinHdr h;
    // Reads the header alone; a file shorter than its 52 bytes gives -1.
    if (f.Read(&h, int32_t(sizeof h)) != int32_t(sizeof h))
        return -1;
    return h.verze;
}

void TFeatureQYD::ResolveLineSymbols() {
    TGdsResFont* lib = GdsFontLib();
    for (TLineSymbRec& ls : PLS) {
        const int32_t i = ls.ILS != 0 && lib ? lib->IndexOfMpSymb(ls.fnt, AnsiToUtf8(ls.zns.Str())) : 0;
        // The stored ISY is always overwritten. An index of 12 is kept, while 300, a negative
        // index or a style with ILS 0 gives 0.
        ls.ISY = i >= 1 && i <= 255 ? uint16_t(i) : 0;
    }
}

} // namespace tarvo

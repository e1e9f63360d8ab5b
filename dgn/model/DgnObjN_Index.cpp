// The element index of the model: one scan of the file at open, reading the 28-byte headers and only
// the few special elements and shared-cell definitions whole.
#include "dgn/model/DgnObjN.h"

#include "dgn/model/DgnObjN_ShrCell.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/lVybOci.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Text.h" // StrToRad50Words

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

constexpr int32_t ShrDefBytes = 180;     // a shared-cell definition up to its name and kind
constexpr int32_t LevelEntryBytes = 104; // one level-name entry

// Special elements noted by their index numbers.
struct TDgnSpecial {
    int32_t ColorTable = 0;
    int32_t LevelSymb = 0;
    int32_t FillSetting = 0;
    std::array<int32_t, 2> LevelNames{};
};

uint32_t OkoIDValue(const TLOkoID& o) {
    return o.L;
}

// A zero-terminated text of at most max characters inside [p, end).
std::string ZText(const uint8_t* p, const uint8_t* end, size_t max) {
    std::string s;
    while (p < end && *p != 0 && s.size() < max)
        s += static_cast<char>(*p++);
    return s;
}

} // namespace

// Walks the file from offset 0 by each element's own length. An element that is not deleted adds
// one record to AdrFil and one box to AdrCells, so both are numbered alike. Special elements are
// only noted on the way and loaded after the scan, because ReadElemBytes finds them through the
// finished index. On a failure the index is dropped, ErrWriteDgn is set and an EDgnError goes to
// the caller.
void TDgnObj::BuildElemIndex() {
    TypArr.fill(0);
    LvlArr.fill(0);
    AdrCells.Clear();
    try {
        AdrFil = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, sizeof(TDgnElAdr), styBuffered);
    } catch (const std::exception& e) {
        // Without its index the model would show an empty design: the cause is raised instead.
        ErrWriteDgn = true;
        throw EDgnError(e.what());
    }
    TDgnSpecial special;
    int32_t nLevelNames = 0;
    const int64_t size = DgnFil->GetSize();
    int64_t pos = 0;
    std::vector<uint8_t> body;
    try {
        AdrEnd = 0;
        while (pos < size) {
            std::array<uint8_t, DgnHeaderBytes> h{};
            DgnFil->Seek(pos, TSeekOrigin::soBeginning);
            // The end marker needs only two bytes and may be the last thing in the file, so it is
            // tested before a whole header is demanded.
            if (size - pos >= 2 && (DgnFil->Read(h.data(), 2), h[1] == DgnEndMarker)) {
                ++TypArr[DgnEndMarker];
                AdrEnd = pos;
                break;
            }
            if (size - pos < DgnHeaderBytes)
                throw EDgnError("Chybne dgn");
            DgnFil->Read(h.data() + 2, DgnHeaderBytes - 2);
            // The length word counts the 16-bit words after the first two: 16 gives 36 bytes. Even
            // 0 gives 4, so pos moves on at each turn and the loop ends.
            const int32_t len = DgnLoadU16(h.data() + 2) * 2 + 4;
            // An element that runs past the end of the file ends the scan; new elements go there.
            if (len > size - pos)
                break;
            // Follows deleted elements too, so after a cut-off tail it stands right behind the
            // last whole element.
            AdrEnd = pos + len;
            ++numele;
            const uint8_t lev = h[0];
            const uint8_t typByte = h[1];
            // The high bit marks a deleted element: it counts in numele but gets no record, box or
            // type count.
            if (typByte & 0x80) {
                pos += len;
                continue;
            }
            // Numbers start at 1, which leaves 0 in TDgnSpecial free to mean that no such element
            // was met.
            const int32_t ind = AdrFil->NumRec() + 1;
            TDgnElAdr a;
            a.eTyp = typByte;
            // Bit 0x40 is dropped; the component mark 0x80 stays with the level.
            a.eLev = static_cast<uint8_t>(lev & ~0x40);
            a.eLen = static_cast<uint16_t>(len);
            a.DAdr = static_cast<uint32_t>(pos);
            // The element's own range for the walks by area; an element without one is in every answer
            // and its cell window decides.
            TDRect box{1, 1, 0, 0};
            // Reads on from where the header ended, so it can be called once per element and
            // before any other seek. The caller makes sure that n is not above len; an n below the
            // header size just cuts the copy.
            const auto readBody = [&](int32_t n) {
                body.assign(h.begin(), h.end());
                body.resize(static_cast<size_t>(n));
                if (n > DgnHeaderBytes)
                    DgnFil->Read(body.data() + DgnHeaderBytes, n - DgnHeaderBytes);
            };
            // The level byte is compared whole, so an element with the component mark is not
            // taken. Of several elements of a kind the last one counts, except for level names,
            // where the first two are kept.
            if (typByte == 5 && lev == 1)
                special.ColorTable = ind;
            else if (typByte == 10 && lev == 0)
                special.LevelSymb = ind;
            else if (typByte == 66 && lev == 6 && nLevelNames < 2)
                special.LevelNames[nLevelNames++] = ind;
            else if (typByte == 66 && lev == 9)
                special.FillSetting = ind;
            else if (typByte == 66 && lev == 23)
                Ind_Ustyl = ind;
            else if (typByte == 66 && lev == 24)
                Ind_TAG_SET = ind;
            if (typByte == 34) {
                // A new definition ends the one before it, even when it is itself too short to
                // open another.
                ShrCellObj->CloseDef();
                // A definition too short for its name and kind is indexed but defines nothing.
                if (len >= ShrDefBytes) {
                    readBody(ShrDefBytes);
                    // Six characters are what two Radix-50 words hold, three in each.
                    const std::vector<uint16_t> id =
                        StrToRad50Words(ZText(&body[164], body.data() + ShrDefBytes, 6), 2);
                    ShrCellObj->StartDef({id[0], id[1]}, body[171], DgnLoadU16(&body[36]), a.DAdr);
                }
                ++TypArr[typByte];
            } else if ((lev & 0x80) && ShrCellObj->DefOpen()) {
                // Components of an open definition go to that definition. They are indexed, but
                // with an empty box, and enter neither the type and level counts nor the limits of
                // the drawing.
                readBody(len);
                ShrCellObj->AddComponent(body.data(), len);
            } else {
                // Whatever is not a component of the open definition ends it.
                ShrCellObj->CloseDef();
                ++TypArr[typByte];
                if (DgnIndexGrafType(typByte)) {
                    int32_t level = lev & 63;
                    if (typByte == 2) {
                        // A cell header has a level map of four words at byte 44 instead of one
                        // level. Level 0 keeps a header too short for the map out of the level
                        // counts.
                        level = 0;
                        if (len >= 52) {
                            readBody(52);
                            level = DgnFirstLevel({DgnLoadU16(&body[44]), DgnLoadU16(&body[46]),
                                                   DgnLoadU16(&body[48]), DgnLoadU16(&body[50])});
                        }
                    }
                    if (level > 0 || typByte != 2)
                        if (level < static_cast<int32_t>(LvlArr.size()))
                            ++LvlArr[static_cast<size_t>(level)];
                    // Bytes 4 to 27 hold the low x, y, z and then the high x, y, z.
                    std::array<int32_t, 6> r;
                    for (int i = 0; i < 6; ++i)
                        r[i] = DgnSwapWordsOfs(DgnLoadU32(h.data() + 4 + 4 * i));
                    TLOkoLim lim = TLOciSite::NulOkoLim();
                    // A low x at the largest integer or above the high x means that there is no
                    // range: the box stays empty and the limits null.
                    if (r[0] < 2147483647 && r[0] <= r[3]) {
                        box = {double(r[0]), double(r[1]), double(r[3]), double(r[4])};
                        // FDgnLim leaves components out, while Lim_Dgn below takes them in.
                        if (!(lev & 0x80)) {
                            LRectIncludeXY(r[0], r[1], FDgnLim);
                            LRectIncludeXY(r[3], r[4], FDgnLim);
                        }
                        for (int i = 0; i < 3; ++i) {
                            Lim_Dgn[i] = std::min(Lim_Dgn[i], r[i]);
                            Lim_Dgn[i + 3] = std::max(Lim_Dgn[i + 3], r[i + 3]);
                        }
                        lim = Oci->XY_OkoL({r[0], r[1]});
                        Oci->XYToOkoL({r[3], r[4]}, lim);
                    }
                    a.eLim = {OkoIDValue(lim.p1), OkoIDValue(lim.p2)};
                }
            }
            AdrFil->AddRec(&a);
            AdrCells.Add(box);
            pos += len;
        }
    } catch (const EDgnError&) {
        // An EDgnError keeps its own text; the next handler turns other failures, such as a failed
        // read, into one.
        AdrFil.reset();
        AdrCells.Clear();
        ErrWriteDgn = true;
        throw;
    } catch (const std::exception&) {
        AdrFil.reset();
        AdrCells.Clear();
        ErrWriteDgn = true;
        throw EDgnError("Chybne dgn");
    }
    AdrCells.Build();
    if (special.ColorTable)
        LoadColorTable(special.ColorTable);
    // Cleared first, so that a file without this element, or with one too short, keeps nothing
    // from a model loaded before.
    SymbLvl.fill(0);
    SymbMask = 0;
    if (special.LevelSymb)
        LoadLevelSymbology(special.LevelSymb);
    if (special.FillSetting)
        LoadFillSetting(special.FillSetting);
    for (int32_t ind : special.LevelNames)
        if (ind)
            LoadLevelNames(ind);
    ShrCellObj->Sort();
}

// Gives the whole element of record Ind, or no bytes when the record is missing or the read fails.
// The loaders below need no error path of their own: to them a failure looks like an element that
// is too short.
std::vector<uint8_t> TDgnObj::ReadElemBytes(int32_t Ind) const {
    TDgnElAdr a;
    std::vector<uint8_t> b;
    if (!ReadAdr(Ind, a))
        return b;
    try {
        b.resize(a.eLen);
        DgnFil->Seek(a.DAdr, TSeekOrigin::soBeginning);
        DgnFil->Read(b.data(), a.eLen);
    } catch (const std::exception&) {
        b.clear();
    }
    return b;
}

void TDgnObj::LoadColorTable(int32_t Ind) {
    const std::vector<uint8_t> b = ReadElemBytes(Ind);
    // The 256 colours of three bytes start here, so an element below 38 + 768 = 806 bytes changes
    // nothing.
    constexpr size_t first = 38;
    if (b.size() < first + 256 * 3)
        return;
    std::array<TRgbTriple, 256> t;
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = {b[first + 3 * i], b[first + 3 * i + 1], b[first + 3 * i + 2]};
    PaletteToColorTable(t, MapColor);
    const TRgbTriple white = {255, 255, 255};
    // Entry 0 is the background and entry i belongs to colour i - 1. White on a white background
    // could not be seen, so it is drawn black: a white entry 5 changes MapColor[4].
    if (t[0] == white)
        for (size_t i = 1; i < t.size(); ++i)
            if (t[i] == white)
                MapColor[i - 1] = platform::clBlack;
}

void TDgnObj::LoadLevelSymbology(int32_t Ind) {
    const std::vector<uint8_t> b = ReadElemBytes(Ind);
    if (b.size() < 28 + SymbLvl.size() * 2)
        return;
    for (size_t i = 0; i < SymbLvl.size(); ++i)
        SymbLvl[i] = DgnLoadU16(&b[28 + 2 * i]);
    // Only bit 0 is flipped: a stored 0 gives mask 1 and a stored 1 gives 0.
    SymbMask = b[24] ^ 1;
}

void TDgnObj::LoadFillSetting(int32_t Ind) {
    const std::vector<uint8_t> b = ReadElemBytes(Ind);
    // An element that does not reach byte 52 sets JeFill to false instead of leaving it as it was.
    JeFill = b.size() > 52 && b[52] != 0;
}

void TDgnObj::LoadLevelNames(int32_t Ind) {
    const std::vector<uint8_t> b = ReadElemBytes(Ind);
    if (b.size() < 42 || DgnLoadU16(&b[38]) != 0)
        return;
    const int32_t count = DgnLoadU16(&b[40]);
    if (count != 0)
        LevelNameFlag = true;
    const uint8_t* end = b.data() + b.size();
    for (int32_t k = 0; k < count; ++k) {
        // Entries follow the count at byte 40 without gaps: entry 2 starts at 42 + 2 * 104 = 250.
        const size_t e = 42 + static_cast<size_t>(k) * LevelEntryBytes;
        // Entries that do not fit the element are not read.
        if (e + LevelEntryBytes > b.size())
            break;
        const uint16_t level = DgnLoadU16(&b[e]);
        // The level comes from the file and is used as an index, so one outside the table is
        // passed over.
        if (level >= LevelName.size())
            continue;
        // The blank is added even when the description is empty.
        LevelName[level] = ZText(&b[e + 2], end, 17) + " " + ZText(&b[e + 36], end, 62);
    }
}

// Entries start at byte 40, each a 32-bit number and a zero-terminated name, until a number 0 or
// fewer than 4 bytes are left. Number 7 with the name "ab" takes 4 + 3 bytes, so the next entry is
// at 47. A name without its zero runs to the end of the element, and p then lies beyond len, which
// ends the loop. With len 0 the pointer is not read, so it may be null.
std::vector<std::pair<int32_t, std::string>> TDgnObj::StyleNameEntries(const uint8_t* e, size_t len) {
    std::vector<std::pair<int32_t, std::string>> r;
    size_t p = 40;
    while (p + 4 <= len) {
        const auto sid = static_cast<int32_t>(DgnLoadU32(e + p));
        if (sid == 0)
            break;
        p += 4;
        const size_t z = static_cast<size_t>(std::find(e + p, e + len, 0) - e);
        r.emplace_back(sid, std::string(reinterpret_cast<const char*>(e + p), z - p));
        p = z + 1;
    }
    return r;
}

// Appends to StyleName without clearing it, so a second call would list the names twice. A missing
// element gives no bytes and so no names.
void TDgnObj::LoadStyleNames() {
    const std::vector<uint8_t> b = ReadElemBytes(Ind_Ustyl);
    for (const auto& [sid, name] : StyleNameEntries(b.data(), b.size())) {
        TDgnStyleName s;
        s.SID = sid;
        s.Snam.Assign(name);
        StyleName->AppendRecord(&s);
        StyleName->Post();
    }
}

} // namespace tarvo

// One font of the library in memory: loading, characters, symbols, text size and listings.
#include "formats/GdsResF.h"

#include "foundation/DStream.h"
#include "platform/Format.h"

#include <algorithm>

namespace tarvo {

namespace {

// Raises the stream's read error unless count bytes from pos lie inside the file.
void NeedBytes(int64_t pos, int64_t count, int64_t fileSize) {
    if (pos < 0 || count < 0 || pos + count > fileSize)
        throw platform::EReadError();
}

// Reads from the current position and leaves the stream behind the block, so consecutive calls
// read adjacent blocks. The length is checked before the buffer is made: a negative or too large
// one raises the read error instead of reaching the allocation.
std::vector<uint8_t> ReadBlock(TEFileStream& f, int32_t len, int64_t fileSize) {
    NeedBytes(f.Position(), len, fileSize);
    std::vector<uint8_t> v(static_cast<size_t>(len));
    if (len > 0)
        f.ReadBuffer(v.data(), len);
    return v;
}

std::string SymName(const TGdsSymEnt& e) {
    // NameLen comes from the file and may exceed the field, so it is capped at the size of Name.
    return std::string(e.Name, std::min<size_t>(e.NameLen, sizeof e.Name));
}

} // namespace

TGdsFontM::TGdsFontM(TGdsResFile* aOwn) : TGdsResM(aOwn) {}

TGdsFontM::~TGdsFontM() {
    // Only the font that the directory position still refers to may clear the state. If another
    // font has been loaded there since, the entry belongs to that one and must stay.
    if (!Own || Own->Destroying() || (FS.stat & 2) == 0 || Own->EntryFont(FS.Ind) != this)
        return;
    const uint16_t id = FontID();
    // ResInd has 256 slots; a font with a higher number is recorded only in its directory entry.
    // Clearing bit 2 turns state 3 into 1.
    if (id <= 255)
        Own->ResInd[id].stat &= static_cast<uint16_t>(~2u);
    if (TGdsResEntry* e = Own->Entry(FS.Ind))
        e->St.stat &= static_cast<uint16_t>(~2u);
    Own->SetEntryFont(FS.Ind, nullptr);
}

void TGdsFontM::GdsLoadFont(int32_t N) {
    if (N < 0 || N >= Own->Count())
        throw GdsResError(platform::Format("Chybný index fontu %d%s%s", {N, "\r", Own->FileName()}));
    // The state stays 0 until MarkLoaded runs after the last read. When loading fails in between,
    // the destructor therefore leaves the library untouched.
    FS = {static_cast<uint16_t>(N), 0};
    TEFileStream f(Own->FileName(), fmOpenRead | fmShareDenyNone);
    const int64_t size = f.Size();
    const int64_t ofs = Own->Entry(N)->Ofs;
    NeedBytes(ofs, 4, size);
    f.SetPosition(ofs);
    uint16_t sig[2];
    f.ReadBuffer(sig, sizeof sig);
    // The signature is part of the header, so the position returns to the start and the header is
    // read whole.
    f.SetPosition(ofs);

    if (sig[0] == GdsSigFN) {
        fhdr.ResTyp = sig[0];
        fhdr.Ffhdr = ReadBlock(f, GdsHdrSizeFN, size);
        // This kind keeps its character table inside the header. It is copied into the common
        // descriptor form, with zeros for the fields it lacks, so that the other methods need not
        // tell the kinds apart.
        CharD.assign(256, TGdsCharDesc{0, 0, 0, 0, 0, 0, 0});
        for (size_t c = 0; c < 256; ++c) {
            TFNCharEnt t;
            std::memcpy(&t, fhdr.Ffhdr.data() + GdsFNCharTable + c * sizeof t, sizeof t);
            CharD[c] = {t.iCh, 0, t.CharP, t.CharW, t.CellW, 0, 0};
        }
    } else if (sig[0] == GdsSigFn) {
        fhdr.ResTyp = sig[0];
        fhdr.Ffhdr = ReadBlock(f, GdsHdrSizeFn, size);
        // Both limits must be covered: nChar 100 with maxChar 255 needs 256 descriptors. The file
        // size is checked before the table is resized.
        const int32_t n = std::max<int32_t>(fhdr.nChar(), fhdr.maxChar() + 1);
        NeedBytes(f.Position(), int64_t(n) * int64_t(sizeof(TGdsCharDesc)), size);
        CharD.resize(static_cast<size_t>(n));
        f.ReadBuffer(CharD.data(), n * int32_t(sizeof(TGdsCharDesc)));
        Mapping = false;
        if (fhdr.nChar() > 256) {
            const auto used = std::count_if(CharD.begin(), CharD.begin() + fhdr.nChar(),
                                            [](const TGdsCharDesc& d) { return d.iCh != GdsNoChar; });
            // A large table with gaps is taken as a mapping, where codes are searched by iCh
            // instead of used as positions. With nChar 1000, 850 used descriptors give 0.85 and
            // turn it on; 950 leave it off.
            Mapping = double(used) / fhdr.nChar() < 0.9;
        }
    } else {
        throw GdsResError(
            platform::Format("Chybný font  %d/%d%s%s", {N, int(sig[1]), "\r", Own->FileName()}));
    }

    // The three blocks follow the header and descriptors directly, so they must be read in this
    // order.
    VO = ReadBlock(f, fhdr.OfsLen(), size);
    VC = ReadBlock(f, fhdr.VecLen(), size);
    if (fhdr.PomLen() != 0)
        BR = ReadBlock(f, fhdr.PomLen(), size);
    SetKoef(fhdr.FontVel());
    MarkLoaded(N);
    SetCpg();
}

void TGdsFontM::MarkLoaded(int32_t N) {
    const uint16_t id = FontID();
    if (id <= 255)
        Own->ResInd[id].stat = 3;
    // Sets the references that the destructor takes back; bit 2 of the state marks them as
    // present.
    Own->Entry(N)->St.stat = 3;
    Own->SetEntryFont(N, this);
    FS.stat = 3;
}

void TGdsFontM::SetKoef(int32_t FontVel) {
    // Metres per font unit: the nominal cell divided by its height in units.
    Fkx = GdsPointSize / FontVel;
    if (fhdr.Typ() >= 16) {
        Fkx *= 1.05;
        nDhdr = fhdr.PomLen() / 8;
        // The offset block of a map-symbol font holds its symbol entries. For other fonts SyCount
        // is not set here and keeps its initial 0, so searches by name or id find nothing.
        SyCount = fhdr.OfsLen() / int32_t(sizeof(TGdsSymEnt));
    }
}

void TGdsFontM::SetCpg() {
    switch (fhdr.CodePg()) {
    case 852:
        cpg = &Tab1250852;
        break;
    case 867:
        cpg = &Tab1250Kam;
        break;
    case 0:
        cpg = &Tab1250Ascii;
        break;
    default:
        // No table means that the converted codes are used as they are; only then does Recode use
        // the font's own diameter sign.
        cpg = nullptr;
    }
}

int64_t TGdsFontM::GetSize() const {
    const int64_t body = int64_t(fhdr.OfsLen()) + fhdr.VecLen() + fhdr.PomLen();
    if (fhdr.IsFN())
        return body + GdsHdrSizeFN;
    // The same descriptor count as in loading. The other header kind has none to add, because its
    // table is part of the header.
    return body + GdsHdrSizeFn +
           int64_t(sizeof(TGdsCharDesc)) * std::max<int32_t>(fhdr.nChar(), fhdr.maxChar() + 1);
}

std::string TGdsFontM::Recode(std::string_view text) const {
    // The diameter sign has its own code in a font that draws it; elsewhere it is a character the
    // code page lacks.
    constexpr std::string_view Diameter = "\u2300";
    const bool diameter = !cpg && HasGlyph(GdsDiameterCode);
    std::string out;
    for (size_t from = 0;;) {
        // The sign is cut out before the conversion and the pieces around it are converted
        // separately. A text of the sign followed by 20 becomes GdsDiameterCode, 2, 0, or ?20 when
        // the font lacks the glyph.
        const size_t at = text.find(Diameter, from);
        const std::string part = Utf8ToAnsi(text.substr(from, at == std::string_view::npos ? at : at - from));
        out += cpg ? RecodeHighChars(*cpg, part) : part;
        if (at == std::string_view::npos)
            return out;
        out += diameter ? char(GdsDiameterCode) : '?';
        from = at + Diameter.size();
    }
}

// Characters

bool TGdsFontM::HasGlyph(uint16_t code) const {
    if (code >= CharD.size())
        return false;
    const TGdsCharDesc& d = CharD[code];
    // Index 0 can be a real glyph, but an all-zero descriptor holds it too; a width other than
    // zero tells them apart.
    return d.iCh != GdsNoChar && (d.iCh != 0 || d.CharW != 0);
}

// desc must lie inside CharD. The range test is what lets Glyph cut its span from VC without
// checks: offset 100 with 10 entries needs at least 140 bytes. On failure the earlier selection
// remains, so callers must heed the result.
bool TGdsFontM::SelectGlyph(uint16_t desc) {
    TGdsTxOfs o;
    if (!ReadGdsRec(VO, int64_t(CharD[desc].iCh) * int64_t(sizeof o), o) || o.Ofs < 0 || o.Count < 0 ||
        int64_t(o.Ofs) + 4 * int64_t(o.Count) > int64_t(VC.size()))
        return false;
    aCh = CharD[desc].iCh;
    nVe = o.Count;
    ChP = o.Ofs;
    return true;
}

bool TGdsFontM::StartChar(uint8_t ch) {
    iCH = ch;
    if (!HasGlyph(ch)) {
        // A missing space is not replaced by the default character; it stays a gap whose width the
        // caller decides. iCH is changed even when the result is false.
        if (ch == ' ' || fhdr.defChar() < 0)
            return false;
        iCH = static_cast<uint16_t>(fhdr.defChar());
        if (iCH >= CharD.size() || CharD[iCH].iCh == GdsNoChar)
            return false;
    }
    return SelectGlyph(iCH);
}

uint16_t TGdsFontM::PodejICH(uint16_t ch) const {
    if (!Mapping)
        return ch;
    // The binary search relies on descriptors in ascending order of iCh. With 3, 7 and 12, code 7
    // gives position 1, while 8 stops at 12 and gives GdsNoChar.
    const auto end = CharD.begin() + std::min<size_t>(fhdr.nChar(), CharD.size());
    const auto it = std::lower_bound(CharD.begin(), end, ch,
                                     [](const TGdsCharDesc& d, uint16_t c) { return d.iCh < c; });
    return it != end && it->iCh == ch ? static_cast<uint16_t>(it - CharD.begin()) : GdsNoChar;
}

bool TGdsFontM::StartSymb(uint16_t ch) {
    iCH = PodejICH(ch);
    // Unlike StartChar, a missing symbol is not replaced by the default character. nChar is tested
    // as well because CharD may be longer.
    if (iCH >= fhdr.nChar() || iCH >= CharD.size() || CharD[iCH].iCh == GdsNoChar)
        return false;
    return SelectGlyph(iCH);
}

TGlyphWalk TGdsFontM::Glyph() const {
    // The walk refers to the bytes of VC without copying them, so it must not outlive a reload of
    // the font. Each entry takes 4 bytes.
    return TGlyphWalk(std::span<const uint8_t>(VC).subspan(size_t(ChP), 4 * size_t(nVe)));
}

// Map symbols

bool TGdsFontM::SymEntry(int32_t k, TGdsSymEnt& e) const {
    return k >= 0 && k < SyCount && ReadGdsRec(VO, int64_t(k) * int64_t(sizeof e), e);
}

void TGdsFontM::StartMpSymb(int32_t s) {
    iEnt = 0;
    // The range is tested before the cast, since 65537 would otherwise wrap to symbol 1.
    iCH = s >= 0 && s <= 0xFFFF ? PodejICH(static_cast<uint16_t>(s)) : GdsNoChar;
    if (iCH >= std::max<int32_t>(fhdr.nChar(), fhdr.maxChar() + 1) || iCH >= CharD.size() ||
        CharD[iCH].iCh == GdsNoChar) {
        nEnt = 0;
        EPtr = -1;
        return;
    }
    StartMpSymbIndex(CharD[iCH].iCh);
}

void TGdsFontM::StartMpSymbIndex(int32_t k) {
    iEnt = 0;
    TGdsSymEnt e;
    if (!SymEntry(k, e)) {
        nEnt = 0;
        EPtr = -1;
        return;
    }
    aCh = static_cast<uint16_t>(k);
    nEnt = e.nEl;
    EPtr = nEnt != 0 ? e.Ofs : -1;
    TMZnElem el;
    // The first element is read as a trial, so an EPtr of 0 or more means an element that can be
    // read.
    if (EPtr >= 0 && !ReadGdsElem(VC, EPtr, el))
        EPtr = -1;
}

void TGdsFontM::NextElem() {
    TMZnElem el;
    if (!CurElem(el))
        return;
    ++iEnt;
    // An element takes a 4-byte header and 4 bytes per count: a count of 3 moves 16 bytes on.
    // After the last of nEnt elements, or at an unreadable one, the walk ends with -1.
    EPtr = iEnt < nEnt ? EPtr + 4 * (int64_t(el.Hdr.count) + 1) : -1;
    if (EPtr >= 0 && !ReadGdsElem(VC, EPtr, el))
        EPtr = -1;
}

bool TGdsFontM::CurElem(TMZnElem& e) const {
    return EPtr >= 0 && ReadGdsElem(VC, EPtr, e);
}

int32_t TGdsFontM::IndexOfMpSymb(std::string_view jm) const {
    const std::string key = Utf8ToAnsi(jm);
    TGdsSymEnt e;
    // Searched from the end, so of equal names the last entry wins. The result is the ID stored in
    // the entry, not its position.
    for (int32_t k = SyCount - 1; k >= 0; --k)
        if (SymEntry(k, e) && SymName(e) == key)
            return e.ID;
    return -1;
}

std::string TGdsFontM::NameOfMpSymbIndex(int32_t index) const {
    TGdsSymEnt e;
    return SymEntry(index, e) ? AnsiToUtf8(SymName(e)) : std::string();
}

int32_t TGdsFontM::IdToIndexMpSymb(int32_t id) const {
    TGdsSymEnt e;
    // With duplicate ids the last entry is returned.
    for (int32_t k = SyCount - 1; k >= 0; --k)
        if (SymEntry(k, e) && e.ID == id)
            return k;
    return -1;
}

std::string TGdsFontM::NameOfMpSymb(int32_t id) const {
    // An unknown id becomes -1, which SymEntry rejects, so the name is empty.
    return NameOfMpSymbIndex(IdToIndexMpSymb(id));
}

// Text size

TDPoint TGdsFontM::TextSize(std::string_view ATx, double ExtMez, int32_t& nr) {
    return TextSizeA(Utf8ToAnsi(ATx), ExtMez, nr);
}

// Measuring uses StartChar and so changes mpos, iCH and the selected glyph; a character being
// drawn must be selected again afterwards.
TDPoint TGdsFontM::TextSizeA(std::string_view ATx, double ExtMez, int32_t& nr) {
    const int32_t vel = fhdr.FontVel();
    TDPoint r{0, double(vel)};
    mpos = vel;
    nr = 1;
    if (ATx.empty())
        return r;
    double w = 0;
    // The last character is left out because it counts with its own width and no spacing. Cells of
    // 60 and 60, a last CharW of 50 and ExtMez 10 give 70 + 70 + 50 = 190.
    for (size_t i = 0; i + 1 < ATx.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(ATx[i]);
        if (c == 10) {
            ++nr;
            r.X = std::max(r.X, w);
            w = 0;
        } else if (c != 13) {
            if (StartChar(c))
                mpos = CharD[iCH].CellW;
            // A character without a glyph takes the cell of the one before it, or FontVel at the
            // beginning.
            w += mpos + ExtMez;
        }
    }
    double last = mpos;
    if (StartChar(static_cast<uint8_t>(ATx.back()))) {
        const TGdsCharDesc& d = CharD[iCH];
        last = d.CharW > 0 ? d.CharW : d.CellW;
    }
    r.X = std::max(r.X, w + last);
    // Each further line adds one and a half font heights: three lines with vel 100 give 400.
    r.Y = vel + 1.5 * (vel * (nr - 1));
    return r;
}

// Listings

void TGdsFontM::PisZnb(TGdsStrList& LST) const {
    LST.clear();
    const int32_t lo = fhdr.minChar(), hi = lo + fhdr.nChar();
    TGdsSymEnt own, named;
    for (int32_t i = 0; i < SyCount; ++i) {
        // Codes run from minChar over nChar places: 32 and 96 give 32 to 127, cut off at SyCount.
        if (i < lo || i >= hi || size_t(i) >= CharD.size() || CharD[size_t(i)].iCh == GdsNoChar)
            continue;
        if (SymEntry(CharD[size_t(i)].iCh, named) && SymEntry(i, own))
            LST.emplace_back(AnsiToUtf8(SymName(named)), own.ID);
    }
}

void TGdsFontM::PisFont1(std::vector<std::string>& LST) const {
    LST.clear();
    const int32_t end = fhdr.IsFN() ? SyCount : std::max<int32_t>(fhdr.nChar(), fhdr.maxChar() + 1);
    const double vel = fhdr.FontVel();
    for (int32_t i = 0; i < end && size_t(i) < CharD.size(); ++i) {
        const TGdsCharDesc& d = CharD[size_t(i)];
        if (i < fhdr.minChar() || i > fhdr.maxChar() || d.iCh == GdsNoChar)
            continue;
        const uint8_t b = static_cast<uint8_t>(i);
        // Control codes are shown as a blank so that they do not break the columns.
        const std::string ch = b < 32 ? std::string(" ") : AnsiToUtf8(std::string(1, char(b)));
        // The three widths are printed as fractions of the font height: a CellW of 60 with vel 100
        // appears as 0.60000.
        LST.push_back(platform::Format("%3d %3s %4d %4d %9.5f %9.5f %9.5f %4d %4d %s",
                                       {i, ch, int(d.iCh), int(d.ID), d.CharP / vel, d.CharW / vel,
                                        d.CellW / vel, int(d.r1), int(d.r2),
                                        fhdr.IsFN() ? std::string() : NameOfMpSymb(i)}));
    }
}

void TGdsFontM::PisFont() const {
    std::vector<std::string> lines;
    PisFont1(lines);
    ShowFontInfo("     CHR  ICH  ID    CharP     CharW     CellW    r1   r2 ", std::string(58, '-'), lines);
}

// Names

std::string TGdsFontM::NameAreaChar(uint16_t ofs) const {
    const std::span<const uint8_t> area = fhdr.TxID();
    // Offset 0 stands for no entry; an offset past the name area also gives an empty text.
    if (ofs == 0 || ofs >= area.size())
        return {};
    return AnsiToUtf8(std::string(1, static_cast<char>(area[ofs])));
}

std::string TGdsFontM::FontName() const {
    const std::span<const uint8_t> area = fhdr.TxID();
    // Without a terminating zero the name takes the whole area.
    const auto end = std::find(area.begin(), area.end(), uint8_t(0));
    return AnsiToUtf8(std::string(area.begin(), end));
}

std::string TGdsFontM::FastName() const {
    return NameAreaChar(fhdr.Fast());
}

std::string TGdsFontM::Komentar() const {
    return NameAreaChar(fhdr.Kom());
}

} // namespace tarvo

/*
 * Lays out font resources as bytes and joins them into a library file. DrsFontBytes builds the
 * offset table and vector data first, because the header stores their lengths, then puts header,
 * descriptors, offsets, vectors and attributes in a row. TDrsWriter serialises a font as it is
 * added, and Bytes places the resources back to back after the file header, with the directory
 * behind them. Offsets inside a resource count from the start of its vector data, those in the
 * directory from the start of the file.
 */
#include "formats/fontc/DrsWriter.h"

#include "formats/GdsResF.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"

#include <algorithm>
#include <limits>

namespace tarvo {

namespace {

// Symbol names are measured after this conversion, where "ě" takes one byte instead of the two of
// UTF-8.
std::string To1250(const std::string& utf8) {
    return Utf8ToCodePageEx(TCodePage::Cp1250, utf8, '?');
}

// Copies the object's memory as it stands, so the byte order and any struct padding of the build
// go into the file; T must be trivially copyable.
template <class T> void Append(std::vector<uint8_t>& out, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

// Offsets and lengths are signed 32-bit numbers in the layout; a plain cast of a larger size would
// store a wrong one.
int32_t CheckedLen(size_t n) {
    if (n > size_t(std::numeric_limits<int32_t>::max()))
        throw platform::EConvertError("Font data too large");
    return static_cast<int32_t>(n);
}

int16_t CheckedI16(size_t n) {
    if (n > size_t(std::numeric_limits<int16_t>::max()))
        throw platform::EConvertError("Too many points in a stroke");
    return static_cast<int16_t>(n);
}

// Offset table and vector data of a text font.
void TextBody(const TDrsFont& font, std::vector<uint8_t>& vo, std::vector<uint8_t>& vc) {
    for (const TDrsGlyph& g : font.Glyphs) {
        // Entries count pairs of 16-bit values: 3 for Lead, then for each stroke 1 for its kind
        // and point count and 1 for each point. One stroke of 5 points gives 3 + 1 + 5 = 9
        // entries, or 36 bytes, while the offset stored beside it is in bytes.
        size_t entries = 3;
        for (const TDrsStroke& s : g.Strokes)
            entries += 1 + s.Pts.size();
        Append(vo, TGdsTxOfs{CheckedLen(vc.size()), CheckedLen(entries)});
        for (int16_t v : g.Lead)
            Append(vc, v);
        for (const TDrsStroke& s : g.Strokes) {
            Append(vc, s.Kind);
            Append(vc, CheckedI16(s.Pts.size()));
            for (const auto& [v, u] : s.Pts) {
                Append(vc, v);
                Append(vc, u);
            }
        }
    }
}

// Offset table and vector data of a map-symbol font.
void SymbolBody(const TDrsFont& font, std::vector<uint8_t>& vo, std::vector<uint8_t>& vc) {
    for (const TDrsSymbol& sym : font.Symbols) {
        const std::string name = To1250(sym.Name);
        TGdsSymEnt e;
        if (name.size() > sizeof e.Name)
            throw platform::EConvertError(platform::Format("Symbol name too long: %s", {sym.Name}));
        if (sym.Elems.size() > 0xFFFF)
            throw platform::EConvertError(platform::Format("Too many elements: %s", {sym.Name}));
        e.NameLen = static_cast<uint8_t>(name.size());
        std::copy(name.begin(), name.end(), e.Name);
        e.ID = sym.ID;
        e.nEl = static_cast<uint16_t>(sym.Elems.size());
        e.Ofs = CheckedLen(vc.size());
        Append(vo, e);
        for (const TDrsElem& el : sym.Elems) {
            // Units are pairs of 16-bit values, rounded up: 7 values make 4 units, and the zero
            // appended below fills the last one. The element header keeps the count in one byte,
            // hence the limit of 255.
            const size_t units = (el.Vals.size() + 1) / 2;
            if (units > 255)
                throw platform::EConvertError(platform::Format("Element too long: %s", {sym.Name}));
            Append(vc, TMZnElHdr{el.etyp, static_cast<uint8_t>(units), el.edhr});
            for (int16_t v : el.Vals)
                Append(vc, v);
            if (el.Vals.size() % 2 != 0)
                Append(vc, int16_t(0));
        }
    }
}

} // namespace

void TDrsFont::SetGlyph(uint16_t code, TDrsGlyph g, int16_t CellW, int16_t CharW) {
    if (Desc.size() <= code)
        Desc.resize(size_t(code) + 1);
    // Glyphs.size() is the index that g is about to get, so this line must come before the
    // push_back. Setting a code again points it at the new glyph and leaves the former one in
    // Glyphs.
    Desc[code] = {static_cast<uint16_t>(Glyphs.size()), 0, 0, CharW, CellW, 0, 0};
    Glyphs.push_back(std::move(g));
}

std::string DrsNameArea(const std::string& name) {
    return To1250(name);
}

std::vector<uint8_t> DrsFontBytes(const TDrsFont& font) {
    std::vector<uint8_t> vo, vc;
    // Typ alone decides the body: from 16 up the Symbols are written, below that the Glyphs.
    if (font.IsSymbolFont())
        SymbolBody(font, vo, vc);
    else
        TextBody(font, vo, vc);

    const uint16_t nChar = font.nChar.value_or(static_cast<uint16_t>(font.Desc.size()));
    const uint16_t maxChar =
        font.maxChar.value_or(static_cast<uint16_t>(font.Desc.empty() ? 0 : font.Desc.size() - 1));
    TFontHDR h;
    h.ResTyp = font.OldKind ? GdsSigFN : GdsSigFn;
    h.Ffhdr.assign(font.OldKind ? GdsHdrSizeFN : GdsHdrSizeFn, 0);
    std::memcpy(h.Ffhdr.data(), &h.ResTyp, 2);
    h.SetID(font.ID);
    h.SetSizeHdr(GdsHdrSizeFn);
    h.SetCodePg(font.CodePg);
    h.SetTyp(font.Typ);
    h.SetnChar(nChar);
    h.SetminChar(font.minChar);
    h.SetmaxChar(maxChar);
    h.SetFontVel(font.FontVel);
    h.SetdefChar(font.defChar);
    h.SetMaxCell(font.MaxCell);
    h.SetOfsLen(CheckedLen(vo.size()));
    h.SetVecLen(CheckedLen(vc.size()));
    h.SetPomLen(CheckedLen(font.Attrs.size()));
    h.SetFast(font.Fast);
    h.SetKom(font.Kom);
    const size_t nameOfs = font.OldKind ? 2088 : 44;
    // The header was zero-filled, so stopping one byte short of GdsTxIDSize leaves a zero after
    // the longest copy.
    std::copy_n(font.NameArea.begin(), std::min<size_t>(font.NameArea.size(), GdsTxIDSize - 1),
                h.Ffhdr.begin() + long(nameOfs));

    const TGdsCharDesc none;
    std::vector<uint8_t> out = h.Ffhdr;
    if (font.OldKind) {
        // The old kind keeps its table inside the header at a fixed 256 entries; descriptors past
        // 255 are not written and absent ones are taken from none.
        for (size_t c = 0; c < 256; ++c) {
            const TGdsCharDesc& d = c < font.Desc.size() ? font.Desc[c] : none;
            const TFNCharEnt t{d.iCh, d.CharP, d.CharW, d.CellW};
            std::memcpy(out.data() + GdsFNCharTable + c * sizeof t, &t, sizeof t);
        }
    } else {
        // The table must reach both nChar and maxChar: nChar 256 with maxChar 300 writes 301
        // descriptors, the absent ones as none.
        const size_t n = std::max<size_t>(nChar, size_t(maxChar) + 1);
        for (size_t c = 0; c < n; ++c)
            Append(out, c < font.Desc.size() ? font.Desc[c] : none);
    }
    out.insert(out.end(), vo.begin(), vo.end());
    out.insert(out.end(), vc.begin(), vc.end());
    out.insert(out.end(), font.Attrs.begin(), font.Attrs.end());
    return out;
}

int32_t TDrsWriter::AddFont(const TDrsFont& font, const TDrsEntryBytes& extra) {
    return AddRaw(font.ID, font.TxID, DrsFontBytes(font), extra);
}

int32_t TDrsWriter::AddRaw(uint16_t id, const std::string& txid, std::vector<uint8_t> bytes,
                           const TDrsEntryBytes& extra) {
    FRes.push_back({id, txid, std::move(bytes), extra});
    return static_cast<int32_t>(FRes.size()) - 1;
}

// With pos equal to the number of resources this is the end of the data, which Bytes uses as the
// start of the directory.
int32_t TDrsWriter::ResourceOffset(int32_t pos) const {
    size_t ofs = sizeof(TGdsResHdr);
    for (int32_t i = 0; i < pos; ++i)
        ofs += FRes[size_t(i)].Data.size();
    return CheckedLen(ofs);
}

std::vector<uint8_t> TDrsWriter::Bytes() const {
    TGdsResHdr hdr;
    hdr.Id0 = Id0;
    hdr.id1 = id1;
    hdr.Ver = Ver;
    hdr.Typ = Typ;
    hdr.Count = static_cast<int32_t>(FRes.size());
    hdr.Start = ResourceOffset(hdr.Count);
    std::vector<uint8_t> out;
    Append(out, hdr);
    for (const TRes& r : FRes)
        out.insert(out.end(), r.Data.begin(), r.Data.end());
    int32_t ofs = sizeof(TGdsResHdr);
    for (const TRes& r : FRes) {
        TGdsResEntry e;
        e.w0 = r.Extra.w0;
        e.ID = r.ID;
        e.St = r.Extra.St;
        e.Ofs = ofs;
        e.x12 = r.Extra.x12;
        e.FontRef = r.Extra.FontRef;
        const std::string name = To1250(r.TxID);
        std::copy_n(name.begin(), std::min<size_t>(name.size(), sizeof e.TxID - 1), e.TxID);
        Append(out, e);
        // ResourceOffset(hdr.Count) has already checked the total, so this running sum stays
        // within 32 bits.
        ofs += CheckedLen(r.Data.size());
    }
    return out;
}

} // namespace tarvo

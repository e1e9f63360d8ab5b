// Feature conversion tables: rows that map the symbology of a foreign drawing (DGN, the Fyt and OBR
// drawings of the older drawing program, DXF) to features of the catalogue and back, their feature
// table files, their generation from a foreign file, names taken from a pattern table and the link
// to a catalogue by name.
#pragma once

#include "formats/dxf/DxfRecords.h"          // TLayer, TStyl
#include "foundation/DMath.h"                // TRoundType
#include "foundation/DMemRec.h"              // TMemRec
#include "foundation/DSysUtil_CompareRecs.h" // TDgnFeatureRec, TFytFeatureRec, TDxfFeatureRec, TDxfTxFeatureRec
#include "foundation/DSysUtil_Types.h"       // CompareType, TShortString

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TDgnObj;
class TDxfObj;
class TFeatureQYD;

// The rows of one table in a record table, their name index and what was read with them. Strings of
// the rows are 8-bit in the ANSI code page; names passed in and out are UTF-8.
class TFeatureObj0 {
public:
    virtual ~TFeatureObj0();
    TFeatureObj0(const TFeatureObj0&) = delete;
    TFeatureObj0& operator=(const TFeatureObj0&) = delete;

    // No rows, no name index and no comparator; MinFea the largest Integer, MaxFea 0.
    void Clear();
    // Raises "Chyba rozsahu" for an index outside the rows.
    void Delete(int32_t Index);
    // The row in place, valid until the table changes; nullptr outside the rows.
    void* GetFeat(int32_t Index);
    // Overwrites a row whose bytes differ; an index outside the rows does nothing.
    void SetFeat(int32_t index, const void* Data);
    // The row named jm copied to value, the cursor and iDFeat on it; unknown: value zeroed, false.
    bool GetByName(const std::string& jm, void* value);
    // Copies of the rows in row order, LyxIDF holding the row's position, sorted by name.
    virtual void BuildNameIndex() = 0;
    // The position of the row of that name (its first 19 characters), -1 when none.
    virtual int32_t FindNameIndex(const std::string& name) = 0;

    int32_t Count() { return DFM->Count(); }
    const std::string& AnalFileName() const { return FAnalFileName; }

    std::unique_ptr<TMemRec> JmInd0;
    int32_t MinFea = std::numeric_limits<int32_t>::max();
    int32_t MaxFea = 0;        // the largest row number, from which automatic numbers go on
    std::string FAnalFileName; // the foreign file the table was generated from
    std::unique_ptr<TMemRec> DFM;
    int32_t iDFeat = -1; // the row last found by name
    TRoundType IniRoundType = rt_none;

protected:
    TFeatureObj0(uint16_t lenRec, size_t nameOfs);

    // The name index over the rows and a search in it, for the table's name comparator.
    void BuildNameIndexBy(const TSortComp& byName);
    int32_t FindNameIndexBy(const std::string& name);
    // A binary search while the rows are sorted by FExact, else the last row equal under it.
    void* FindRow(const void* key, int32_t& index);
    // The first row equal under FNear.
    void* FindNearRow(const void* key, int32_t& index);
    // Numbers MaxFea + 1, ... for the rows of number 0 in row order (autoNum), then the name index.
    void FinishRows(bool autoNum);
    void NumberRows();
    // Row numbers read from a file widen MinFea and MaxFea.
    void NoteRowNumber(int32_t idf);
    // The catalogue link of every table: keyOf gives a row name's key (empty: the row takes no part).
    using TRowKey = std::function<std::string(const std::string& name)>;
    void LinkRows(TFeatureQYD* VFea, const TSortComp& byName, const TSortComp& byIDF, const TRowKey& keyOf);
    // The byte order of two row names.
    CompareType CompRowName(const void* p1, const void* p2) const;
    CompareType CompRowIDF(const void* p1, const void* p2) const;
    // The first comparison that is not 0.
    static CompareType FirstOf(std::initializer_list<CompareType> cs) {
        for (const CompareType c : cs)
            if (c != 0)
                return c;
        return 0;
    }
    template <size_t N> static CompareType CompBytes(const TShortString<N>& a, const TShortString<N>& b) {
        const std::string_view x(a.Chars, std::min<size_t>(a.Len, N)), y(b.Chars, std::min<size_t>(b.Len, N));
        const int c = x.compare(y); // unsigned bytes
        return CompareType(c < 0 ? -1 : c > 0 ? 1 : 0);
    }

    TSortComp FExact; // the table's comparisons, set by each table
    TSortComp FNear;
    size_t FNameOfs;
    bool FNameIndexStale = false;
};

// DGN V7: element group, level, colour, weight, style and cell or font.
class TFeatureDgn : public TFeatureObj0 {
public:
    // LibName: "KATASTR.CEL" as given, else in the program's folder, else "Dikat\KATASTR.CEL" there.
    TFeatureDgn();
    ~TFeatureDgn() override;

    void BuildNameIndex() override;
    int32_t FindNameIndex(const std::string& name) override;
    CompareType CompIDF(const void* p1, const void* p2) const;
    CompareType CompName(const void* p1, const void* p2) const;
    // TDgnStyleName by the signed style number.
    CompareType CompUStyl(const void* p1, const void* p2) const;
    // The exact comparison of symbologies, TCompareObject::CompDgnFeat.
    TSortComp FeatComp() const;
    TDgnFeatureRec* FindFeat(const TDgnFeatureRec& p, int32_t& index);

    // The rows of every symbology of the drawing with its element count, numbered.
    void DgnToFED(TDgnObj& dgn);
    void LoadFromDgn(const std::string& jm);
    void LoadFromFeaTxt(const std::string& jm);
    void SaveToFeaTxt(const std::string& jm);
    // Names and hints for rows without a name from the rows of the same symbology in the file jm.
    void CtiVzorFED(const std::string& jm);
    void LinkLyx(TFeatureQYD* VFea);
    // The conversion report (UTF-8 lines); nErr the elements not converted. Without a list only nErr 0.
    void ListCount(std::vector<std::string>* st, int32_t& nErr);

    int32_t StylTyp() const { return FStylTyp; }

    int32_t FStylTyp = 0; // 1: the settings say "STY"
    TDgnFeatureRec aDFeat;
    std::unique_ptr<TMemRec> StyleName; // TDgnStyleName by number
    std::string LibName;                // cell library
    std::string SeedName;               // seed design file
    std::string LYXPROJEKT;             // the project drawing handed to the import
    int32_t LibScale = 1000;

private:
    // name (UTF-8) as given, else (a leading '\' removed) in folder, else in the program's folder, else
    // "Dikat\" + fallback there; "" when none is there. '\' in a name is a folder separator.
    static std::string FindDgnFile(const std::string& name, const std::string& folder,
                                   const std::string& fallback);
    void Finish(bool autoNum);
};

// The Fyt and OBR drawings: feature kind, level, weight, style and symbol or font.
class TFeatureFyt : public TFeatureObj0 {
public:
    TFeatureFyt();
    ~TFeatureFyt() override;

    void BuildNameIndex() override;
    int32_t FindNameIndex(const std::string& name) override;
    CompareType CompIDF(const void* p1, const void* p2) const;
    CompareType CompName(const void* p1, const void* p2) const;
    CompareType CompFeat(const void* p1, const void* p2) const;
    // Kind, the level unless the key's is 0, the symbol or font; weight and style do not count.
    CompareType CompTyp(const void* p1, const void* p2) const;
    TSortComp FeatComp() const;
    TFytFeatureRec* FindFeat(const TFytFeatureRec& p, int32_t& index);
    TFytFeatureRec* FindNearFeat(const TFytFeatureRec& p, int32_t& index);

    // The rows of every symbology of the drawing, through its reader (FeatureFytPorts).
    void LoadFromObr(const std::string& jm);
    void LoadFromFyt(const std::string& jm);
    void LoadFromFeaTxt(const std::string& jm);
    void SaveToFeaTxt(const std::string& jm);
    void CtiVzorFED(const std::string& jm);
    void LinkLyx(TFeatureQYD* VFea);

    std::unique_ptr<TMemRec> wfe; // the rows the reader gives for one object, by CompFeat
    TFytFeatureRec aDFeat;

private:
    void LoadFromDrawing(const std::string& jm, bool obr);
};

// A line type of a DXF table and the pen style it stands for.
struct TLTypeJm {
    TShortString<29> Name;
    uint8_t PenS = 0;
};

// DXF: entity kind, layer, colour, line type and block or font; the layers, text styles and line
// types are lists of the table, to which the rows hold indexes.
class TFeatureDxf : public TFeatureObj0 {
public:
    TFeatureDxf();
    ~TFeatureDxf() override;

    void BuildNameIndex() override;
    int32_t FindNameIndex(const std::string& name) override;
    CompareType CompIDF(const void* p1, const void* p2) const;
    CompareType CompName(const void* p1, const void* p2) const;
    // Kind, layer, colour, line type; block name for block references, font for texts; no weight.
    CompareType CompFeat(const void* p1, const void* p2) const;
    // Kind, the layer unless the key's is 0, the font or block name.
    CompareType CompTyp(const void* p1, const void* p2) const;
    TSortComp FeatComp() const;
    TDxfFeatureRec* FindFeat(const TDxfFeatureRec& p, int32_t& index);
    TDxfFeatureRec* FindNearFeat(const TDxfFeatureRec& p, int32_t& index);
    // A row by the names of its layer and line type (letter case ignored); -1 and nullptr when the
    // table lists either not.
    TDxfFeatureRec* FindTxFeat(const TDxfTxFeatureRec& p, int32_t& index);
    TDxfTxFeatureRec FeatToTxFeat(const TDxfFeatureRec& p) const;

    // The rows of every symbology of the file, which becomes the table's block library.
    void LoadFromDxf(const std::string& jm);
    void LoadFromFeaTxt(const std::string& jm);
    void SaveToFeaTxt(const std::string& jm);
    void CtiVzorFED(const std::string& jm);
    void LinkLyx(TFeatureQYD* VFea);

    std::unique_ptr<TMemRec> wfe;
    TDxfFeatureRec aDFeat;
    std::string LibName; // the block library, a DXF file
    int32_t LibScale = 1000;
    // The block library, read when it is first asked for: an import that inserts none of its blocks
    // does not read it. Null when the table names none.
    TDxfObj* BlockLibrary();
    std::vector<TLayer> Layers;
    std::vector<TLTypeJm> LTypeJm;
    std::array<TStyl, 32> Styles{};
    int32_t LayerCount = 0;
    int32_t StyleCount = 0;
    int32_t LTypeCount = 0;

private:
    // The pen style of each line type from the block library's line-type map, else from "MP_n".
    void ResolvePenStyles();

    std::unique_ptr<TDxfObj> CelDxf; // the block library once read
    bool FCelDxfRead = true;         // CelDxf is read, or LibName names none
};

// A Fyt or OBR drawing opened by its reader.
class TFeatureFytSource {
public:
    virtual ~TFeatureFytSource() = default;
    virtual std::string FileName() const = 0;
    // For every object of the drawing: wfe emptied and given the object's rows, then Proc.
    virtual void AnalFeature(TMemRec& wfe, const std::function<void()>& Proc) = 0;
};

// The readers of the Fyt and OBR drawings, bound at start-up by their owner.
struct TFeatureFytPorts {
    // The drawing opened read-only; none when the program has no reader of it.
    std::function<std::unique_ptr<TFeatureFytSource>(const std::string& file, bool obr)> Open;
};
TFeatureFytPorts& FeatureFytPorts();
void ResetFeatureFytPorts();
// The drawing through the port; raises "Import způsobem 12 není k dispozici" when there is no reader.
std::unique_ptr<TFeatureFytSource> OpenFeatureFytSource(const std::string& file, bool obr);

} // namespace tarvo

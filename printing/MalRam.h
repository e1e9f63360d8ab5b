// Map frames: a frame description compiled into a command list and painted in page millimetres into
// an auxiliary drawing source; the map-sheet frame places it on one sheet of the S-JTSK layout, the
// sketch frame on one cell of a sketch index.
#pragma once

#include "foundation/DLibType_Records.h" // TDispHdr, TDPoint
#include "foundation/DSysUtil_Palette.h" // TFontDescEx
#include "foundation/JxDevInf.h"         // TDeviceParam1
#include "platform/Messages.h"           // TReceiverId
#include "platform/Types.h"              // TPoint
#include "transform/ListJTSK.h"          // TListKrovak1

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

namespace platform {
class TPictureDevice;
} // namespace platform
class TDataTransfObj;
class TGDSpom0;
struct TRamStatement; // a parsed statement of a frame description

// Anchors of a packed frame coordinate, in its low 8 bits.
enum : uint8_t { RamAnchorNone = 0, RamAnchorB = 1, RamAnchorE = 2, RamAnchorC = 4 };

#pragma pack(push, 1)

// Each value packs the signed offset in hundredths of a millimetre (upper 24 bits) and the anchor.
struct TMapRamCord {
    int32_t X = 0;
    int32_t Y = 0;
};
struct TMapRamLine {
    TMapRamCord P1, P2;
};
struct TMalRamTextA {
    TMapRamCord P;
};
struct TMalRamImage {
    TMapRamCord P;
    float scale = 1;
    uint8_t centr = 7;
};
struct TMalRamPisXY {
    TMapRamCord P;
    uint16_t pos = 50; // label shift, hundredths of a millimetre
    bool TxXY = false; // "X=" and "Y=" prefixes
    uint8_t Des = 2;   // decimals
    uint8_t cenX = 4;
    uint8_t cenY = 4;
};

#pragma pack(pop)

static_assert(sizeof(TMalRamImage) <= 16 && sizeof(TMalRamPisXY) <= 16 && sizeof(TFontDescEx) <= 16);

// One command of the list: Cmd, a 16-byte parameter block and an optional text (ANSI code page).
struct TMalRamRec {
    int32_t Cmd = 0;
    uint8_t d[16] = {};
    std::string TxA; // at most MaxRamText bytes

    template <class T> T Get() const {
        T v;
        std::memcpy(&v, d, sizeof v);
        return v;
    }
};

constexpr size_t MaxRamText = 4095;

// Posted to the sketch frame's owner whenever the grid's size, cells or origin change.
constexpr uint32_t GDM_SKETCHCHANGED = 2023;

// A frame offset in millimetres from an anchor, packed (rounded to hundredths, halves to even).
int32_t PackRamCord(uint8_t anchor, double offsetMM);
// A frame coordinate as the description writes it: an optional anchor letter B, C or E, then an
// offset in millimetres; an unreadable offset counts 0.
int32_t ParseRamCord(std::string_view s);

class TMalRamCl0 {
public:
    explicit TMalRamCl0(platform::TReceiverId aOwn = 0);
    virtual ~TMalRamCl0();
    TMalRamCl0(const TMalRamCl0&) = delete;
    TMalRamCl0& operator=(const TMalRamCl0&) = delete;

    void Clear();
    // Compiles the description into the command list; nothing in it is ever reported.
    void LoadFromStrings(const std::vector<std::string>& lines);
    // Paints the command list into PmXX, once scale, centre and left-top are set.
    void Maluj();
    // Renders PmXX at 1:1 onto a picture of the printer's page whose origin is the frame's top-left
    // corner, and puts it into MF. Without a printer raises "Tiskárna není definována" and MF is
    // left as it was.
    void CreateMF(std::unique_ptr<platform::TPictureDevice>& MF);

    // The text of a command (UTF-8), empty when it has none.
    static std::string GetTxN(const TMalRamRec& r);
    // Stores s (UTF-8) as the command's text in the ANSI code page, cut at MaxRamText bytes; whether
    // the text is not empty.
    static bool StrToTxN(const std::string& s, TMalRamRec& r);

    // Slots in their order; each descendant defines all of them.
    virtual void SetScale(int32_t Value) = 0;
    virtual void SetWidth(double Value) = 0;
    virtual void SetHeight(double Value) = 0;
    virtual void SetCenter(const TDPoint& Value) = 0;
    virtual void SetXY0(const TDPoint& Value) = 0;
    virtual void SetColRow(const platform::TPoint& Value) = 0;
    virtual TDPoint ColRowToLeftTop(int32_t Col, int32_t Row) = 0;
    virtual std::string MapList(const TDPoint& P, TListKrovak1& L) = 0;

    double Width() const { return FSirka; }
    double Height() const { return FVyska; }
    TGDSpom0* PmXX() const { return FPm; }
    void SetPmXX(TGDSpom0* Value) { FPm = Value; }
    int32_t Stat() const { return FStat; }
    TDPoint LeftTop() const { return FLT; }
    void SetLeftTop(const TDPoint& Value);
    TDPoint Center() const { return FCenter; }
    int32_t Scale() const { return FMer; }
    TDPoint XY0() const { return FXY0; }
    platform::TPoint ColRow() const { return FColRow; }
    platform::TReceiverId Own() const { return FOwn; }
    const std::string& JmList() const { return FList; }
    const std::string& JmList50() const { return FJm50; }

    // The compiled list, one record per command.
    const std::vector<TMalRamRec>& Commands() const { return ms; }
    int32_t nCmd() const { return int32_t(ms.size()); }

    TDeviceParam1 OutPar; // the printer's page, filled by CreateMF
    std::string RamPath;  // folder of the description file, where images are looked for

protected:
    platform::TReceiverId FOwn = 0; // where the sketch frame posts its changes
    platform::TPoint FColRow;
    TDPoint FXY0;
    TDPoint FLT;
    TDPoint FCenter;
    TDPoint FRoz;
    TDPoint PH, LH, PD; // corners right-top, left-top and right-bottom (world)
    double FSirka = 0;
    double FVyska = 0;
    int32_t FStat = 0; // 1 scale, 2 centre, 4 left-top set
    int32_t FMer = 0;
    int32_t FKrok = 0; // spacing of the crosses, world metres
    double FMerK = 0;
    TFontDescEx Fd;
    TDispHdr Dh;
    TDispHdr DhT;
    TGDSpom0* FPm = nullptr; // belongs to the owner's broker
    std::string FJm50;
    std::string FList;

private:
    class TPainter;
    void Add(int32_t Cmd, const void* data, size_t size, const std::string& text = {});
    void Execute(const TRamStatement& s);
    void AddFont(const TRamStatement& s);
    void AddXY(const TRamStatement& s);
    void AddImage(const TRamStatement& s);
    std::string FindImage(const std::string& name) const;

    std::vector<TMalRamRec> ms;
};

// The frame of one map sheet at the frame's scale.
class TMalRamMapy : public TMalRamCl0 {
public:
    using TMalRamCl0::TMalRamCl0;

    void SetScale(int32_t Value) override;
    void SetWidth(double) override {}
    void SetHeight(double) override {}
    // The centre becomes that of the sheet containing Value.
    void SetCenter(const TDPoint& Value) override;
    void SetXY0(const TDPoint&) override {}
    void SetColRow(const platform::TPoint&) override {}
    TDPoint ColRowToLeftTop(int32_t, int32_t) override { return {}; }
    std::string MapList(const TDPoint& P, TListKrovak1& L) override;

    const TListKrovak1& List() const { return FLK; }

private:
    TListKrovak1 FLK;
};

// The frame of one cell of a sketch index: a grid of equal sketch sheets laid over a rectangle of the
// map, numbered row by row from its north-west corner. Width and Height are a cell's size on the page;
// in local grid coordinates x runs south and y east from the origin XY0, the grid's north-west corner.
class TMalRamNacrt : public TMalRamCl0 {
public:
    // Columns and rows each stay within 1 .. MaxColRow, as the window's fields allow.
    static constexpr int32_t MaxColRow = 10000;

    explicit TMalRamNacrt(platform::TReceiverId aOwn = 0);
    ~TMalRamNacrt() override;

    void SetScale(int32_t Value) override;
    void SetWidth(double Value) override;
    void SetHeight(double Value) override;
    // Places the frame on the cell that contains Value.
    void SetCenter(const TDPoint& Value) override;
    void SetXY0(const TDPoint& Value) override;
    void SetColRow(const platform::TPoint& Value) override;
    // The world point of the cell's north-west corner.
    TDPoint ColRowToLeftTop(int32_t Col, int32_t Row) override;
    // The cell's number as text, and its column, row and number in L; empty outside the grid.
    std::string MapList(const TDPoint& P, TListKrovak1& L) override;

    // Covers R, widened to whole tens of metres, with the grid.
    void InitToDrect(const TDRect& R);
    // The cell of P, counted from 0; true when it lies inside the grid.
    bool GetActColRow(const TDPoint& P, int32_t& Col, int32_t& Row) const;
    void SaveToFile(const std::string& FileName) const;
    // False, the grid unchanged, when the file does not hold a whole sketch index.
    bool LoadFromFile(const std::string& FileName);

    const TDRect& Rect0() const { return FRect0; }
    // A cell's size in the world: X along the north-south axis, Y along the east-west one.
    TDPoint CellSize() const { return FRoz; }
    // Local grid coordinates to the world (ToWorld) and back (FromWorld).
    const TDataTransfObj& TR() const { return *FTR; }

private:
    void UpdateCellSize();
    void ApplyScale(int32_t Value);
    void CellChanged();
    bool Fit();
    void RebuildTransf();
    void Changed() const;

    double FRotace = 0;
    TDRect FRect0;
    std::unique_ptr<TDataTransfObj> FTR;
};

} // namespace tarvo

// What the register and drawing-set layers take from the subsystems above them: the layer of each kind of
// map sheet, the extent of a tiled raster, the cadastral database link of a set and the two appearance
// dialogs of a set. The program binds them at start-up. A kind of sheet without an opener is not opened, a
// raster sheet without the extent reader has no extent, a set without a link factory has no link, and an
// unbound dialog changes nothing.
#pragma once

#include "foundation/DSysUtil_Palette.h" // TColorTable256
#include "foundation/SIGLIB.h"           // TDPoint, TDRect

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvo {

class TGDBroker;
class TGDSource;
class TGdsDbLink;
struct TDbLinkRec;
struct TDbSelRec1A;
struct TDgnParLvl;

// Kinds of map sheet, by the upper-case extension of the sheet file.
constexpr int32_t VykNic = 0; // never opened
constexpr int32_t VykObr = 1;
constexpr int32_t VykTbm = 2;
constexpr int32_t VykDgn = 3;
constexpr int32_t VykQyd = 4;

#pragma pack(push, 1)
// The block of a set's view parameter for OBR sheets: the level colours and fills (entry level + 127) and
// what the colours-and-fill dialog keeps beside them.
struct TObrLvlBlock {
    std::array<uint8_t, 127> Col{};
    std::array<uint8_t, 127> Fill{};
    std::array<uint8_t, 16> Rest{};
};
#pragma pack(pop)
static_assert(sizeof(TObrLvlBlock) == 270);

// The cadastral database link of a drawing set: the definition points of its parcels in a window, the
// record of a link and its information window.
class TVrgKnLinkPort {
public:
    virtual ~TVrgKnLinkPort() = default;
    virtual void SetDbPath(const std::string& Dir) = 0;
    virtual void SetEntity(uint16_t Entity) = 0;
    virtual void SetReadOnly(bool Value) = 0;
    virtual void SetStartPath(const std::string& Dir) = 0;
    // The query of the definition points inside R, its values bound as parameters; true when it has a row.
    virtual bool StartHledXY(const TDRect& R) = 0;
    // The current row: territory number, link and definition point.
    virtual void GetHledXY(int32_t& MapID, int64_t& MsLink, TDPoint& P) = 0;
    // To the next row; true at the end.
    virtual bool EndHledXY() = 0;
    // Selects the territory by its number.
    virtual void SetPorCis(int32_t PorCis) = 0;
    virtual bool GetMsLink(const TDbLinkRec& ID, int32_t aMapID, int32_t aKU, TDbSelRec1A& sel,
                           int32_t dil) = 0;
    // True when the entity is the link's and the record of the link value is found.
    virtual bool GotoDgnMsl(const TDbLinkRec& ID) = 0;
    virtual void DbInfoShow() = 0;
    virtual void DbInfoHide() = 0;
    // The link as the sheets of the most detailed level share it; none when it has no such form.
    virtual std::shared_ptr<TGdsDbLink> DbLink() = 0;
};

// Opens a sheet file as a new layer of the broker, read-only, and gives the layer (owned by the broker).
using TVykOpener = std::function<TGDSource*(TGDBroker& Broker, const std::string& FileName)>;

struct TRgtPorts {
    std::array<TVykOpener, 5> Open; // by kind of sheet; [VykNic] stays empty
    // The extent of a tiled raster file in world coordinates: its pixel rectangle through the raster's
    // pixel-to-world transformation. Its errors reach the caller.
    std::function<TDRect(const std::string& FileName)> TbmExtent;
    // The link of a set; none for no link.
    std::function<std::unique_ptr<TVrgKnLinkPort>(TGDSource& Owner)> NewVrgKnLink;
    // "Barvy a výplň" on the block, with Scales also its local scales and the global ones (ObrGlobScales);
    // true when anything changed.
    std::function<bool(TObrLvlBlock& Block, const std::string& Name, bool Black, bool Scales)> NastavBarvyAVyplne;
    // "Vrstvy" on the level settings; true when anything changed (Scale then holds the dialog's scale).
    std::function<bool(TDgnParLvl& Par, double& Scale, const std::string& Name,
                       const std::array<int32_t, 64>& LvlArr, const TColorTable256& Colors)>
        EditDgnLvl;
};
TRgtPorts& RgtPorts();
// Every port unbound (tests).
void ResetRgtPorts();

// The global scales of the texts and symbols of older drawings, beside each view's local ones (the two
// doubles in the 16 further bytes of TObrLvlBlock).
struct TObrGlobScales {
    float Text = 1.0f;
    float Symb = 1.0f;
};
TObrGlobScales& ObrGlobScales();

} // namespace tarvo

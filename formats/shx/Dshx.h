// Compiled shape fonts (.SHX, the "AutoCAD-86 shape" kind): a font read into memory, measured, its
// shapes and texts drawn onto a canvas in pixels, and the program's table of loaded fonts shared by
// name with use counts. The symbol libraries bound to these fonts are in Dshx_Znx.h.
#pragma once

#include "foundation/DSysUtil_Types.h" // TAddPrn
#include "platform/Exception.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

namespace platform {
class TCanvas;
}

class TZnxObj;

// Every failure to load a shape file.
class EShxError : public platform::Exception {
public:
    EShxError() : Exception("Shx") {}
};

// The font in memory.
struct TShxRec {
    std::string jmeno; // file name up to its first '.', upper case, at most 9 characters
    int32_t PocUziti = 0;
    uint16_t min = 0, max = 0, pocet = 0;
    uint16_t delt = 0;       // length of the definitions block
    std::vector<uint8_t> TS; // the definitions: per shape its name, a zero byte and its commands
    std::array<uint8_t, 256> shx_del{};
    // Offsets of the shapes in TS by shape number, -1 for a number without a shape. Wider than the
    // file's 16 bits, so that a shape beyond 32 KB keeps its offset.
    std::array<int32_t, 256> shx_start{};
};

// The raw form of a shape file: its index as stored and the definitions.
struct TShxOldRec {
    std::string jmeno; // at most 8 characters
    uint16_t min = 0, max = 0, pocet = 0;
    uint16_t delpop = 0; // 4 x pocet
    uint16_t deltab = 0; // length of the definitions
    std::array<uint8_t, 1024> ShxPop{};
    uint8_t typ = 0;
    std::vector<uint8_t> TS;
};

class TShxOldObj {
public:
    // False, and an empty raw form, for a missing file or any fault of it.
    bool LoadShx(const std::string& fn);

    TShxOldRec oshx;
};

class TShxObj {
public:
    // Loads and measures the font; raises EShxError for any fault of the file or a missing file.
    explicit TShxObj(const std::string& fn);
    // The font of a raw form, measured; the raw form must hold a whole index and definitions.
    static std::unique_ptr<TShxObj> CreateOld(const TShxOldObj& old);

    // The shape number whose name equals jme upper-cased; -1 when none or for an empty name.
    int32_t IndShapeJmeno(std::string_view jme) const;
    // The same search giving the shape's offset in TS.
    int32_t ShxJmeno(std::string_view jm) const;
    // The offset of shape number ind; -1 for a number without a shape.
    int32_t Shx_Ind(int32_t ind) const;

    // The shape at offset Adr drawn from the pixel (sx, sy), vel millimetres per shape unit, turned by
    // smer degrees.
    void ShxKresliA(platform::TCanvas& Canvas, int32_t Adr, int32_t sx, int32_t sy, double vel, double smer);
    // By name and by number: nothing for a point left of, above, or beyond the clip rectangle; the
    // offset found goes to ShxErr.
    void ShxKresli(platform::TCanvas& Canvas, std::string_view jmeno, int32_t sx, int32_t sy, double vel,
                   double smer);
    void ShxKresliN(platform::TCanvas& Canvas, int32_t N, int32_t sx, int32_t sy, double vel, double smer);

    // Width, height, ascent and descent of a UTF-8 text in shape units.
    void ShxVelTxt(std::string_view tx, double& del, double& vys, double& nad, double& pod) const;
    // A UTF-8 text from (sxx, syy), zndel and znvys millimetres wide and high per character, turned by
    // smer degrees, justified by bits 4-7 of Centr; below a height of 0.5 only its rectangle.
    void ShxTxt(platform::TCanvas& Canvas, std::string_view tx, int32_t sxx, int32_t syy, double zndel,
                double znvys, double smer, uint8_t Centr);

    TShxRec sh;
    // The drawing state: pen in pixels (y downwards), pixels per shape unit, the rotation.
    double ShapeX = 0, ShapeY = 0;
    double ShxFakX = 0, ShxFakY = 0;
    double shxsmer = 0;
    int32_t shxstupne = 0;
    double ShxSin = 0, ShxCos = 1, shxsm = 0;
    int32_t ShxErr = -1;
    // Shape units x 6.
    int32_t tmAscent = 0, tmDescent = 0, tmHeight = 0;

private:
    struct TWalk;

    TShxObj() = default;
    // The index entries as (shape number, length) from the raw bytes; the offsets as running sums.
    void SetStarts(const uint8_t* index);
    void Measure();
    void SetRotation(double smer);
    // The shape at offset Adr walked from the pen at the font's scale, drawn when there is a canvas.
    TWalk Walk(int32_t Adr, platform::TCanvas* Canvas);
    // The shape's commands from offset Adr, drawn onto the walk's canvas when it has one.
    void WalkFrom(int32_t Adr, TWalk& w);
    void Step(TWalk& w, double dx, double dy);
    void OctantArc(TWalk& w, uint8_t r, uint8_t b);
    // The pen to (ShapeX, ShapeY), by a line or a move.
    void PenTo(TWalk& w, bool line);
};

// ShxZnxErr when all the symbol library slots are taken.
constexpr int32_t ShxZnxBezMista = -3;

// The fonts of the shared table and the symbol libraries attached with them, and the status of the
// last attachment.
struct TShxZnxContext {
    TShxZnxContext();
    ~TShxZnxContext();

    // Slots 1 to 254; slot 0 is never used.
    std::vector<std::unique_ptr<TShxObj>> ShxFonty;
    // Slots 1 to 3.
    std::array<std::unique_ptr<TZnxObj>, 4> ZnxSloty;
    int32_t AktZnx = 0;
    // 0, -2 when a file was not found, ShxZnxBezMista when no library slot was free.
    int32_t ShxZnxErr = 0;
    // The shared default symbol set.
    int32_t VychoziShx = 0;
    int32_t VychoziZnx = 0;
    // The main helper's protocol, where the libraries tell what they left out of a file.
    TAddPrn Protocol;

    void Reset();
};
TShxZnxContext& ShxZnxCtx();

// The file name (or path) Name in Folder (the current folder when empty), then in the program folder
// and the installation folders, without regard to case; "" when none.
std::string HledejShxZnx(const std::string& name, const std::string& folder);

// The slot of the font of that name, its use count raised; else minus the first empty slot, or 0.
int32_t NajdiShx(std::string_view jmeno);
// The font named (its extension replaced by ".SHX") into slot: a slot that holds it already, else
// loaded into a free or a new slot; slot 0 when the table is full. A missing file sets ShxZnxErr -2
// and leaves slot. A font that cannot be loaded raises EShxError.
void OtevriShx(int32_t& slot, const std::string& jmeno, const std::string& folder = {});
// One use less; the font is freed, its slot emptied and slot set to 0 at the last use or with force.
void UvolniShx(int32_t& slot, bool force);

} // namespace tarvo

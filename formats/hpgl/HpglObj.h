// HPGL decoder: reads an HP-GL or HP-GL/2 plot file once, splits it into instructions, fills in their
// defaults, makes relative coordinates absolute, decodes polyline-encoded data and keeps what the drawing
// needs as a compact command stream in a temporary file, which the plot's drawing source replays.
#pragma once

#include "foundation/DSysUtil_Palette.h" // TColorTable256
#include "foundation/SIGLIB.h"           // TLRect, TLPoint

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarvo {

class TBufStream;

// Instruction indexes of the mnemonic table (the position of the mnemonic, from 1).
enum THpglCmd : uint16_t {
    hpAA = 1, hpAC, hpAD, hpAR, hpAT, hpBP, hpBR, hpBZ, hpCF, hpCI, hpCP, hpCR, hpCT, hpDC, hpDF, hpDI, hpDP,
    hpDR, hpDT, hpDV, hpEA, hpEC, hpEP, hpER, hpES, hpEW, hpFI, hpFN, hpFP, hpFT, hpIN, hpIP, hpIR, hpIW, hpLA,
    hpLB, hpLM, hpLO, hpLT, hpMC, hpMG, hpMT, hpNP, hpNR, hpOD, hpOE, hpOH, hpOI, hpOP, hpOS, hpPA, hpPC, hpPD,
    hpPE, hpPG, hpPM, hpPP, hpPR, hpPS, hpPT, hpPU, hpPW, hpQL, hpRA, hpRF, hpRO, hpRP, hpRR, hpRT, hpSA, hpSB,
    hpSC, hpSD, hpSI, hpSL, hpSM, hpSP, hpSR, hpSS, hpST, hpSV, hpTD, hpTL, hpTR, hpUC, hpUL, hpVS, hpWG, hpWU,
    hpXT, hpYT
};
constexpr int32_t HpglCmdCount = 91;
// The two letters of an instruction index ("??" outside 1 to 91).
std::string HpglMnemonic(uint16_t Index);

// The chord angle that arcs and circles get when none is given: 5 degrees, in thousandths.
constexpr int32_t HpglDefaultChord = 5000;

// Kinds of a decoded polyline triple.
constexpr int32_t HpglPenDown = 0;
constexpr int32_t HpglPenRecord = 1;
constexpr int32_t HpglPenUp = 2;

// What the decoder shows the user: progress in the main window's caption (an empty text restores it) and
// its messages. Bound by the program's start-up; unbound, nothing is shown.
struct THpglPorts {
    std::function<void(const std::string& text)> Caption;
    std::function<void(const std::string& text)> Message;
};
THpglPorts& HpglPorts();

// Decoder state that outlives one plot: the label terminator, which only DT changes.
struct THpglContext {
    uint8_t LabelTerm = 3;
    void Reset() { *this = {}; }
};
THpglContext& HpglCtx();

// A plot file of several pieces of this size is decoded piece by piece on worker threads.
constexpr int64_t HpglPieceBytes = 256 << 10;

// How the pieces after the first went: decoded on a worker and taken, decoded on a worker and again on
// the calling thread, or too long to hold (or not held for want of memory) and decoded there alone.
struct THpglPieceCounts {
    int32_t Taken = 0;
    int32_t Again = 0;
    int32_t Unheld = 0;
};

class THpglObj {
public:
    // Decodes the whole file; a file that cannot be opened raises the file system's error. Workers 0: as
    // many as the hardware has, at most 8 (none on a single core).
    explicit THpglObj(const std::string& jm, int64_t pieceBytes = HpglPieceBytes, int32_t workers = 0);
    ~THpglObj();
    THpglObj(const THpglObj&) = delete;
    THpglObj& operator=(const THpglObj&) = delete;

    // Reading the stream: from the start, instruction by instruction, the parameters of each in turn.
    void StartCmd();
    void StartNextCmd();
    bool GetPar(int32_t& L);
    bool GetParTX(std::string& S);

    // Makes the plot's colour table the program's current colour-button table; RestoreColPal puts back
    // the one it replaced.
    const TColorTable256* SetColPal();
    void RestoreColPal();
    // Registers the sixteen line styles of the HP-GL line types in the program's table.
    void DefPrimitiveLineStyles();
    // The program's line style of an HP-GL line type; solid outside -8 to 8.
    uint16_t PenStyle(int32_t LineType) const;
    // The parameter words of all stored instructions, a PE's three a triple.
    int64_t StreamWords() const { return FWords; }
    // The size of the command stream in bytes.
    int64_t StreamBytes() const;
    // The command stream's bytes; the reading starts over from the first instruction.
    std::string Stream();

    int32_t FCount = 0; // stored instructions
    THpglPieceCounts PieceCounts;
    TColorTable256 MapColor{};
    // The colour PC gave pen 0, which has no entry of the table (entries 0 to 255 are pens 1 to 256).
    std::optional<platform::TColor> Pen0Color;
    const TColorTable256* OldCol = nullptr;
    std::bitset<256> Pens;
    TLRect MaxIW;
    TLRect PredIW;
    TLRect LimL; // the plot's extent, stored units
    TLPoint CurPos;
    uint16_t HpI = 0;
    int32_t nPar = 0;
    std::array<uint8_t, 17> HpglPenS{};
    bool Eof = true;
    bool ParZprac = true;
    bool JeIW = false;
    bool Hpgl2 = false;

private:
    class TDecoder;
    class TPieces;
    // The next triple of the current PE into FPeTriple; false at its end or on a broken code.
    bool NextPeTriple();

    std::unique_ptr<TBufStream> fo;
    int64_t FWords = 0;
    // A PE stores its triples coded (see HpglObj.cpp): where they end, where the next one starts, the
    // triple being read out word by word and the point the next one's offsets start from.
    bool FPe = false;
    int64_t FPeEnd = 0, FPePos = 0;
    std::array<int32_t, 3> FPeTriple{};
    int32_t FPeWord = 3;
    int32_t FPeX = 0, FPeY = 0;
    bool FColPalSet = false;
};

} // namespace tarvo

// The nodes of a work drawing's line network (three or more chains of lines meeting) and the part points
// of a geometric plan among them: found by the store's path graph, walked, and in the plan's kinds the
// vertex bit of each element at the node (64: a point only for the plan's parts, 32: a point of the new
// drawing left out of VFK) set or cleared. Free of Qt; the window is geomplan/qt/LyxUzly.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TEBits;
class TElemObj;
class TGdsPoly;
struct TCestaRec;

namespace platform {
class TStream;
}

// A node: its point and its records in the node-end stream (first and last).
struct TUzelKresby {
    TDPoint P;
    int32_t Prvni = 0, Posledni = 0;
};

// An element that meets at the current node: checked when its vertex at the node has the edited bit,
// Hvezda when it has the other one; no vertex at the node: neither, and it cannot be changed.
struct TPrvekUzlu {
    int32_t ElInd = 0;
    uint16_t Idf = 0;
    bool Oznacen = false;
    bool Hvezda = false;
    bool MaVrchol = false; // a vertex at the node: the bit can be changed
};

class TLyxUzly {
public:
    // The kind: 0 every node, 1 the plan's part points (bit 64), 2 the points left out of VFK (bit 32).
    TLyxUzly(TGdsPoly& g, int32_t typ);
    ~TLyxUzly();

    int32_t Typ() const { return FTyp; }
    uint8_t Bit() const;  // the bit edited: 0, 64, 32
    uint8_t Bit1() const; // the other one, shown as "*": 0, 32, 64
    // The question before the nodes are found (kinds 1 and 2); empty for kind 0.
    std::string Dotaz() const;
    // "* = neexportuj do VFK", "* = bod pro díly GP"; empty for kind 0.
    std::string Legenda() const;
    // The nodes found (kinds 1 and 2: only those on a straight run of the plan's lines), in one batch update
    // of the store; zrusit (the answer to Dotaz) clears the edited bit in every vertex of the drawing first.
    // Raises "Topologie nezadána" without line features.
    void NajdiUzly(bool zrusit = false);
    const std::vector<TUzelKresby>& Uzly() const { return FUzly; }

    // The elements at the node (at most 63); cb the point number of the first vertex at the node, in the
    // 12-digit form ("?????" when none has a number).
    std::vector<TPrvekUzlu> Prvky(int32_t uzel, std::string& cb);
    // The element's vertex at the node takes or loses the edited bit; false when it has none there.
    bool Nastav(int32_t uzel, int32_t elInd, bool on);
    // "&Označ vše" / "&Zruš označení" (kind 1; other kinds change nothing): every line at the node, its
    // records rewritten in place.
    void OznacVse(int32_t uzel, bool on);

    // The cells of the nodes placed into the open DGN file: the library's named cell, size, level,
    // colour, style and weight; the number placed.
    struct TBunka {
        std::string Knihovna;
        std::string Nazev; // at most 6 characters
        double Velikost = 1;
        int32_t Vrstva = 63, Barva = 0, Styl = 0, Sila = 0;
    };
    int32_t ExportDgn(const std::string& dgnFile, const TBunka& b);

    // The tolerance t: the diagonal tolerance of the drawing's rounding kind.
    double Tol() const { return FTol; }

private:
    void ZrusBity();
    TAbstractRepos& R() const;
    bool ZaCestou(int32_t rec, TCestaRec& c, int32_t& hrana);
    bool Rovny(const TUzelKresby& u);
    // The vertex of the element at the point within tol: first, else last; -1 when neither.
    static int32_t VrcholUzlu(const TElemObj& el, const TDPoint& p, double tol);

    TGdsPoly& G;
    int32_t FTyp;
    double FTol = 0.0071;
    std::vector<TUzelKresby> FUzly;
    std::unique_ptr<platform::TStream> MNode, Mcesty;
};

} // namespace tarvo

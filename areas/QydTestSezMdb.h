// The comparison of a work drawing's coordinate list with the points of the VFK work database linked to
// the drawing: the points whose image or position coordinates or quality codes differ, with the database's
// values; list points the database lacks lose their marks of a VFK point and of the future state.
#pragma once

#include "store/DWorkObj_Hooks.h" // TVfkSezRecN

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
struct TDSezRec_2;

// The marks of a list point from VFK and of a point of the future state.
constexpr uint16_t StatZVfk = 0x1000;
constexpr uint16_t StatBudouci = 0x0200;

// A differing point as the grid shows it: the database's values and the index of its database point.
struct TSezMdbRadek {
    std::string CISLO_BODU, Y_OBR, X_OBR, KK_O, Y_POL, X_POL, KK_P, ROZDIL;
    int32_t index = 0;
};

// The six-character mark of what differs between the list point (image and position in stored integers,
// its codes) and the database point: '1' … '6' in their places for image Y, X, code, position Y, X, code;
// "------" when nothing.
std::string RozdilBodu(const TLPoint& obr, const TLPoint& pol, TKK2Rec kk, const TVfkSezRecN& mdb);

class TQydTestSezMdb {
public:
    explicit TQydTestSezMdb(TAbstractRepos& r) : R(r) {}
    // Once: the database's points loaded and every list point compared. Raises "Není připojena databáze
    // MDB" without the drawing's database link, "Připojena databáze MDB neobsahuje žádné body" when the
    // database has no point.
    void TestMdb();
    // "%d/%d Seznam/Mdb bodů  %d nalezeno v MDB %d neshoda".
    std::string Caption() const;
    const std::vector<TSezMdbRadek>& Radky() const { return FRadky; }
    const TVfkSezRecN& BodMdb(int32_t index) const { return VfkSez[size_t(index)]; }

    int32_t nSez = 0; // list points found in the database
    int32_t nE = 0;   // of them differing

private:
    TSezMdbRadek Radek(const TDSezRec_2& b, int32_t index, const std::string& rozdil) const;

    TAbstractRepos& R;
    std::vector<TVfkSezRecN> VfkSez;
    std::vector<TSezMdbRadek> FRadky;
    int32_t nList = 0;
    bool FHotovo = false;
};

} // namespace tarvo

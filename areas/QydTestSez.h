// The point numbering test of a work drawing against its coordinate list: the list's quality codes and
// position coordinates made consistent first, then every point of the drawing checked for its number, its
// link and its list point, grouped by image position.
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjIdent2
#include "foundation/DSysUtil_Types.h"  // TSezTyp
#include "pointlists/SezWorkSour.h"     // TWorkSourRec2

#include "pointlists/SezXYZ0.h" // TDSezRec_2

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TElemObj;
class TWorkSour;
class TXyzObj0;

// The test bits of a work point (the low half of its stat4) and, combined, of a group.
constexpr uint16_t tbCislo = 0x0001;      // the point has a number
constexpr uint16_t tbBodPole = 0x0040;    // survey-control point; also one used twice
constexpr uint16_t tbNeuplne = 0x0080;    // incomplete point number
constexpr uint16_t tbBezVazby = 0x0100;   // no link to the list
constexpr uint16_t tbRuznaCisla = 0x0200; // different numbers for the same image position
constexpr uint16_t tbJineSour = 0x0400;   // the list holds other coordinates for the point
constexpr uint16_t tbNeniVSez = 0x0800;   // no list point at this image position
constexpr uint16_t tbBezCisla = 0x1000;   // point number missing
constexpr uint16_t tbJineCislo = 0x2000;  // the list has a point of another number here
constexpr uint16_t tbVSez = 0x4000;       // the list point of this number lies here
constexpr uint16_t tbChybaKK = 0x8000;    // quality-code error
// Of the point status (the high half): the position differs from the list's.
constexpr uint16_t tbJinaPoloha = 0x0800;
// A group whose only fault is the missing link of its numbered points.
constexpr uint16_t tbJenBezVazby = 0x4111;

// One error group: its drawing points Zac..Kon (1-based records of the sorted work list; Zac -1 once the
// group was corrected), its list-point rows ZacSez..KonSez (-1 when none) and the OR of all its flags.
struct TCbTestErr {
    int32_t Zac = 0;
    int32_t Kon = 0;
    int32_t ZacSez = -1;
    int32_t KonSez = -1;
    uint32_t stat4 = 0;
};

// The error groups of one run.
class TCbTestObj {
public:
    TCbTestObj() { Clear(); }
    void Clear();
    void AddErr(const TCbTestErr& e);
    const TCbTestErr& ReadFErrI(int32_t Index) const { return FErr[size_t(Index)]; }
    TCbTestErr& FErrI(int32_t Index) { return FErr[size_t(Index)]; }
    int32_t Count() const { return FCount; }
    // Keeps, in order, the groups not yet corrected.
    void Pack();

private:
    int32_t maxE = 0;
    int32_t FCount = 0;
    std::vector<TCbTestErr> FErr;
};

// Whether a group of these combined test bits has one sound correction (the extraction marks, the low seven
// bits, aside).
bool Opravitelna(uint16_t w1);

// A list point at the position of a group: its identification with number and points (image, position),
// the group's drawing points that carry its number, its kind of number (GseTypb), whether it has a position.
struct TCbCisTestErr {
    TObjIdent2 oi;
    int32_t nGra = 0;
    int32_t typB = 0;
    bool JePol = false;
};

// The points one run creates, so that one image position or one number never yields two new list points.
class TTestMemSez {
public:
    // 1 both the position and the number are known (IndDat of the position), -1 only the number, -2 only
    // the position, 0 neither.
    int32_t GotoBod(const TDSezRec_2& value, int32_t& IndDat) const;
    // What GotoBod finds, adding nothing; else 0 with the new point's index.
    int32_t AddBod(const TDSezRec_2& value, int32_t& IndDat);
    // -1 when IndDat is out of range.
    int32_t GetBodD(TDSezRec_2& Value, int32_t IndDat) const;
    void Clear();

private:
    using TKlicXY = std::pair<double, double>;
    using TKlicCb = std::array<uint32_t, 3>;
    std::vector<TDSezRec_2> FSez;
    std::map<TKlicXY, int32_t> FIndXY;
    std::map<TKlicCb, int32_t> FIndCB;
};

// The test of one drawing: its points extracted into a work list sorted by image position and checked
// group by group (points at one image position) against the list points there.
class TQydTestSez {
public:
    // nemalNeprovGP: the drawing shows no elements of confirmed plans not yet carried out (efPotvrzenyGP), so
    // they are not tested.
    TQydTestSez(TAbstractRepos& r, bool nemalNeprovGP);
    ~TQydTestSez();
    TQydTestSez(const TQydTestSez&) = delete;
    TQydTestSez& operator=(const TQydTestSez&) = delete;

    // One run of the test: the error groups in mErr, with the counts of those missing only their links
    // and of those with a quality-code error; the groups with one sound correction corrected (FJeOpakuj:
    // line vertices changed and groups remain); autokorekce false leaves every group as found.
    void TestVazeb(bool autokorekce = true);
    // The whole test: the list made consistent, the test run (again when a correction changed vertices or
    // quality codes were corrected), the links of the groups missing only them set and the list points no
    // element uses made consistent. The groups left.
    int32_t SezTest2();
    // The quality codes and positions of the drawing points of groups with a quality-code error taken
    // from their list points; true when it ran.
    bool AutokorekceKK();
    // The groups missing only their links linked; the list points no element uses made consistent.
    void AutokorekceVazeb();
    // "Do seznamu": the point of group g's first drawing point added to the list (under a new substitute
    // number when its own is missing) and the group's line vertices linked to it; false when it is not.
    bool DoSeznamu(int32_t g);
    // The rows of group i: its drawing points, then its list-point rows.
    std::vector<TWorkSourRec2> RadkySkupiny(int32_t i);
    TSezTyp JeXY2() const { return FJeXY2; }

    // Its window's grid enabled (true) or disabled, bound by the window: off while the relinking runs.
    std::function<void(bool)> PovolMrizku;
    TCbTestObj mErr;
    int32_t JenNePID = 0;
    int32_t JeKKerr = 0;
    bool FJeOpakuj = false;

private:
    int32_t TestCisla(const TCisloBoduKM& cb) const;
    void VyberBody();
    void BodySeznamu(const TDPoint& p);
    bool DalsiSkupina();
    void TestSkupiny();
    void Autokorekce();
    bool Oprav(TCbTestErr& e, const std::vector<TWorkSourRec2>& rows, int32_t rozhodnuti, TDSezRec_2& bod,
               const TCisloBoduKM& cbSez);
    int32_t Rozhodni(const TCbTestErr& e, std::vector<TWorkSourRec2>& rows, TDSezRec_2& bod,
                     TCisloBoduKM& cbSez);
    TDSezRec_2 NovyBod(const TWorkSourRec2& w, bool& noveCislo);
    void UkladanyBod(TDSezRec_2& bod);
    TElemObj* PrvekBodu(const TWorkSourRec2& w);
    void ZapisBod(const TWorkSourRec2& w, const TWorkSourRec2& vybrany, const TDSezRec_2& bod, int32_t cil);

    TAbstractRepos& R;
    TXyzObj0* FXYZ;
    TSezTyp FJeXY2;
    bool FNemalNeprovGP;
    std::unique_ptr<TWorkSour> wsez;
    std::unique_ptr<TWorkSour> wsezSez;
    TWorkSourRec2 wr0;
    std::vector<TWorkSourRec2> wrA; // the group being checked
    int32_t iSez = 0;
    int32_t nSez = 0;
    TCbTestErr serr;
    std::vector<TCbCisTestErr> Cb_A;
    int32_t nDetail = 0; // detail points of the list used at the position
    int32_t nPole = 0;   // control points of the list used more than once there
    int32_t iwra = 0;    // the drawing point a correction takes
    TTestMemSez FMemSez;
};

// Points farther apart in image and position than this are reported by the list normalisation.
constexpr double MaxObrazPoloha = 15.0;

// The list's quality codes and position coordinates made consistent, point by point in list order, for a
// list that keeps both image and position (changed points rewritten, change notification off meanwhile).
// The lines "%s obraz_poloha=%0.2f m" of the points whose image and position lie more than 15 m apart.
std::vector<std::string> NormalizujSeznam(TXyzObj0& list);

// The description of a row of a group: the texts of its test bits, or that it is a list point.
std::string PopisChyby(const TWorkSourRec2& w);
// Whether a group's point can go into the list as it stands: every row a drawing point without number, list
// point and link.
bool DoSeznamuLze(const std::vector<TWorkSourRec2>& rows);

// The list points no element uses (Ngraf 0) made consistent after the test: an accurate image without
// position becomes the position, a zero in place of a position is none.
void NormalizujNepouzite(TXyzObj0& list);

// The normalisation of the drawing's list when it keeps both image and position: the lines it reports are
// written beside the drawing as "<name>_ErrObrPol.txt" and the user is told where.
void NormalizujSeznamKresby(TAbstractRepos& r);

} // namespace tarvo

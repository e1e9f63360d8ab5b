// The header of one geometric plan and of its survey sketch record: map kind, coordinate system, cadastral
// area and its names, survey record, plan number, purpose, makers, verification and confirmation, scales and
// shrinkage of the graphic background, and free-text lists; saved as and loaded from its header file (.gpl).
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Types.h"    // TShortString
#include "geomplan/DuvodZmeny.h"          // TDuvodZmenyObj, TGpPopiskaPro
#include "workdrawing/DWorkGds_GpPorts.h" // TGpHdrPort

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGDSource;
class TGdsPoly;
class TGpDataObjN;

// A table of parcels of the header (76-byte records the plan's tables object fills).
class TGpParcData : public TMemRec {
public:
    explicit TGpParcData(TGpDataObjN* own);
    TGpDataObjN* FOwn;
};

// The names of the map kinds by TypGP.
extern const std::array<const char*, 6> GpMapTypes;
// The scales of the graphic background by iMerKN / iMerPK.
extern const std::array<const char*, 7> GpMeritka;

class TGpDataObjN : public TGpHdrPort {
public:
    explicit TGpDataObjN(TGDSource* own = nullptr);
    ~TGpDataObjN() override;
    TGpDataObjN(const TGpDataObjN&) = delete;
    TGpDataObjN& operator=(const TGpDataObjN&) = delete;

    int32_t TypGP() const { return FTypGP; }
    // Another kind sets the coordinate system: 1 for 1, 4 and 5, else 3; the same kind again changes nothing.
    void SetTypGP(int32_t v);
    int32_t GpSpecial() const { return FGpSpecial; }
    void SetGpSpecial(int32_t v) { FGpSpecial = v; }
    int32_t SourSyst() const { return FSourSyst; }
    void SetSourSyst(int32_t v) { FSourSyst = v; }
    int32_t KuKod = 0, PorCis = 0, ZPMZ = 0, ROK = 0;
    std::string HranyOznac, MapList, CisloGP, FileName;
    TGDSource* Gds() const { return FGds; }

    TDuvodZmenyObj DuvodZmenyObjN;
    std::vector<std::string> PodVykaz, NadPopis, FNabyvat, FZpmzObsah;
    TGpPopiskaPro FPro;                     // purpose, two lines (ANSI)
    std::array<TShortString<39>, 3> FZprac; // who made the plan (ANSI)
    std::string VfkMdb, Zameril, Pristroj, Okres, Obec, KuNazev, KatUrad, KatPrac, FOver, FPotvr, CjOverReg,
        CjOver, CjPotvr, Parc1, Parc2, CisloRizeniKU;
    bool JeZpresneni = false;
    double DatOver = 0, DatPotvr = 0, DatMer = 0; // days since 30 December 1899; 0 not given
    int32_t iMerKN = 0, iMerPK = 0;
    float SdKN = 0, SvKN = 0, PKN = 0, SdPK = 0, SvPK = 0, PPK = 0;
    TGpParcData PaSkn{this}, PaNkn{this}, PaSpk{this}, PaNpk{this};

    void ClearKatuze();
    // Everything of the header but JeZpresneni; iMerKN 1:1000, iMerPK 1:2880.
    void ClearHdr();
    void ClearData();
    void Clear();
    void NewFile(const std::string& name);

    // The header file; a missing one changes nothing, missing keys keep their values.
    void LoadFromFile(const std::string& name);
    // Nothing without a FileName.
    void SaveToFile();

    // The header as the work drawing's spreadsheets take it: itself, the layout of 2014 of its drawing's
    // store, and the title sheets of the plan, of its label field and of its survey sketch record filled into
    // the macro cells "<macro>_H" of a loaded template (a date only when it is given).
    TGpDataObjN* HeaderData() override { return this; }
    bool GpVzhled2014() const override;
    void GPA4ToXLS(TXlsFiller& xx) override;
    void VNpoleToXLS(TXlsFiller& xx) override;
    void ZpmzA4ToXLS(TXlsFiller& xx) override { ZpmzA4ToXLS(xx, GpVzhled2014()); }
    void ZpmzA4ToXLS(TXlsFiller& xx, bool v2014);

private:
    int32_t FTypGP = 0, FGpSpecial = 0, FSourSyst = 0;
    TGDSource* FGds = nullptr;
};

// The header of the drawing's plan for its spreadsheets and header window, its header file fileName (kept
// when it is given; nothing is read or written by making it).
std::unique_ptr<TGpHdrPort> NewGpDataN(TGdsPoly& drawing, const std::string& fileName);

} // namespace tarvo

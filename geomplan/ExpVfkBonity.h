// The soil-quality map (BPEJ boundaries and their code texts) of a work drawing written as a VFK change file
// for land consolidation: the elements that belong to it marked with the plan-part flag, the soil-quality
// areas built and numbered (their codes onto the boundary lines), the marked elements selected, and the
// export through the VFK exporter in the state each element has. Free of Qt; the window is
// geomplan/qt/ExpVfkBonity.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TArealObj;
class TElemObj;
class TFExportVfkObj;
class TGdsPoly;
class TMemRec;
class TTYPPPDMem;
struct TFeatureRec;

// A boundary line of the soil-quality map: topology kind 3 with bit 0x20 in the second mask word.
bool HraniceBon(const TFeatureRec& f);
// The state an element of the export goes with: 1 cancelled, 2 new, 0 passed over.
int32_t StavBon(uint16_t eflag, const TFeatureRec& f);

class TExpVfkBonity {
public:
    explicit TExpVfkBonity(TGdsPoly& g);
    ~TExpVfkBonity();
    TExpVfkBonity(const TExpVfkBonity&) = delete;
    TExpVfkBonity& operator=(const TExpVfkBonity&) = delete;

    // The exporter made ready: 0, or 1 to 3 for missing support files (ChybiSoubor), 9999 without a
    // cadastral work database.
    int32_t Aktivuj();
    // The message of a result of Aktivuj above 0.
    static std::string ChybiSoubor(int32_t result);

    // The selection and every plan-part flag of the drawing cleared.
    void ZrusVyberBon();
    // The elements of the export marked and counted (SelKre lines, nCent code texts); step is told every
    // 100 counted.
    void OznacBon(const std::function<void()>& step = {});
    // The soil-quality areas of the features "Bonity", "Bonity_Nh", "Bonitní díly" built and numbered, their
    // codes written onto the boundary lines; no features, no areas.
    void PlochyBon();
    // Every marked element selected; the number selected.
    int32_t VyberOznacene();
    // "Elementy pro export Linie=%d Popis=%d" with " Čísla vně ploch=%d" when labels lie outside every area.
    std::string Popis() const;
    bool LzeExportovat() const { return SelKre + nCent > 0; }

    // The proposed file: the drawing's name without extension followed by "_imBon.vfk".
    static std::string NavrhJmena(const std::string& drawing);
    // The file written whole (UTF-8, or ISO 8859-2 as its header names); a failure leaves no file and an
    // existing one as it was.
    void Export(const std::string& file, bool utf8);

    int32_t SelKre = 0;
    int32_t nCent = 0;
    std::unique_ptr<TArealObj> PloBon;
    std::unique_ptr<TMemRec> BezPlochy;
    std::unique_ptr<TMemRec> IndBon;
    std::vector<std::string> VybBpej;

private:
    bool Platny(int32_t kod) const;
    void ExportBon();

    TGdsPoly& G;
    std::unique_ptr<TFExportVfkObj> ExpObj;
};

} // namespace tarvo

// Point-number labels in bulk: the runs of the window "Popis čísel bodů" (command 92) create labels for
// the points of the drawing's coordinate list, delete them, or list the labelled points to the protocol;
// the point-height label runs of "Popis výšek bodů" (command 162) share the filters and the merge.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TFile_Rec;
class TXyzObj0;

// Which points of the list a run takes.
struct TPopisFiltr {
    enum TPro : uint8_t { SKresbou, BezKresby, Vsechny };
    TPro Pro = SKresbou;        // "Pro body"
    bool Oznacene = false;      // "Vybrané" at "&Označené": only selected rows
    std::function<bool(const TDPoint&)> VOhrade; // the fence test; empty without the fence switch
};

// "&Založit" of the point-number labels.
struct TPcbZaloz {
    TPopisFiltr F;
    double VertMm = -0.5, HorizMm = -0.7; // millimetres at map scale
    double Rota = 0;                      // radians
    std::string Pre;                      // "&Předpona", up to 2 characters
    uint8_t Vzhled = 0;                   // "Vzhled popisu": 0 number, 1 sketch and number, 2 whole
    bool TiskJenPoloha = false;           // "Tisk jen poloha "
    bool Zrusene = false;                 // "Vložit jako zrušené"
    bool AktZpmzJenCislo = false;         // "U akt.ZPMZ jen číslo"
};

// "&Vypsat" of the point-number labels.
struct TPcbVypis {
    TPopisFiltr F;
    enum TBody : uint8_t { Platne, Zrusene, Vsechny };
    TBody Body = Platne;           // "Vypsat body"
    bool VsechnyTypy = false;      // "Všechny typy PČB": every level
    bool GP = false;
    bool Vyska = false, Vyska0 = false, KK = false, Poznamka = false;
    char Oddelovac = '.';
};

// "&Založit" of the point-height labels.
struct TPvbZaloz {
    TPopisFiltr F;
    double VertMm = -0.7, HorizMm = -0.5;
    double Rota = 0;
    int32_t Metry = 0, Desetiny = 2;
    bool Vyska0 = false;          // "Výška=&0"
    bool TeckaNaBode = true;      // "&Pozice tečky =poloha bodu"
};

class TElemObj;

namespace popis {
// The flag word of a point-number or height label.
uint16_t LabelFlags(const TElemObj& el);
void SetLabelFlags(TElemObj& el, uint16_t v);
// The label types of the drawing's coordinate kind.
uint8_t PcbTyp(const TAbstractRepos& r);
uint8_t PvbTyp(const TAbstractRepos& r);
// The flag word of a new height label.
uint16_t PvbFlags(const TPvbZaloz& v);
// The justification of a new height label from the current one.
uint8_t PvbCentr(bool teckaNaBode, uint8_t current);
} // namespace popis

// Each run returns the number of labels it made, deleted or listed; the protocol lines of a listing go
// to prn.
int32_t ZalozPcb(TAbstractRepos& r, const TPcbZaloz& v);
int32_t SmazPcb(TAbstractRepos& r, const TPopisFiltr& f);
// The listing: the records (TNovPcbBodA_2) of the labels it takes, sorted by point number, in a
// temporary record file held in memory; then written to the protocol from those records.
std::unique_ptr<TFile_Rec> PcbZaznamy(TAbstractRepos& r, const TPcbVypis& v);
int32_t VypisPcb(TAbstractRepos& r, TFile_Rec& Zaznamy, const TPcbVypis& v,
                 const std::function<void(const std::string&)>& prn);
int32_t ZalozPvb(TAbstractRepos& r, const TPvbZaloz& v);
int32_t SmazPvb(TAbstractRepos& r, const TPopisFiltr& f);

// What the listing reaches of other subsystems: the Excel export of its records in point-label mode
// (the geometric plan's lists for print, as a plan when GP, with the notes when Poznamky). Unbound, the
// window has no "XLS" box.
struct TTvorPcbPorts {
    std::function<void(TXyzObj0& List, TFile_Rec& Zaznamy, bool GP, bool Poznamky)> TiskXls;
};
TTvorPcbPorts& TvorPcbPorts();

} // namespace tarvo

// The steps that the crossing commands share: command 188 splits two lines at their crossing and 182
// extends a line to a target line (DWorkGds_Prus.cpp, DWorkGds_ProdluzDo.cpp); the join and split of
// lines take the input rules.
#pragma once

#include "workdrawing/DWorkGds.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::prus {

constexpr uint16_t CmdProdluzDo = 182;
constexpr uint16_t CmdPrus2line = 188;
constexpr double BodTol = 0.005; // a crossing this near a point is that point
constexpr double UsekTol = 0.01; // the segment crossing: its tolerance, and its snap distance
constexpr double UsekSnap = 0.0025;
constexpr uint8_t ZnackaBarva = 13;
constexpr uint32_t UlozPrusecik = 4096; // the option sets of the list's saves
constexpr uint32_t UlozPosun = 4129;
constexpr int32_t AtrJvfIdf = 4226;
constexpr int32_t AtrVypocteny = 4; // the attribute of a computed point

// The events of a command that picks until the state Potvrzeni and then waits for the confirmation: a
// press (the left button, alone or with Ctrl) picks in the states below it and confirms in it, 1360
// confirms there too, 1132 takes the command back; the prompt follows every event but the others.
struct TUdalosti {
    uint16_t Potvrzeni = 0;
    std::function<void(uint16_t stat)> Klik;
    std::function<void()> Potvrd;
    std::function<void()> Storno;
    std::function<void()> Vyzva;
};
void Udalost(const TEventRec& e, const TUdalosti& u);
void Message(const std::string& text);
void Refuse(const std::string& text);
uint8_t SGeo(uint8_t geo, uint8_t code);
TKK2Rec ObrazKK(const TKK2Rec& kk);
bool MaPolohu(const TDPoint& p);
void Prompt(TGdsPoly& g, uint16_t cmd);
// The crossing's mark in the auxiliary drawing (one at a time).
void Oznac(TGdsPoly& g, const TDPoint& p, uint16_t symbol, double size, uint8_t width);
void Odznac(TGdsPoly& g);
// The shell's nearest pick as line k of the work; false (the user told why) when it does not do.
bool VyberLinii(TGdsPoly& g, int32_t k, bool jenUsecky);
int64_t Id(const TPrusLineRec& L);
// The first pick opened as the element under edit (its copy drawn in XOR, the stored one erased).
bool OtevriPrvni(TGdsPoly& g);
// Back to the first pick: the edit cancelled, the mark gone, the work cleared (the prompt follows).
void Reset(TGdsPoly& g);
// The protocol of a new crossing point: the title, the part points of both lines, the point and
// the lines after it.
void Protokol(TGdsPoly& g, const std::string& nadpis, const TCisloBoduKM& cb, int32_t pomlcek,
              const std::vector<std::string>& dalsi = {});
// The line under edit split at its vertex at, the follower written as a new element; false when it
// cannot be split there (the edit is then cancelled). The other line's strong boundary makes a new
// version of a plain one first.
bool RozdelVrchol(TGdsPoly& g, int32_t at, const TPrusLineRec& jina, bool bonity);
// The end of a confirmation: the work cleared, the state 0 and the pending point change applied.
void Dokonci(TGdsPoly& g);

// A crossing command's steps: the first pick (its part straight only with JenUsecky) taken further by
// Prvni, the second pick and the confirmation.
struct TPrikaz {
    uint16_t Cmd;
    bool JenUsecky;
    void (*Prvni)(TGdsPoly&);
    void (*Druha)(TGdsPoly&);
    void (*Potvrd)(TGdsPoly&);
};
void Prikaz(TGdsPoly& g, const TEventRec& e, const TPrikaz& c);

} // namespace tarvo::prus

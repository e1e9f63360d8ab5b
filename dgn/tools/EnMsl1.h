// The cadastral MSLINK tool's work without its window: what the window keeps in the settings, when its
// inputs are complete, the link pass that gives every parcel-number text a linkage whose MSLINK encodes
// the parcel, and the parcel-text description written into an existing drawing's `.dgx`.
#pragma once

#include "dgn/tools/SpiTst.h" // TSpiTstPar

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

namespace platform {
class TMemIniFile;
}

class TDgnObj;

// The functions of "Funkce programu".
enum TEnMslFunkce : int32_t {
    EnMslPouze = 0, // link pass only
    EnMslKontrola1, // link pass, then the check of the copy
    EnMslKontrola,  // the check of the input
    EnMslParcList,  // the check and the texts by map sheet
    EnMslLvListy,   // the check and the ownership sheets by map sheet
    EnMslDgx,       // the parcel texts described in the input's .dgx
};

// What the window keeps under "EnMsl\" beside its placement.
struct TEnMslSettings {
    int32_t RGroup1 = EnMslKontrola1;
    std::array<bool, 10> Dvo{};                     // by the pair's first column
    std::array<bool, 10> CBx{{false, false, true}}; // group boxes 1..9
    std::array<int32_t, 10> Lvl{{0, 19, 18}};       // levels 1..9
    std::string Db, Dgn;                            // starting folders of the dialogs
    bool Dgx1 = true;                               // CbxDbRel
};
inline constexpr const char* EnMslSection = "EnMsl\\";
TEnMslSettings ReadEnMslSettings(const platform::TMemIniFile& Ini);
void WriteEnMslSettings(platform::TMemIniFile& Ini, const TEnMslSettings& S);

// The inputs of the validation: which names are given, the register page, the area code.
struct TEnMslInputs {
    int32_t Funkce = EnMslKontrola1;
    bool Mdb = false; // the page "MDB (nový formát)"
    bool Out = false, Db = false, Prn = false;
    int32_t Katuze = 0;
};
// True when the inputs are complete for the function; otherwise Msg says what is missing.
bool EnMslComplete(const TEnMslInputs& In, std::string& Msg);

// The linkage of the link pass.
struct TEnMslLink {
    TFeatTstRecParcA Masky;
    std::array<int32_t, 10> x_Sk{};
    uint16_t DbTyp = 0x1971;
    uint16_t Enum = 1;
};
// The drawing copied into Out, every element, with each parcel-number text of a group given the
// linkage of its MSLINK; a value that does not fit 32 bits gives none. The texts linked.
int32_t EnMslLinkPass(TDgnObj& Dgn, const std::string& Out, const TEnMslLink& L);

// Function 5: the .dgx beside the drawing P describes (DATABASE from P.Register when given, relative
// with P.CbxDbRel), kept with its other keys: [START] Db_TYP, DGN_Entity, KU_Cis, the feature file
// when none is named, and [DgnParcInfo] written anew with the area and the mask texts.
void EnMslDgxUpdate(const std::string& Dgn, const TSpiTstPar& P);

} // namespace tarvo

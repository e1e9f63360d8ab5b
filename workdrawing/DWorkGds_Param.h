// The level record of a work drawing in one view: the display parameters the view keeps for the
// drawing (point display, appearance, switches, scale, feature visibility, level colours). Its 187
// bytes are a stored format (the workspace keeps them byte for byte); in memory it is a plain record
// with the feature-visibility set held apart.
#pragma once

#include "display/DGData_S.h" // TGdsSezParamN

#include <array>
#include <cstdint>
#include <memory>

namespace tarvo {

class TEBits;

// The 29-byte stored form of the point display of a coordinate list.
constexpr int32_t SezParamNLen = 29;
void WriteSezParamN(const TGdsSezParamN& p, uint8_t* out);
TGdsSezParamN ReadSezParamN(const uint8_t* in);

// One colour number per level; the entry of level L (1..127) is 127 - L.
using TKatCol = std::array<uint8_t, 127>;

struct TGdsPolyParLvl2 {
    static constexpr int32_t Len = 187;
    // Offsets in the stored form.
    static constexpr int32_t OfsFeatMode = 29, OfsQydVzhled = 33, OfsVelKriz = 44, OfsMerKresby = 52,
                             OfsWBits = 56, OfsCol = 60;

    TGdsSezParamN ParN;
    uint16_t FeatMode = 0;
    uint8_t OneColor = 15;
    uint8_t OnePenW = 0;
    uint16_t QydVzhled = 0;
    bool LomBody = false; // vertex marks off
    bool NemalNeprovGP = false;
    bool NemalOrMapa = false;
    bool AlterBlackWhite = false;
    bool JeTopoF = false; // wBits is in force
    bool Bod_u_PCB = false;
    bool TextyNakonec = false;
    bool MalujPolohu = false;
    bool NemalujBremena = false;
    float VelKriz = 0;
    float RadOkoli = 0;
    int32_t MerKresby = 0;
    std::unique_ptr<TEBits> wBits; // set bit = visible feature
    TKatCol Col{};

    TGdsPolyParLvl2();
    ~TGdsPolyParLvl2();
    // A copy with a copy of the set, or none when the set is not in force.
    std::unique_ptr<TGdsPolyParLvl2> Copy() const;

    // The stored form: the set's four bytes are written as 0 and ignored on reading, which leaves
    // wBits as it is.
    void Write(uint8_t* out) const;
    void Read(const uint8_t* in);
};

} // namespace tarvo

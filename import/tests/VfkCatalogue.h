// The feature catalogue of the VFK sample's codes, built in code: the lines of its boundaries, inner
// drawing, easements and buildings, and the symbols, texts and parcel numbers of its point-like images.
#pragma once

#include "store/tests/CatalogueBuilder.h" // Feature

#include <string>
#include <vector>

namespace tarvo::test {

// A feature of the translation table: usable (StatX bit 0), with its code of the older product line.
inline TFeatureRec Feat(uint16_t idf, uint8_t typ, const char* name, uint16_t lyxFea = 0, uint8_t lvl = 0) {
    TFeatureRec f = Feature(idf, typ, name);
    f.StatX = 1;
    f.LyxFea = lyxFea;
    if (lvl != 0)
        f.Lvl = lvl;
    return f;
}

// The line, symbol, text and centroid features of the codes the sample uses, behind a point feature
// that sorts first.
inline std::vector<TFeatureRec> VfkFeatures() {
    std::vector<TFeatureRec> f = {Feat(1, Fea_Point, "Bod", 1),         Feat(10, Fea_Line, "HP 205", 205),
                                  Feat(11, Fea_Line, "HP 206", 206),    Feat(12, Fea_Line, "HP 219", 219),
                                  Feat(13, Fea_Line, "DPM 218", 218),   Feat(14, Fea_Line, "DPM 605", 605),
                                  Feat(15, Fea_Line, "OB 217", 217),    Feat(16, Fea_Line, "ZVB 237", 237),
                                  Feat(17, Fea_Line, "BPEJ", 1040, 11), Feat(18, Fea_Line, "DPM 223", 223),
                                  Feat(19, Fea_Line, "DPM 231", 231),   Feat(20, Fea_Point, "ZDB", 404, 5),
                                  Feat(21, Fea_Point, "BPP", 402, 7),   Feat(22, Fea_Point, "MEZ", 105, 8),
                                  Feat(23, Fea_Point, "BDPP 411", 411), Feat(24, Fea_Point, "BDPP 420", 420),
                                  Feat(25, Fea_Point, "BDPP 601", 601), Feat(26, Fea_Point, "ZB", 101, 8),
                                  Feat(27, Fea_Pcb, "CB", 1016),        Feat(28, Fea_Text, "OBPEJ", 1042),
                                  Feat(29, Fea_Text, "TPP 1005", 1005), Feat(30, Fea_Text, "TPP 1009", 1009),
                                  Feat(31, Fea_Text, "TPP 1015", 1015), Feat(32, Fea_Centr, "PC 18", 18),
                                  Feat(33, Fea_Centr, "PC 28", 28),     Feat(34, Fea_Text, "PPC", 1018)};
    uint16_t idf = 40;
    for (const uint16_t code : {304, 305, 306, 308, 316, 319, 802, 803}) {
        const std::string name = "ZDP " + std::to_string(code);
        f.push_back(Feat(idf++, Fea_Point, name.c_str(), code, 3));
        f.push_back(Feat(idf++, Fea_Point, (name + " +").c_str(), code, 3));
    }
    // Symbol 1 of the symbol font, the first text font.
    for (TFeatureRec& x : f)
        if (x.Typ != Fea_Line)
            x.MskT.M = 1;
    return f;
}

} // namespace tarvo::test

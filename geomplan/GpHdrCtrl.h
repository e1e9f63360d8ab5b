// The rules of the plan's header window ("Nastavení pro GP a ZPMZ") that carry behaviour, free of widgets:
// the map type the area's digital state suggests, the list position of a map type, the map-sheet rule and
// proposal, the shrinkage values, the cut of the survey record's content and the two purpose lines. The
// window shows and edits; what it changes goes into the header through this class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TGpDataObjN;

// A map type suggested by an area's digital state: its name, none ("Neuveden" stays), and the warning to
// show (1 no digital map while the drawing is edited as VFK data, 2 a digital map while it is not; 0 none).
struct TGpMapTypeGuess {
    std::string Name;
    int32_t Warning = 0;
};

class TGpHdrCtrl {
public:
    explicit TGpHdrCtrl(TGpDataObjN& data) : Data(data) {}

    // The type from the text of the area's "STAV_DIG"; vfk: the drawing's store edits VFK data.
    static TGpMapTypeGuess GuessMapType(std::string_view stavDig, bool vfk);
    // The position of a map type in the window's list: 0, 1, 1, 2, 3, 2 for the types 0 to 5 (0 for others).
    static int32_t TypePosition(int32_t typGP);
    // The type of a name of the list (searched from the last of the six names), -1 for none.
    static int32_t TypeOfName(std::string_view name);
    // A shrinkage value is accepted from 0 to 99.9; the header keeps it when above 0, else 0.
    static bool ShrinkageAccepted(double value);
    static float ShrinkageStored(double value);
    // The survey record's content of at most 15 lines: true when lines had to go.
    static bool CutContent(std::vector<std::string>& lines);

    // The map sheet typed: empty clears MapList; for the types 1, 4 and 5 a text with neither "DKM" nor
    // "KMD" gets the type's name and "," in front.
    void SetMapSheet(const std::string& text);
    // The proposal for an empty sheet of the types 1 and 5: the type's name, "," and the sheet of the view's
    // centre (MapList takes it); none for the other types.
    std::string ProposeMapSheet(const std::string& sheetOfCentre);
    // The purpose editor's text (UTF-8): its first line Pro1, its second Pro2, each cut to 31 characters;
    // and the editor's text of the two lines.
    void SetPurpose(const std::string& text);
    std::string PurposeText() const;

private:
    TGpDataObjN& Data;
};

} // namespace tarvo

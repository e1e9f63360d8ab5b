// The value that a tool window hands with a change code to the change operations of the element under
// edit (TGdsPoly::LineParamChange and its kin). Each code takes one kind of value; a value of another
// kind changes nothing, so that no code reads a record as something it is not.
#pragma once

#include "display/DGBroker_Blizke.h"     // TSelObjVert_2
#include "foundation/DSysUtil_Parcels.h" // TNParCisRec
#include "store/DWorkObj_Dim.h"          // TDimElemHdr
#include "workdrawing/DWorkGds.h"        // TPrusPomRec
#include "workdrawing/DWorkGds_Srafa.h"  // TSrafaRec

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace tarvo {

// A vertex index with a length or offset in metres.
struct TIndexDouble {
    int32_t i = 0;
    double d = 0;
};

// A vertex index with a number or flag.
struct TIndexValue {
    int32_t i = 0;
    int32_t v = 0;
};

// The lines of a text field; the element text is the lines joined by CR LF.
struct TTextLines {
    std::vector<std::string> Lines;
};

struct TParamValue {
    using TValue = std::variant<std::monostate, int32_t, double, TDPoint, TSelObjVert_2, TPrusPomRec, TTextLines,
                                std::string, TDimElemHdr, TIndexDouble, TIndexValue, TNParCisRec, TSrafaRec>;
    TParamValue() = default;
    template <class T>
        requires(!std::is_same_v<T, TParamValue>)
    TParamValue(T v) : V(std::move(v)) {}
    TValue V;

    // The value when it is of that kind, else none.
    template <class T> const T* As() const { return std::get_if<T>(&V); }
};

} // namespace tarvo

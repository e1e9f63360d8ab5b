// The object order of the OBR export: the objects ordered into families (an enclosing parcel, then what
// lies in it, objects whose enclosing parcel lies in another one attached by later passes), and the
// families written out with the lines of one category merged into objects of several parts.
#pragma once

#include <cstdint>
#include <memory>

namespace tarvo {

class TFile_Rec;
namespace platform {
class TStream;
}

// The most objects and vertex records of a family, and vertex records of an object after merging.
constexpr int32_t RodinaMaxObj = 4096;
constexpr int32_t RodinaMaxUz = 16384;
// The passes that attach deferred objects.
constexpr int32_t MaxPripojeni = 17;

// Orders the object records of Obj (62 bytes each) into families: each gets its family number in ocp and
// its position in the family in oid (0 for the object opening a family). Obj is replaced by the ordered
// file; objects no pass attaches are left out. The attaching passes run come back.
int32_t SeradObjekty(std::unique_ptr<TFile_Rec>& Obj);

// Writes the families of the ordered Obj, whose vertex records lie in Uz at each object's oobr, to Vys
// and their vertex records to UzVys: a selection's lines of one category below -4 that follow each other
// become one object of several parts, a head that shares its selection with another label loses its own.
// A family or an object beyond the limits above, or vertex records past the 32-bit offsets of the file,
// raise "Výkres je pro export OBR příliš velký".
void TvorRodiny(TFile_Rec& Obj, platform::TStream& Uz, TFile_Rec& Vys, platform::TStream& UzVys);

} // namespace tarvo

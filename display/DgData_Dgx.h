// The parameter file beside a drawing, as far as its source uses it: created on first use, loaded,
// and told the source's switch for points on lines. The file's keys, reading and writing come with
// the parameter-file work; until then no file is read and the object stays not loaded.
#pragma once

#include "display/DgData.h" // TGdsType

namespace tarvo {

class TDgxObject {
public:
    explicit TDgxObject(TGDSource* aOwner) : FGds(aOwner), FGdsType(aOwner->GdsType()) {}
    TDgxObject(const TDgxObject&) = delete;
    TDgxObject& operator=(const TDgxObject&) = delete;

    // Reads the file once; true once it has been read.
    bool LoadFromFile() { return FLoaded; }
    bool Loaded() const { return FLoaded; }
    bool BodyNaPrimce() const { return FBodyNaPrimce; }
    void SetBodyNaPrimce(bool Value) { FBodyNaPrimce = Value; }

    TGDSource* Owner() const { return FGds; }
    TGdsType GdsType() const { return FGdsType; }

private:
    TGDSource* FGds;
    TGdsType FGdsType;
    bool FBodyNaPrimce = false;
    bool FLoaded = false;
};

} // namespace tarvo

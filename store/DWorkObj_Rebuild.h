// A drawing's data file written anew: the elements the caller hands over, its header record first, with
// object ids running from 1 (the header and data records keep theirs), then the end mark, and the header
// as the drawing loaded it over the first record; the store then takes the whole stream in place of its
// data.
#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TElemObj;

// One element as a data file holds it: its body, then its attributes.
void WriteElemRecord(platform::TStream& out, const TElemObj& el);

class TDatRebuild {
public:
    // Into out; the drawing's header is loaded at once.
    TDatRebuild(TAbstractRepos& r, std::unique_ptr<platform::TStream> out);
    void Write(TElemObj& el);
    // The end mark written and the store rebuilt from the stream (keepBackup as the store's ReCreate);
    // false when the store refused it.
    bool Finish(bool keepBackup);

private:
    TAbstractRepos& R;
    std::unique_ptr<platform::TStream> FOut;
    std::vector<uint8_t> FHdr;
    int32_t FOid = 0;
};

} // namespace tarvo

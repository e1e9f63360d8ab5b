// Helpers of the plot tests: a plot decoded from bytes or a file, with its stream read back as text, its
// triples and the messages it showed.
#pragma once

#include "formats/hpgl/HpglObj.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

struct TTriple {
    int32_t Kind = 0, X = 0, Y = 0;
    friend bool operator==(const TTriple&, const TTriple&) = default;
};

struct TDecoded {
    std::unique_ptr<THpglObj> Obj;
    std::vector<std::string> Stored;     // "MN p0 p1 ..." per instruction, LB with its text
    std::map<std::string, int32_t> Kinds; // instructions by mnemonic
    std::vector<TTriple> Triples;         // of every PE
    std::vector<std::string> Messages;
    std::vector<std::string> Captions;
};

// The bytes written to a plot file and decoded (in pieces of that size, on that many workers, 0 the
// machine's); messages are recorded meanwhile.
TDecoded Decode(const std::string& bytes, int64_t pieceBytes = HpglPieceBytes);
TDecoded DecodeFile(const std::string& file, int64_t pieceBytes = HpglPieceBytes, int32_t workers = 0);
// A file of the outside test data, empty when it is missing.
std::string OutsidePlot(const char* name);

// The files in the tests' temporary folder (TempDir), which the decoders use.
struct TTempFolder {
    TTempFolder();
    size_t TempFiles() const;
    std::string Folder; // a folder for input files, outside TempDir
};

} // namespace tarvo::test

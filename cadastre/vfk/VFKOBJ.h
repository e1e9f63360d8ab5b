// The VFK reader: one logical line at a time with a one-line push-back, the header, block
// definitions as fixed column descriptors, values as text or typed, the import-kind filter, the
// structure file, the merge of two files and the walk over the parcel rows.
#pragma once

#include "cadastre/vfk/DVfkType.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TxFile;

// At most this many columns in one block.
constexpr int32_t VfkMaxCols = 128;
// Neither a physical line nor a logical one is read past this many bytes.
constexpr size_t VfkMaxLine = 16u << 20;

struct TVfkPoint {
    double X = 0;
    double Y = 0;
};

class TVFKObj {
public:
    // Every physical line read (the first of a logical line and each continuation), as 8-bit text.
    using TLineCallback = std::function<void(std::string_view)>;
    // A line the reader refuses (a too wide block, an over-long join).
    using TDiagCallback = std::function<void(const std::string&)>;

    TVFKObj();
    ~TVFKObj();
    TVFKObj(const TVFKObj&) = delete;
    TVFKObj& operator=(const TVFKObj&) = delete;

    // Resets the reader and opens the file (raising when it cannot be opened).
    void InitOpenOld(const std::string& FileName);
    // The next logical line; false at the end of the file.
    bool GetLine(const TLineCallback& callback = nullptr);
    // -1 the header ended, -2 a KATUZE data line inside the header (pushed back), 8 a version 2 or 3
    // "&HKATUZE" taken as the definition of KATUZE.
    int32_t OpenOld();
    // The current definition line into Blk and PolD; true for the first definition of a known block.
    bool HdrBlok();
    bool StartBlok();
    bool GetBlokLine();
    bool NextStrPol();
    bool NextBinPol();
    int32_t BlkIndexOf(std::string_view name) const;
    // "dd.mm.yyyy" with an optional " hh:nn:ss"; 0 with datErr for a text that does not convert.
    double GetDateTime(std::string_view s);
    static bool TestDbBlok(int32_t kind, std::string_view blok);

    // Writes the structure file of the open file into the folder (the user's data folder "Vfk" when
    // empty) and returns its name; raises "Nepodporovana verze " + version for versions it lacks.
    std::string NaplnStructVfk(const std::string& folder = {});
    void NaplnBlkStart();
    // Writes this file merged with Other (opened and passed through NaplnBlkStart) into OutName.
    void MergeVfk(const std::string& OutName, TVFKObj& Other);
    // Calls back for every PAR data line, the reader standing on it.
    void NovyStavPar(const std::function<void(TVFKObj&)>& callback);

    bool IsDbBlok() const { return FIsDbBlok; }
    int32_t Verze() const { return FVerze; }
    // The rest of the current line not yet taken by NextStrPol.
    std::string_view Rest() const;

    // Line state.
    std::string IBuf_; // the whole current "&" line, recoded
    std::string IBuf;  // the line after its key
    std::string IKey;
    int32_t iStat = 0;
    int32_t iBlk = -2;
    int32_t oBlk = -2;
    bool Nacteno = false;
    bool JeUTF8 = false;
    bool JeISO8859P2 = true;

    TVfkHdrRec1 Hdr;
    std::vector<TVfkPoint> POLYGDATA;
    TVfkBlkRec Blk;
    std::array<TVfkPolDsc, VfkMaxCols> PolD{};
    std::array<TVfkBlkRec, VfkBlokuCount> BlkA{};
    std::array<int32_t, VfkBlokuCount> BlkStart{};
    std::string MPolD; // the descriptors of every stored block, back to back

    // Value state.
    uint8_t TypD = vfkNone;
    TVarDataTyp BPol{};
    std::string WPol;
    int32_t IPol = -1;
    int32_t PErr = 0;
    bool datErr = false;

    int32_t nInpLine = 0;
    int32_t InpStart = -1;
    int32_t TypImportu = 0;
    bool JePolyg = false;
    TDiagCallback OnDiag;

private:
    void ReadHeaderLine(bool forStruct);
    void Diag(const std::string& text) const;
    void SetLine(std::string&& line);
    // Takes the next ';'-separated piece of the rest, joined over quoted ';'; false when none is left.
    bool TakeValue();
    void LoadBlock(int32_t id);
    void CopyBlockRows(TxFile& out, int32_t id, const std::vector<std::string>* skip);
    void MergeInto(TxFile& out, TVFKObj& Other);

    std::unique_ptr<TxFile> Finp;
    std::string FFileName;
    bool FIsDbBlok = false;
    int32_t FVerze = 0;
    size_t FPos = 0;       // read position in IBuf
    bool FRest = false;    // a value is left to take from IBuf
    bool FRefused = false; // the last definition was refused
    bool FBom = false;     // the file's lines arrive recoded already
    std::string FPhys;     // the physical line being read
    std::string FBlkKey;   // the key last looked up among the blocks, and its index
    int32_t FBlkIndex = -1;
};

// Takes the next ';'-separated value of buf from pos, a quoted one unquoted (it may hold ';', a quote
// is doubled, a quote left open ends with buf); rest tells whether a value is left. False when none was.
bool VfkTakeValue(std::string_view buf, size_t& pos, bool& rest, std::string& value);
// Delphi's Val for a 64-bit integer: leading blanks and a sign; the 1-based position of the first bad
// character (or the digit that overflows), 0 when valid (an empty text too).
int32_t VfkValInt64(std::string_view s, int64_t& v);
// All values of the data part of a line.
std::vector<std::string> VfkSplitValues(std::string_view data);
// A data row "&D" + block, then ";" and each value: bare where its column's type starts with N, else
// quoted with inner quotes doubled.
std::string VfkRowText(std::string_view blok, const std::vector<std::string>& values,
                       const std::vector<std::string>& types);
// Joins the continuation lines of a physical line: while it ends in the mark "¤" (dropped; a UTF-8
// lead byte before it becomes a blank) the next physical line, stripped at both ends, is appended.
// Next reads that line, false at the end of the file. False when the join would pass VfkMaxLine.
bool VfkJoinLines(std::string& line, const std::function<bool(std::string&)>& next);

// The parts of a structure file.
struct TVfkStruct {
    int32_t VerzeKod = 0;
    TVfkHdrRec1 Hdr;
    std::array<TVfkBlkRec, VfkBlokuCount> BlkA{};
    std::string MPolD;
    std::vector<std::string> Definice; // the "&B" lines
};

// The structure file's name for a numeric version (1 to 6), "" for others.
std::string VfkStructFileName(int32_t verze);
// Reads a structure file; raises when it cannot be read or its offsets do not fit its size.
TVfkStruct ReadVfkStruct(const std::string& FileName);
// Looks for the structure file of the version in the user's data folder, then in the program folder.
std::string FindVfkStruct(int32_t verze);
// Where the record file of the drawing-object types (VfkTYPPPD.bin) goes: the user's data folder of the
// VFK export; FindVfkTYPPPD looks for it there, then in the program folder ("" when neither has it).
std::string VfkTYPPPDFile();
std::string FindVfkTYPPPD();

} // namespace tarvo

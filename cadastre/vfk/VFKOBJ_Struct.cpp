// The structure file of a VFK version and the merge of two VFK files.
#include "cadastre/vfk/VFKOBJ.h"

#include "foundation/DStream.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <cctype>
#include <cstring>
#include <unordered_set>

namespace tarvo {

namespace {

// The structure file is a raw memory image: a 64-byte head, the header record at 64, the block
// table at 344, the column descriptors at 3692, then the definition text. The assertion stops the
// build when a record's size or the block count changes, since files already written would no
// longer fit.
constexpr int32_t HeadLen = 64;
constexpr int32_t HdrOffset = HeadLen;
constexpr int32_t TableOffset = HdrOffset + static_cast<int32_t>(sizeof(TVfkHdrRec1));
constexpr int32_t DscOffset = TableOffset + VfkBlokuCount * static_cast<int32_t>(sizeof(TVfkBlkRec));
static_assert(TableOffset == 344 && DscOffset == 3692);

const char* const StructSubDir = "Vfk";

void PutInt32(std::string& s, size_t at, int32_t v) {
    std::memcpy(s.data() + at, &v, 4);
}

int32_t GetInt32(const std::string& s, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

// Folds a whole line so that the merge can compare rows regardless of letter case. The cast keeps
// bytes above 127 from reaching toupper as negative values, which is undefined.
std::string UpperAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

} // namespace

// Versions 1 to 4 share one file, while 5 gives "VfkStruct5.bin". The empty name for other
// versions makes FindVfkStruct return empty without searching.
std::string VfkStructFileName(int32_t verze) {
    if (verze >= 1 && verze <= 4)
        return "VfkStruct.bin";
    if (verze == 5 || verze == 6)
        return platform::Format("VfkStruct%d.bin", {verze});
    return {};
}

namespace {

// The user's folder comes first, so a file there takes precedence over the one beside the program.
// Folder and name are joined as they stand, so both folders have to end with a delimiter.
std::string NajdiVedleProgramu(const std::string& name) {
    for (const std::string& dir : {DataSubDir(StructSubDir), AppDir()})
        if (!dir.empty() && platform::FileExists(dir + name))
            return dir + name;
    return {};
}

constexpr const char* TypPPDName = "VfkTYPPPD.bin";

} // namespace

std::string FindVfkStruct(int32_t verze) {
    const std::string name = VfkStructFileName(verze);
    return name.empty() ? std::string() : NajdiVedleProgramu(name);
}

std::string VfkTYPPPDFile() {
    const std::string dir = DataSubDir(StructSubDir);
    return dir.empty() ? std::string() : dir + TypPPDName;
}

std::string FindVfkTYPPPD() {
    return NajdiVedleProgramu(TypPPDName);
}

std::string TVFKObj::NaplnStructVfk(const std::string& folder) {
    std::string text;
    while (GetLine()) {
        // Marks the line as taken; left set, the push-back would hand out the same line again.
        Nacteno = false;
        if (iStat == 1)
            ReadHeaderLine(true);
        else if (iStat == 2 && HdrBlok())
            text += IBuf_ + "\r\n";
    }
    // A file whose version was not recognised is stored as version 4, thus in "VfkStruct.bin" with
    // format code 2.
    const int32_t verze = FVerze <= 0 ? 4 : FVerze;
    const std::string dir = folder.empty() ? DataSubDir(StructSubDir) : platform::IncludeTrailingPathDelimiter(folder);
    if (dir.empty())
        throw platform::Exception("Nelze vytvořit složku dat");
    const std::string name = dir + VfkStructFileName(verze);

    std::string file(HeadLen, '\0');
    std::memcpy(file.data(), verze <= 4 ? "VFKS" : "VFK5", 4);
    PutInt32(file, 4, verze <= 4 ? 2 : verze == 5 ? 4 : 6);
    file.append(reinterpret_cast<const char*>(&Hdr), sizeof(Hdr));
    file.append(reinterpret_cast<const char*>(BlkA.data()), sizeof(TVfkBlkRec) * BlkA.size());
    file += MPolD;
    const auto textOffset = static_cast<int32_t>(file.size());
    file += text;
    // The offsets go into the zeroed head last, because the text offset and total size are known
    // only after the descriptors and text have been appended.
    PutInt32(file, 8, HdrOffset);
    PutInt32(file, 12, TableOffset);
    PutInt32(file, 16, DscOffset);
    PutInt32(file, 20, textOffset);
    PutInt32(file, 24, static_cast<int32_t>(file.size()));

    TEMemoryStream m("", platform::fmCreate);
    m.WriteBuffer(file.data(), static_cast<int32_t>(file.size()));
    m.SaveToFile(name);
    return name;
}

TVfkStruct ReadVfkStruct(const std::string& FileName) {
    const std::string file = platform::ReadWholeFile(FileName);
    const auto bad = [&] { return platform::Exception("Poškozený soubor struktury VFK " + FileName); };
    if (file.size() < static_cast<size_t>(HeadLen))
        throw bad();
    TVfkStruct s;
    s.VerzeKod = GetInt32(file, 4);
    const int32_t hdr = GetInt32(file, 8), table = GetInt32(file, 12), dsc = GetInt32(file, 16),
                  txt = GetInt32(file, 20);
    const auto size = static_cast<int64_t>(file.size());
    // The sums are made in 64 bits, so a huge offset cannot wrap round and pass. The text may not
    // start before the descriptors, as their length is taken as txt - dsc.
    if (hdr < 0 || hdr + int64_t(sizeof(TVfkHdrRec1)) > size || table < 0 ||
        table + int64_t(sizeof(TVfkBlkRec)) * VfkBlokuCount > size || dsc < 0 || txt < dsc || txt > size)
        throw bad();
    if (s.VerzeKod == 1) {
        // The older header: groups 0 to 10 only, the polygon right after them.
        std::memcpy(static_cast<void*>(&s.Hdr), file.data() + hdr, 240);
        // The first 240 bytes match the current record and are copied whole. Groups 11 and 12 do
        // not exist in the older form, so they are cleared and the polygon fields behind them are
        // read one by one.
        s.Hdr.SKUPINY[11] = TVfkSkRec{};
        s.Hdr.SKUPINY[12] = TVfkSkRec{};
        s.Hdr.POLYG = GetInt32(file, static_cast<size_t>(hdr) + 240);
        s.Hdr.APOLYGDATA.Adr = GetInt32(file, static_cast<size_t>(hdr) + 244);
        s.Hdr.APOLYGDATA.Len = GetInt32(file, static_cast<size_t>(hdr) + 248);
        s.Hdr.Puvod1 = {};
    } else {
        std::memcpy(static_cast<void*>(&s.Hdr), file.data() + hdr, sizeof(TVfkHdrRec1));
    }
    std::memcpy(static_cast<void*>(s.BlkA.data()), file.data() + table, sizeof(TVfkBlkRec) * VfkBlokuCount);
    s.MPolD = file.substr(static_cast<size_t>(dsc), static_cast<size_t>(txt - dsc));
    // A block's column count bounds the descriptors read by it: it has to match their length.
    for (const auto& b : s.BlkA)
        if (b.Cols < 0 || b.Cols > VfkMaxCols ||
            (b.Dsc.Len != 0 && b.Dsc.Len != b.Cols * int32_t(sizeof(TVfkPolDsc))) ||
            (b.Dsc.Len > 0 && (b.Data.Adr < 0 || int64_t(b.Data.Adr) + b.Dsc.Len > int64_t(s.MPolD.size()))))
            throw bad();
    std::string_view rest = std::string_view(file).substr(static_cast<size_t>(txt));
    while (!rest.empty()) {
        const size_t e = rest.find("\r\n");
        // A last line without a line end is still kept, and a closing line end adds no empty
        // entry.
        s.Definice.emplace_back(rest.substr(0, e));
        rest = e == std::string_view::npos ? std::string_view() : rest.substr(e + 2);
    }
    return s;
}

// Without skip the definition is copied too; with it, only rows not listed there, which must be
// upper-cased already. BlkStart has to be filled beforehand, and the reader's position is lost.
void TVFKObj::CopyBlockRows(TxFile& out, int32_t id, const std::vector<std::string>* skip) {
    // Back to the first definition line of the block, then its rows up to the next block.
    Finp->Restart();
    nInpLine = 0;
    Nacteno = false;
    FPhys.clear();
    // Stops one physical line short: with BlkStart 10 nine lines are read, and the next GetLine
    // returns the definition. An unchanged line count means the end of the file.
    while (nInpLine + 1 < BlkStart[id]) {
        const int32_t before = Finp->nline();
        Finp->ReadlnA();
        if (Finp->nline() == before)
            return;
        ++nInpLine;
    }
    // Physical lines are collected so that a row is written with its continuations as they stood,
    // while the comparison uses the joined line in IBuf_.
    std::vector<std::string> raw;
    const auto collect = [&raw](std::string_view line) { raw.emplace_back(line); };
    std::unordered_set<std::string> known;
    if (skip)
        known.insert(skip->begin(), skip->end());
    if (!GetLine(collect))
        return;
    Nacteno = false;
    if (!skip)
        for (const auto& l : raw)
            out.WritelnA(l);
    for (;;) {
        raw.clear();
        if (!GetLine(collect))
            return;
        Nacteno = false;
        // A repeated definition of the same block does not end the copy; it is passed over and the
        // rows after it still count.
        if (iStat == 0 || iStat == 1 || iStat == -3 || (iStat == 2 && iBlk != id))
            return;
        if (iStat != 3 || iBlk != id || known.count(UpperAscii(IBuf_)) != 0)
            continue;
        for (const auto& l : raw)
            out.WritelnA(l);
    }
}

void TVFKObj::MergeVfk(const std::string& OutName, TVFKObj& Other) {
    InitOpenOld(FFileName);
    WriteTextFile(OutName, [&](TxFile& out) { MergeInto(out, Other); });
}

// Streams this file and, at the end of each block, adds the rows only Other has. Blocks found only
// in Other follow with their definitions, then the end mark. Header lines come from this file
// alone.
void TVFKObj::MergeInto(TxFile& out, TVFKObj& Other) {
    std::vector<std::string> raw;     // the physical lines of the current logical line
    std::vector<std::string> pending; // bare lines waiting for the next written line
    const auto collect = [&raw](std::string_view line) { raw.emplace_back(line); };
    const auto write = [&] {
        for (const auto& l : pending)
            out.WritelnA(l);
        pending.clear();
        for (const auto& l : raw)
            if (!TrimA(l).empty())
                out.WritelnA(l);
    };
    // Marks blocks already completed from Other, so a block defined twice here receives those rows
    // once and the final loop leaves it out.
    std::vector<bool> used(VfkBlokuCount, false);
    std::vector<std::string> rows; // this file's rows of the current block, upper-cased
    int32_t current = -1;
    const auto complete = [&] {
        // An address of -1 means Other does not have the block.
        if (current >= 0 && !used[current] && Other.BlkA[current].Data.Adr != -1) {
            used[current] = true;
            Other.CopyBlockRows(out, current, &rows);
        }
        current = -1;
        rows.clear();
    };
    for (;;) {
        raw.clear();
        if (!GetLine(collect))
            break;
        Nacteno = false;
        switch (iStat) {
        case -2:
            pending.insert(pending.end(), raw.begin(), raw.end());
            break;
        case 2:
            // Has to run before the new definition is written, or Other's rows would land under
            // the wrong block.
            complete();
            write();
            HdrBlok();
            current = IndexBlokuVfk(IKey);
            break;
        case 3:
            write();
            rows.push_back(UpperAscii(IBuf_));
            break;
        case -3:
            // The end mark is held back, since blocks from Other may still follow; it is written
            // once at the very end.
            if (IBuf_ == "&K") {
                complete();
                break;
            }
            write();
            break;
        default:
            write();
            break;
        }
    }
    // Serves a file that ends without "&K"; after one, current is -1 and nothing happens.
    complete();
    for (int32_t id = 0; id < VfkBlokuCount; ++id)
        if (!used[id] && Other.BlkA[id].Data.Adr != -1)
            Other.CopyBlockRows(out, id, nullptr);
    out.WritelnA("&K");
}

} // namespace tarvo

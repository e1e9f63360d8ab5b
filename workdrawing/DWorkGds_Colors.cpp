// The colour-substitution lists: "NastavCernou.TXT" gives the colours of features in black-and-white
// views, "ZpmzNadRamec.TXT" those of the survey-record frames in the 2014 appearance.
#include "workdrawing/DWorkGds.h"

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace tarvo {

namespace {

CompareType CompAlterIDF(const void* p1, const void* p2) {
    const auto* a = static_cast<const TAlterColorRec*>(p1);
    const auto* b = static_cast<const TAlterColorRec*>(p2);
    return a->IDF < b->IDF ? -1 : a->IDF > b->IDF ? 1 : 0;
}

// The list's file: beside the drawing, else in the data folder; one only in the program folder is
// copied into the data folder first; with none the data folder gets the default lines. "" when
// there is still no file.
std::string AlterColorFile(const std::string& drawingDir, const std::string& name, bool black) {
    if (std::string f = platform::FindFileNoCase(drawingDir + name); !f.empty())
        return f;
    const std::string dataDir = FilesCtx().DataDir;
    if (dataDir.empty())
        return {};
    const std::string inData = dataDir + name;
    if (std::string f = platform::FindFileNoCase(inData); !f.empty())
        return f;
    if (std::string f = platform::FindFileNoCase(AppDir() + name); !f.empty()) {
        try {
            CopyFileToDir(f, inData);
            return inData;
        } catch (const std::exception&) {
            return {};
        }
    }
    std::string lines = "#JMENO;BARVA(1..254)\r\n";
    if (black)
        lines += "Přehl. bod. pole;4\r\nPopis přehl.bopo;4\r\n1.07;4\r\n";
    try {
        platform::WriteFileAtomic(inData, Utf8ToAnsi(lines));
    } catch (const std::exception&) {
        return {};
    }
    return inData;
}

// A colour from 1 to 253, else 0.
int32_t AlterColor(const std::string& text) {
    const std::string t = TrimA(text);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size() && v >= 1 && v <= 253 ? v : 0;
}

} // namespace

void TGdsPoly::InitAlterColors() {
    FAlterBlackColor = std::make_unique<TMemRec>(uint16_t(sizeof(TAlterColorRec)), 0, 64);
    FAlterZpmzColor = std::make_unique<TMemRec>(uint16_t(sizeof(TAlterColorRec)), 0, 64);
    if (!FObj || !FObj->JeFeat || !FObj->LFeaM)
        return;
    LoadAlterColors(*FAlterBlackColor, "NastavCernou.TXT", true);
    LoadAlterColors(*FAlterZpmzColor, "ZpmzNadRamec.TXT", false);
}

void TGdsPoly::LoadAlterColors(TMemRec& list, const std::string& name, bool black) {
    const std::string file = AlterColorFile(platform::ExtractFilePath(SourceName()), name, black);
    if (file.empty())
        return;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t semi = line.find(';');
        if (semi == std::string::npos)
            continue;
        const int32_t color = AlterColor(line.substr(semi + 1));
        if (color == 0 || !FObj->LFeaM->GotoName(AnsiToUtf8(line.substr(0, semi))))
            continue;
        const TAlterColorRec rec{FObj->LFeaM->aFeat().IDF, uint8_t(color)};
        list.AppendRecord(&rec);
    }
    if (list.Count() > 0)
        list.SetComp(CompAlterIDF);
}

} // namespace tarvo

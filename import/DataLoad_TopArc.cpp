// The reader of TopArc line files: text lines of one to fifteen tokens, where three tokens head a line,
// two are a vertex (X, Y in metres) and one ends the line. Every line takes the feature of the older
// product line's line code 219.
#include "import/DataLoad.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/Format.h"
#include "store/DWorkObj.h"

namespace tarvo {

namespace {

void ReadTopArc(TWorkDataLoad& L, TAbstractRepos& Sender, const std::string& jmi, int32_t& count, bool& open) {
    const std::unique_ptr<TxFile> f = TxFile::openR(jmi);
    L.TxMerKoef = 1;
    L.ClearVert();
    TInpLyxFeatRec key;
    key.fea3 = 219;
    key.lvl = 1;
    key.typ = Fea_Line;
    const int32_t at = L.FindPFea(key);
    const uint16_t idf = at >= 0 ? L.PFea[size_t(at)].idf : 0;
    bool header = false;
    uint8_t width = 0;
    for (std::string line; NextTextLine(*f, line);) {
        const std::vector<std::string> t = SplitBlanks(TrimA(line), 15);
        if (t.size() == 1) {
            count += open;
            AddOpenElement(Sender, open);
        } else if (t.size() == 3) {
            header = true;
        } else if (double x = 0, y = 0; t.size() == 2 && ReadNumber(t[0], x) && ReadNumber(t[1], y)) {
            L.V.PL.XYL = Sender.TrObj->DP_LP({x, y});
            if (header) {
                count += open;
                AddOpenElement(Sender, open);
                header = false;
                open = true;
                width = L.NewFeatureLine(idf, 1, true);
                L.AddLineVertex(true, width);
            } else if (open) {
                L.AddLineVertex(false, width);
            }
        }
    }
}

} // namespace


void TWorkDataLoad::LoadTopArc(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    SetFOwn(Sender);
    int32_t count = 0;
    bool open = false;
    // Also on failure: the count, and the drawing's new point list; a line still open is not stored.
    const auto finish = [&] {
        if (open)
            Sender.St.ActObj->ElStat = 0;
        open = false;
        Sender.TiskProt(true, "%" + platform::Format("Načteno %d linií", {count}));
        ZalozSeznam(Sender);
        Sender.TestOpenSez(false, 0);
    };
    try {
        ReadTopArc(*this, Sender, jmi, count, open);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace tarvo

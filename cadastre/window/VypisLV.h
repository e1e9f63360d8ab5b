// The ownership-sheet extract of the cadastral window: the current sheet of the data module written
// as styled lines in the layout of the cadastre's own extract (header, parts A, B with buildings and
// units, B1, C, D, E and F). The lines go to the window's text editor; tests read them as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDbDataSet;
}
class TDmKnAdo;

// The character styles of the extract, all in "Courier New".
enum class TLvStyle : uint8_t { Title, Normal, Bold, Section, ColumnHead, Separator };

struct TLvRun {
    TLvStyle Style = TLvStyle::Normal;
    std::string Text;
    friend bool operator==(const TLvRun&, const TLvRun&) = default;
};

// One line of the editor: the runs of text appended to it.
struct TLvLine {
    std::vector<TLvRun> Runs;
    std::string Text() const;
};

// Breaks the text into lines of at most W characters at the last blank, "(", "," or ":" from position 2
// to W (the rest trimmed); a piece without such a delimiter is cut at W.
void ZalomText(const std::string& text, int32_t W, std::vector<std::string>& list);

class TVypisLV {
public:
    explicit TVypisLV(TDmKnAdo& dm) : FDm(dm) {}

    // The extract of the sheet the title-deed table TTEL stands on; no lines without a connection or a
    // title deed.
    std::vector<TLvLine> Vypis();

    // The wrapping buffers.
    std::vector<std::string> KecList, KultList, VyuzList, OchrList;

private:
    void Line(TLvStyle style, const std::string& text);
    void Line(const std::string& text) { Line(FStyle, text); }
    void Append(const std::string& text, bool bold);
    void Separator();
    void BezZapisu() { Append(" - Bez zápisu", true); }
    void Header();
    void PartA();
    void PartB();
    void Budovy();
    void Jednotky();
    void PartF();
    // The relation lists of a part of rights: to persons, parcels, between parcels (B1 only), buildings,
    // units.
    void Vztahy(bool mezi);
    std::string OwnerText(const platform::TDbDataSet& ds, const char* column);
    void Popis(const platform::TDbDataSet& ds);

    TDmKnAdo& FDm;
    std::vector<TLvLine> FLines;
    TLvStyle FStyle = TLvStyle::Normal;
};

// A line of a wrapping buffer; a missing one reads as empty.
const std::string& LvListLine(const std::vector<std::string>& list, size_t i);

} // namespace tarvo

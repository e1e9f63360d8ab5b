// "Dgn list": the text listing of a DGN drawing (its units and limits, its elements by type, its link
// groups and every element of types 0 to 127) in a one-column grid, which can be saved to a file.
#pragma once

#include <QDialog>

#include <iosfwd>
#include <memory>
#include <string>

class QTableView;

namespace tarvo {

class TDgnObj;
class TEFileStream;
class TLstTxtStream;

// The four listings of the drawing's model, in the order the window shows them.
void DgnListing(TDgnObj& Dgn, std::ostream& Out);
// The file the listing proposes to save to: the drawing's path without extension + "_list.txt".
std::string DgnListName(const std::string& Dgn);

class TFLstDgnN : public QDialog {
public:
    TFLstDgnN(TDgnObj& Dgn, QWidget* Parent);
    ~TFLstDgnN() override;

    // The report written anew into the temporary stream and indexed by lines.
    void Fill();
    int32_t LineCount() const;
    std::string Line(int32_t Row) const; // from 0
    // "Uložit do souboru".
    void SaveToFile();

    QTableView* Grid = nullptr;

private:
    class TModel;
    class TOutBuf;

    TDgnObj& Dgn;
    std::unique_ptr<TEFileStream> fs;
    std::unique_ptr<TLstTxtStream> ss;
    std::unique_ptr<TOutBuf> buf;
    std::unique_ptr<std::ostream> out;
    TModel* FModel = nullptr;
};

// Shows the listing of the drawing modally; nothing without one.
void ShowLstDgnN(TDgnObj* Dgn, QWidget* Owner);

} // namespace tarvo

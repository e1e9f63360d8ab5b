/*
 * Writes a drawing's text listing into a temporary file and shows it line by line. Fill points the
 * model's LstStream at an ostream over that file, lets DgnListing run the four listings, then
 * indexes the file through TLstTxtStream. The grid's model holds no text: it asks the window for
 * each line as it is painted, so the streams must live as long as the grid can ask. Saving copies
 * the indexed lines and does not list the drawing again.
 */
#include "dgn/tools/qt/LstDgnN.h"

#include "dgn/model/DgnObjN.h"
#include "foundation/DStream.h"
#include "foundation/DStream_TxFile.h" // TLstTxtStream
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/Files.h"
#include "platform/Path.h"
#include "shell/ShellDialogs.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <bitset>
#include <ostream>
#include <streambuf>

namespace tarvo {

// The temporary stream as the ostream the model's listings write to.
class TFLstDgnN::TOutBuf : public std::streambuf {
public:
    explicit TOutBuf(platform::TStream& S) : FS(S) {}

protected:
    // No put area is ever set, so single characters arrive here one by one and nothing waits in
    // this buffer. not_eof makes the result differ from eof, which the ostream would take for a
    // failed write.
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            const char ch = traits_type::to_char_type(c);
            FS.WriteBuffer(&ch, 1);
        }
        return traits_type::not_eof(c);
    }
    // Longer runs of text go to the stream in one call instead of character by character.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        FS.WriteBuffer(s, static_cast<int32_t>(n));
        return n;
    }

private:
    platform::TStream& FS;
};

// The report's lines, asked for as they are shown: no item per line.
class TFLstDgnN::TModel : public QAbstractTableModel {
public:
    explicit TModel(TFLstDgnN& W) : QAbstractTableModel(&W), FW(W) {}
    // A valid parent would mean children of a cell; a flat table has none, hence 0.
    int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : FW.LineCount(); }
    int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role == Qt::DisplayRole)
            return QString::fromStdString(FW.Line(i.row()));
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    TFLstDgnN& FW;
};

void DgnListing(TDgnObj& Dgn, std::ostream& Out) {
    // The drawing's previous stream is put back on both ways out, also when a listing throws, so
    // LstStream never keeps pointing at the caller's Out.
    std::ostream* before = Dgn.LstStream;
    Dgn.LstStream = &Out;
    std::bitset<256> types;
    // Bits 128 to 255 stay clear, so File_info is asked for element types 0 to 127.
    for (size_t t = 0; t < 128; ++t)
        types.set(t);
    try {
        Dgn.List_dgn_inf();
        Dgn.List_numtyp();
        Dgn.List_dgn_Lnk0();
        Dgn.File_info(types);
    } catch (...) {
        Dgn.LstStream = before;
        throw;
    }
    Dgn.LstStream = before;
}

std::string DgnListName(const std::string& Dgn) {
    // "plan.dgn" gives "plan_list.txt".
    return platform::ChangeFileExt(Dgn, "") + "_list.txt";
}

TFLstDgnN::TFLstDgnN(TDgnObj& D, QWidget* Parent) : QDialog(Parent), Dgn(D) {
    setObjectName("FLstDgnN");
    setWindowTitle("Dgn list");
    auto* top = new QVBoxLayout(this);
    Grid = new QTableView(this);
    FModel = new TModel(*this);
    Grid->setModel(FModel);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->setShowGrid(false);
    Grid->setStyleSheet("QTableView::item { padding-left: 2px; }");
    const QFontMetrics m(Grid->font());
    // pointSize is -1 for a font sized in pixels, and the font's height then stands in. A 9 point
    // font gives a column 1152 pixels wide.
    const int size = Grid->font().pointSize() > 0 ? Grid->font().pointSize() : m.height();
    Grid->horizontalHeader()->setDefaultSectionSize(size * 128);
    Grid->verticalHeader()->setDefaultSectionSize(m.height() + m.height() / 3);
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* save = new QAction("Uložit do souboru", Grid);
    connect(save, &QAction::triggered, this, [this] { SaveToFile(); });
    Grid->addAction(save);
    top->addWidget(Grid);
    resize(640, 480);
}

TFLstDgnN::~TFLstDgnN() {
    // The drawing outlives the window, so it must not keep a pointer to the stream that goes with
    // it. The grid lets go of its model too, because the model reads lines through members that
    // are destroyed before the child widgets.
    Dgn.LstStream = nullptr;
    Grid->setModel(nullptr);
}

void TFLstDgnN::Fill() {
    // The old chain is taken down from its users to its source: the line index and the ostream go
    // before the buffer, and the buffer before the file it refers to.
    Dgn.LstStream = nullptr;
    ss.reset();
    out.reset();
    buf.reset();
    fs = std::make_unique<TEFileStream>("$.$", platform::fmCreate);
    buf = std::make_unique<TOutBuf>(*fs);
    out = std::make_unique<std::ostream>(buf.get());
    DgnListing(Dgn, *out);
    // The text has to be in the file before NaplnLPtr indexes its lines.
    out->flush();
    // DgnListing has just put back the null set above. From here the drawing writes to this stream
    // until the next Fill or the destructor.
    Dgn.LstStream = out.get();
    ss = std::make_unique<TLstTxtStream>(*fs);
    ss->NaplnLPtr();
    FModel->Reset();
}

int32_t TFLstDgnN::LineCount() const {
    return ss ? ss->Count() : 0;
}

std::string TFLstDgnN::Line(int32_t Row) const {
    return ss ? ss->GetLine(Row + 1) : std::string();
}

void TFLstDgnN::SaveToFile() {
    if (!ss)
        return;
    const std::string proposed = DgnListName(Dgn.FileName());
    const auto name = ShellDialogs().SaveFileName(
        {"DGN list", QtFilter("txt|*.txt"), platform::ExtractFilePath(proposed), proposed, "txt"});
    if (!name)
        return;
    // A failed write ends in a message and the listing stays open, so another name can be tried.
    try {
        WriteTextFile(*name, [this](TxFile& f) {
            for (int32_t i = 1; i <= ss->Count(); ++i)
                f.Writeln(ss->GetLine(i));
        });
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

void ShowLstDgnN(TDgnObj* Dgn, QWidget* Owner) {
    if (!Dgn)
        return;
    TFLstDgnN f(*Dgn, Owner);
    f.Fill();
    ExecDialog(f);
}

} // namespace tarvo

/*
 * Supplies the parts shared by the windows that write a copy of a drawing: the output name row
 * with its chooser, and the row of linkage fields. The output name is compared with the input
 * twice, in ChooseDgnOut when it comes from the dialog and in DgnOutForOK when OK is pressed,
 * because it can also be typed straight into the entry.
 */
#include "dgn/tools/qt/DgnOutName.h"

#include "dgn/tools/DbToDgn.h" // DbToDgnTypes
#include "dgn/tools/DelMsl1.h" // DgnVystupniJmeno
#include "foundation/qt/QtFilter.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "shell/ShellDialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace tarvo {

const char* const DgnSameName = "Vstup a výstup musí mít různé jméno";

bool SameDgnFile(const std::string& A, const std::string& B) {
    // Both names are expanded first, so a relative name and the full path of the same file match.
    return platform::SameTextUtf8(platform::ExpandFileName(A), platform::ExpandFileName(B));
}

std::optional<std::string> ChooseDgnOut(const std::string& Input, const std::string& Current) {
    const auto name = ShellDialogs().SaveFileName(
        {"Výstupní DGN", QtFilter("Vystupní DGN|*.DGN"), platform::ExtractFilePath(Input), Current, "DGN"});
    // A cancelled dialog gives no name, which skips the test and is returned as it is.
    if (name && SameDgnFile(*name, Input)) {
        ShellDialogs().ShowMessage(DgnSameName);
        return std::nullopt;
    }
    return name;
}

QLineEdit* DgnOutRow(QWidget* Parent, const std::string& Input, QHBoxLayout*& Row, const char* Caption) {
    Row = new QHBoxLayout;
    auto* label = new QLabel(Caption, Parent);
    auto* edit = new QLineEdit(Parent);
    label->setBuddy(edit);
    auto* choose = new QToolButton(Parent);
    choose->setText("...");
    Row->addWidget(label);
    Row->addWidget(edit);
    Row->addWidget(choose);
    // Input is captured by value because the button outlives this call. With edit as the context
    // object, the connection ends when the entry is deleted.
    QObject::connect(choose, &QToolButton::clicked, edit, [edit, Input] {
        // After a cancel or a refusal the entry keeps its text.
        if (const auto name = ChooseDgnOut(Input, edit->text().toStdString()))
            edit->setText(QString::fromStdString(*name));
    });
    return edit;
}

std::optional<std::string> DgnOutForOK(const QLineEdit& OutName, const std::string& Input) {
    // The completed name is the one compared and returned, so callers must write to the result and
    // not to the text of the entry.
    const std::string out = DgnVystupniJmeno(OutName.text().toStdString(), Input);
    if (SameDgnFile(out, Input)) {
        ShellDialogs().ShowMessage(DgnSameName);
        return std::nullopt;
    }
    return out;
}

TDgnLinkRow DgnLinkRow(QWidget* Parent, const char* ThirdCaption, int ThirdLo, int ThirdHi, int DefaultType) {
    TDgnLinkRow r;
    r.Row = new QHBoxLayout;
    r.Typ = new QComboBox(Parent);
    // Items are added in the order of DbToDgnTypes, since DgnLinkType uses the item number as an
    // index into it.
    for (const TDbToDgnType& t : DbToDgnTypes)
        r.Typ->addItem(QString::fromUtf8(t.Name.data(), int(t.Name.size())));
    r.Typ->setCurrentIndex(DefaultType);
    r.Entity = new QLineEdit("1", Parent);
    r.Entity->setValidator(new QIntValidator(1, 65535, r.Entity));
    r.Third = new QLineEdit(Parent);
    // The third field starts empty, and a validator does not keep it from staying so; whoever
    // reads it must expect empty text.
    r.Third->setValidator(new QIntValidator(ThirdLo, ThirdHi, r.Third));
    for (auto [caption, w] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"&Typ databáze", r.Typ}, {"Číslo &entity", r.Entity}, {ThirdCaption, r.Third}}) {
        auto* l = new QLabel(caption, Parent);
        l->setBuddy(w);
        r.Row->addWidget(l);
        r.Row->addWidget(w);
    }
    return r;
}

uint16_t DgnLinkType(const QComboBox& Typ) {
    // A combo box without a chosen item reports -1, which the clamp turns into 0, the first type.
    return DbToDgnTypes[size_t(std::clamp(Typ.currentIndex(), 0, int(DbToDgnTypes.size()) - 1))].LinkType;
}

} // namespace tarvo

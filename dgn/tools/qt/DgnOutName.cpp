#include "dgn/tools/qt/DgnOutName.h"

#include "dgn/tools/DelMsl1.h" // DgnVystupniJmeno
#include "foundation/qt/QtFilter.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "shell/ShellDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tarvo {

const char* const DgnSameName = "Vstup a výstup musí mít různé jméno";

bool SameDgnFile(const std::string& A, const std::string& B) {
    return platform::SameTextUtf8(platform::ExpandFileName(A), platform::ExpandFileName(B));
}

std::optional<std::string> ChooseDgnOut(const std::string& Input, const std::string& Current) {
    const auto name = ShellDialogs().SaveFileName(
        {"Výstupní DGN", QtFilter("Vystupní DGN|*.DGN"), platform::ExtractFilePath(Input), Current, "DGN"});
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
    QObject::connect(choose, &QToolButton::clicked, edit, [edit, Input] {
        if (const auto name = ChooseDgnOut(Input, edit->text().toStdString()))
            edit->setText(QString::fromStdString(*name));
    });
    return edit;
}

std::optional<std::string> DgnOutForOK(const QLineEdit& OutName, const std::string& Input) {
    const std::string out = DgnVystupniJmeno(OutName.text().toStdString(), Input);
    if (SameDgnFile(out, Input)) {
        ShellDialogs().ShowMessage(DgnSameName);
        return std::nullopt;
    }
    return out;
}

} // namespace tarvo

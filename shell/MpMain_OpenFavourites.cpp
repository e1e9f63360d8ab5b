// The favourite drawings: a menu read from a list file, whose items attach and detach their files
// and whose groups ("SKUPINA") do so for all files that follow them.
#include "shell/MpMain_Open.h"

#include "display/DGBroker.h"
#include "foundation/DStream_TxFile.h"
#include "platform/Messages.h"
#include "platform/Files.h" // FindStoredFile
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/MruList.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"

#include <QString>

namespace tarvo {

using platform::MessageBus;

namespace {

// Serves both for the word "SKUPINA" and for file names, so case makes no difference in either.
bool SameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The item's file, none for a group or a tag outside the list.
const std::string* FileOf(const TRefVykItem& item) {
    // The pointer returned leads into SoubList and holds only until that list changes.
    const std::vector<std::string>& list = MainPom().SoubList;
    return !item.Group && item.Tag >= 0 && size_t(item.Tag) < list.size() ? &list[size_t(item.Tag)] : nullptr;
}

} // namespace

bool TMainOpen::SezRefVykresu(const std::string& listFile) {
    TMainPom& pom = MainPom();
    // The name is tried as given, then expanded. If neither exists, an empty name is stored and
    // the old menu is still cleared.
    std::string name = listFile;
    if (!platform::FileExists(name))
        name = platform::ExpandFileName(name);
    if (!platform::FileExists(name))
        name.clear();
    pom.JmSoubList = name;
    RefVyk.clear();
    pom.SoubList.clear();
    if (name.empty())
        return false;

    const std::string folder = platform::ExtractFilePath(name);
    auto in = TxFile::openR(name);
    // radio is the group of the lines being read, radioGroups the last number given out. A
    // "#$radio" line gives 1, a "SKUPINA" line sets radio back to 0, and the next "#$radio" gives
    // 2, so no number is used twice.
    int32_t radioGroups = 0, radio = 0;
    for (;;) {
        const std::string raw = in->Readln();
        // Tested only at the end of the loop, so a last line without a line break is still read.
        const bool last = in->eof();
        const QString line = QString::fromStdString(raw).trimmed();
        if (line.startsWith(';') || line.startsWith('#')) {
            // The "$" must follow the first character directly, while blanks after it are allowed:
            // "#$ Radio" starts a group, "# $radio" remains a comment.
            if (line.mid(1).startsWith('$') && line.mid(2).trimmed().compare("radio", Qt::CaseInsensitive) == 0)
                radio = ++radioGroups;
        } else if (const qsizetype semi = line.indexOf(';'); semi >= 0) {
            // The first semicolon divides the line: "A;b;c" gives the caption "A" and the file
            // "b;c". The caption is not empty, as a line beginning with a semicolon was taken as a
            // comment above.
            const QString caption = line.left(semi).trimmed();
            const std::string file = line.mid(semi + 1).trimmed().toStdString();
            TRefVykItem item;
            item.Caption = caption.toStdString();
            if (SameName(file, "SKUPINA")) {
                item.Group = true;
                radio = 0;
                item.Tag = int32_t(pom.SoubList.size());
                // The word takes a place in SoubList, so a group's tag is an index like any other;
                // FileOf still gives null for it.
                pom.SoubList.push_back("SKUPINA");
                RefVyk.push_back(std::move(item));
            } else if (!file.empty()) {
                const std::string full = platform::FindStoredFile(file, folder);
                // A file that cannot be found gets no menu item.
                if (!full.empty()) {
                    item.Radio = radio;
                    // The tag starts as the index the name would get if added. With three names in
                    // the list, a repeat of the second gives tag 1 and adds nothing, while a new
                    // name keeps tag 3 and is added there. Several items can therefore share one
                    // tag.
                    item.Tag = int32_t(pom.SoubList.size());
                    for (size_t i = 0; i < pom.SoubList.size(); ++i)
                        if (SameName(pom.SoubList[i], full)) {
                            item.Tag = int32_t(i);
                            break;
                        }
                    if (size_t(item.Tag) == pom.SoubList.size())
                        pom.SoubList.push_back(full);
                    RefVyk.push_back(std::move(item));
                }
            }
        }
        if (last)
            break;
    }
    return !RefVyk.empty();
}

void TMainOpen::RefVykChecks() {
    // The group last passed. One pass is enough, because a group comes before its files: its mark
    // is cleared first, then set by any open file after it. Files ahead of the first group affect
    // no group.
    TRefVykItem* group = nullptr;
    for (TRefVykItem& item : RefVyk) {
        if (item.Group) {
            group = &item;
            item.Checked = false;
        } else if (const std::string* file = FileOf(item)) {
            item.Checked = IsOpen(*file);
            if (group && item.Checked)
                group->Checked = true;
        }
    }
}

void TMainOpen::RefVykClick(size_t index) {
    if (index >= RefVyk.size())
        return;
    TRefVykItem& item = RefVyk[index];
    if (!item.Group) {
        const std::string* file = FileOf(item);
        if (!file)
            return;
        if (IsOpen(*file)) {
            Close(*file);
            item.Checked = false;
            MessageBus().Post(MessageBus().MainWindow(), GDM_REDRAWALL);
        } else {
            item.Checked = OpenShown(*file, true);
            if (item.Checked)
                ShowOpenedData();
        }
        return;
    }
    // The files of the group are the items up to the next group; the list may change meanwhile, so
    // the names are taken first.
    std::vector<std::string> files;
    // The group's own item is skipped, and the end of the menu closes the last group.
    for (size_t i = index + 1; i < RefVyk.size() && !RefVyk[i].Group; ++i)
        if (const std::string* file = FileOf(RefVyk[i]))
            files.push_back(*file);
    // The mark before the click decides the direction for the whole group. With one of three files
    // open and the group checked, the click closes that one, and Close does nothing for the other
    // two.
    const bool wasChecked = item.Checked;
    item.Checked = !wasChecked;
    if (wasChecked) {
        for (const std::string& f : files)
            Close(f);
        MessageBus().Post(MessageBus().MainWindow(), GDM_REDRAWALL);
    } else {
        bool any = false;
        // OpenShown stands to the left of the "or", so the remaining files are opened even after
        // one has succeeded.
        for (const std::string& f : files)
            if (!IsOpen(f))
                any = OpenShown(f, true) || any;
        if (any)
            ShowOpenedData();
    }
    // RefVykChecks works out every mark anew, so the clicked group's mark is set again afterwards.
    // It is reached by index, with a fresh range test, because the earlier reference may no longer
    // hold if the list changed.
    const bool groupChecked = !wasChecked;
    RefVykChecks();
    if (index < RefVyk.size())
        RefVyk[index].Checked = groupChecked;
}

bool TMainOpen::MruOblibeneClick(TMruList& list, const std::string& name) {
    if (MissingRecent(list, name))
        return false;
    // The result tells only that the list file was there, not that the menu got any items.
    SezRefVykresu(name);
    return true;
}

} // namespace tarvo

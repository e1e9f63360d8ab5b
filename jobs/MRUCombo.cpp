/*
 * Keeps recent texts, without regard to case, in an editable combo box and exchanges them with an
 * ini section. A changed file name loads the list at once but a changed section does not, so the
 * section has to be set first or ReadList called afterwards. With a blank file or section name,
 * reading and writing do nothing.
 */
#include "jobs/MRUCombo.h"

#include "platform/IniFile.h"

#include <QLineEdit>

namespace tarvo {

namespace {

bool Blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

std::string MruKey(int32_t i) {
    return "MRU_" + std::to_string(i);
}

} // namespace

TMRUComboBox::TMRUComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void TMRUComboBox::SetIniFile(const std::string& value) {
    if (value == FIniFile)
        return;
    FIniFile = value;
    ReadList();
}

void TMRUComboBox::SetIniSection(const std::string& value) {
    FIniSection = QString::fromStdString(value).toUpper().toStdString();
}

bool TMRUComboBox::Named() const {
    return !Blank(FIniFile) && !Blank(FIniSection);
}

void TMRUComboBox::ReadList() {
    if (!Named())
        return;
    clear();
    platform::TMemIniFile ini(FIniFile);
    const size_t n = ini.ReadSection(FIniSection).size();
    for (size_t i = 0; i < n; ++i)
        addItem(QString::fromStdString(ini.ReadString(FIniSection, MruKey(static_cast<int32_t>(i)), "")));
}

void TMRUComboBox::AddItemToList(const QString& text) {
    if (text.isEmpty())
        return;
    insertItem(0, text);
    // Running backwards keeps the remaining indices valid after a removal, and stopping at 1
    // spares the new entry. With ten entries and a limit of 10, a new text makes eleven and index
    // 10 goes.
    for (int i = count(); i-- > 1;)
        if (i >= MaxListLength || itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            removeItem(i);
    setCurrentIndex(0);
    setEditText(text);
}

void TMRUComboBox::WriteList() {
    if (!Named())
        return;
    platform::TMemIniFile ini(FIniFile);
    // Keys left from a longer list would raise the key count that ReadList takes as its range.
    ini.EraseSection(FIniSection);
    AddItemToList(currentText());
    for (int i = 0; i < count(); ++i)
        ini.WriteString(FIniSection, MruKey(i), itemText(i).toStdString());
    ini.UpdateFile();
}

} // namespace tarvo

// A combo box that remembers its recent entries in a section of a settings file, one key "MRU_<i>" per
// entry, the most recent first.
#pragma once

#include <QComboBox>

#include <cstdint>
#include <string>

namespace tarvo {

class TMRUComboBox : public QComboBox {
public:
    explicit TMRUComboBox(QWidget* parent = nullptr);

    const std::string& IniFile() const { return FIniFile; }
    // A different file reloads the list.
    void SetIniFile(const std::string& value);
    const std::string& IniSection() const { return FIniSection; }
    void SetIniSection(const std::string& value); // kept upper-cased
    int32_t MaxListLength = 10;

    void ReadList();
    // Puts text first and drops its later copies (any case) and every entry beyond MaxListLength.
    void AddItemToList(const QString& text);
    // The current text joins the list, which replaces the section.
    void WriteList();

private:
    bool Named() const;

    std::string FIniFile;
    std::string FIniSection;
};

} // namespace tarvo

/*
 * Maps file extensions to layer constructors and to window openers in two separate tables.
 * Registration and lookup both go through OpenTableKey, so they agree on case.
 */
#include "shell/OpenByExt.h"

#include <QString>

namespace tarvo {

std::string OpenTableKey(std::string_view ext) {
    std::string key = QString::fromUtf8(ext.data(), static_cast<qsizetype>(ext.size())).toUpper().toStdString();
    // ".001" becomes ".PLT", while "001" without its dot stays unchanged.
    if (key.size() >= 2 && key.compare(0, 2, ".0") == 0)
        return ".PLT";
    return key;
}

void TOpenTable::Register(std::string_view ext, TSourceCtor ctor) {
    FRows[OpenTableKey(ext)] = std::move(ctor);
}

const TSourceCtor* TOpenTable::Find(std::string_view ext) const {
    auto it = FRows.find(OpenTableKey(ext));
    // A row holding an empty function counts as not registered, so a returned pointer can be
    // called.
    return it == FRows.end() || !it->second ? nullptr : &it->second;
}

void TOpenTable::RegisterWindow(std::string_view ext, TWindowOpener opener) {
    FWindows[OpenTableKey(ext)] = std::move(opener);
}

const TWindowOpener* TOpenTable::FindWindow(std::string_view ext) const {
    auto it = FWindows.find(OpenTableKey(ext));
    return it == FWindows.end() || !it->second ? nullptr : &it->second;
}

TOpenTable& OpenTable() {
    static TOpenTable table;
    return table;
}

} // namespace tarvo

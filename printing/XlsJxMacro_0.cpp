#include "printing/XlsJxMacro_0.h"

#include "platform/Exception.h"
#include "platform/Utf8.h"

#include <charconv>

namespace tarvo {

namespace {

std::string Cut(std::string_view s) {
    return platform::Utf8Left(s, MacroKeyLen);
}

} // namespace

std::string MacroKey(std::string_view cellText) {
    std::string rest = platform::UpperCaseUtf8(cellText.substr(cellText.starts_with('!') ? 1 : 0));
    const size_t u = rest.find('_');
    const std::string_view part =
        u == std::string::npos ? std::string_view() : std::string_view(rest).substr(u + 1);
    std::string key = Cut(std::string_view(rest).substr(0, u));
    key += '_';
    key += part.empty() ? std::string_view("H") : part;
    return Cut(key);
}

std::string MacroCallKey(std::string_view id, std::string_view cast) {
    std::string key(id);
    key += cast;
    return Cut(platform::UpperCaseUtf8(key));
}

int32_t TFXlsJxMacro_::FindMacro(const std::string&, TJxXlsMacroRec&) const {
    throw platform::EAbstractError();
}

bool TFXlsJxMacro_::FindMacro(const std::string&, int32_t&, int32_t&) const {
    throw platform::EAbstractError();
}

void TFXlsJxMacro_::GetPrintCellSize(int32_t, int32_t, int32_t, float&, float&) const {
    throw platform::EAbstractError();
}

void TFXlsJxMacro_::GetPrintCellSize(int32_t, int32_t, int32_t&, int32_t&) const {
    throw platform::EAbstractError();
}

void TFXlsJxMacro_::AddStr(std::string_view, std::string_view, const std::string&) {
    throw platform::EAbstractError();
}

std::string JoinedLines(const std::vector<std::string>& ss) {
    std::string text;
    for (size_t i = 0; i < ss.size(); ++i)
        text += (i ? "\n" : "") + ss[i];
    return text;
}

void TFXlsJxMacro_::AddStringList(std::string_view, std::string_view, const std::vector<std::string>&) {
    throw platform::EAbstractError();
}

void TFXlsJxMacro_::AddRtf(std::string_view, std::string_view, const std::string*) {
    throw platform::EAbstractError();
}

void TFXlsJxMacro_::AddGra(std::string_view, std::string_view, const std::string&) {
    throw platform::EAbstractError();
}

void TFXlsJxMacro_::AddGra1(std::string_view, std::string_view, std::unique_ptr<platform::TPictureDevice>&,
                            bool) {
    throw platform::EAbstractError();
}

int32_t TFXlsJxMacro_::GetFirstMacroRow(int32_t Index) const {
    return Index < 0 || Index >= int32_t(FFirstMacroRows.size()) ? -1 : FFirstMacroRows[size_t(Index)];
}

void TFXlsJxMacro_::SetFirstMacroRow(int32_t Index, int32_t Value) {
    if (Index >= 0 && Index < int32_t(FFirstMacroRows.size()))
        FFirstMacroRows[size_t(Index)] = Value;
}

void TFXlsJxMacro_::SizeHints(int32_t sheets) {
    FFirstMacroRows.resize(size_t(sheets + 1), 0);
    FLinesInRow.resize(size_t(sheets + 1), 0);
}

void TFXlsJxMacro_::TableHint(int32_t Index, const std::string& key, int32_t i) {
    int32_t& first = FFirstMacroRows[size_t(Index)];
    if (first == 0 || first > i) {
        first = i;
        return;
    }
    // The part after the key's separator; a further "_n" asks for n rows per record.
    const std::string part = key.substr(key.find('_') + 1);
    const size_t u = part.find('_');
    if (u == std::string::npos)
        return;
    const std::string_view n = std::string_view(part).substr(u + 1);
    int32_t lines = 0;
    const auto r = std::from_chars(n.data(), n.data() + n.size(), lines);
    if (r.ec == std::errc() && r.ptr == n.data() + n.size() && lines > FLinesInRow[size_t(Index)])
        FLinesInRow[size_t(Index)] = lines;
}

} // namespace tarvo

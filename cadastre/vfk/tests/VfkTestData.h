// The outside VFK sample unzipped into a test's folder, and small VFK files built in code.
#pragma once

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tarvo::test {

// The rows of every block of Export_vse, counted from its "&D" lines outside our reader (KATUZE
// without the row that stands inside the header).
inline const std::map<std::string, int32_t> ExportVseRows = {
    {"ADROBJ", 33},   {"BDP", 353},     {"BDPG", 18},    {"BUD", 58},     {"BUDOBJ", 33},  {"CASOBC", 1},
    {"CHAROS", 29},   {"DOCI", 738},    {"DOHICI", 323}, {"DPM", 844},    {"DPMG", 23},    {"DRUPOZ", 11},
    {"DUL", 95},      {"HBPEJ", 261},   {"HP", 4884},    {"HPG", 61},     {"JED", 4},      {"JPV", 582},
    {"KATUZE", 5},    {"KODCHB", 8},    {"LDU", 579},    {"LISTIN", 832}, {"MAPLIS", 2},   {"NKRAJE", 1},
    {"NZ", 10},       {"NZZP", 11},     {"OB", 544},     {"OBBP", 42},    {"OBCE", 3},     {"OBDEBO", 676},
    {"OBESMF", 464},  {"OBG", 4},       {"OBJRIZ", 50449}, {"OBPEJ", 72}, {"OKRESY", 1},   {"OP", 1134},
    {"OPG", 15},      {"OPSUB", 141},   {"PAR", 618},    {"PARG", 21},    {"PRERIZ", 1351}, {"RECI", 306},
    {"REZBP", 22},    {"RIZENI", 1589}, {"RIZKU", 1443}, {"RJPV", 2},     {"RL", 1659},    {"RZO", 320},
    {"SBM", 3096},    {"SBMG", 8},      {"SBP", 13188},  {"SBPG", 378},   {"SOBR", 5438},  {"SPOL", 4555},
    {"TEL", 81},      {"TYPBUD", 7},    {"TYPJED", 4},   {"TYPLIS", 253}, {"TYPPPD", 254}, {"TYPPRE", 95},
    {"TYPRAV", 282},  {"TYPRIZ", 8},    {"TYPSOS", 4},   {"TYPUCA", 21},  {"UCEL", 99},    {"UCTYP", 2284},
    {"VLA", 112},     {"ZDPAZE", 3},    {"ZPMZ", 10},    {"ZPOCHN", 37},  {"ZPURVY", 3},   {"ZPVYBU", 30},
    {"ZPVYJE", 9},    {"ZPVYPO", 30},   {"ZVB", 683},    {"ZVBG", 59}};

// Unzips Export_vse.vfk into folder and returns its name; "" when the outside data are absent.
inline std::string UnzipExportVse(const std::string& folder) {
    const std::string zipName = std::string(TARVO_TESTDATA) + "/cuzk-vfk/Export_vse.zip";
    if (!std::filesystem::exists(zipName))
        return {};
    int err = 0;
    zip_t* z = zip_open(zipName.c_str(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    std::string result;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, "Export_vse.vfk", 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, "Export_vse.vfk", 0)) {
            std::string data(st.size, '\0');
            if (zip_fread(f, data.data(), st.size) == static_cast<zip_int64_t>(st.size)) {
                result = folder + "/Export_vse.vfk";
                std::ofstream(result, std::ios::binary) << data;
            }
            zip_fclose(f);
        }
    }
    zip_close(z);
    return result;
}

// A VFK 5.5 header in the ISO 8859-2 code page.
inline std::string VfkHeader(const std::string& verze = "5.5") {
    return "&HVERZE;\"" + verze +
           "\"\r\n&HVYTVORENO;\"04.01.2021 15:12:25\"\r\n&HPUVOD;\"ISKN\"\r\n&HCODEPAGE;\"WE8ISO8859P2\"\r\n";
}

// The fields of a CSV line of plain numbers, quotes removed; an empty last field is a field too.
inline std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> f;
    std::string cur;
    for (char c : line) {
        if (c == ',') {
            f.push_back(cur);
            cur.clear();
        } else if (c != '"' && c != '\r') {
            cur += c;
        }
    }
    f.push_back(cur);
    return f;
}

} // namespace tarvo::test

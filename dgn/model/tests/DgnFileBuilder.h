// Design files built in code for the model's tests: a header element with the units and origin, the
// elements, an optional end marker, written into a private temporary folder.
#pragma once

#include "display/tests/DgnElemBuilder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarvo::test {

// Positions of header variables: 28 + their table offsets.
constexpr int32_t PosEU_MU = 28 + 1084;
constexpr int32_t PosEU_UOR = 28 + 1088;
constexpr int32_t PosGOXUOR = 28 + 1212;
constexpr int32_t PosGOYUOR = 28 + 1220;
constexpr int32_t PosGRAFIC = 28 + 1160;
constexpr int32_t PosVT1LEV = 28 + 20;

class TDgnFileBytes {
public:
    explicit TDgnFileBytes(int32_t mu = 10, int32_t uor = 1000, uint8_t firstLevel = 8, uint8_t firstType = 9)
        : Header(firstType, firstLevel, 1536 - 36) {
        Header.I32(PosEU_MU, mu).I32(PosEU_UOR, uor);
        // View 1 shows every level.
        for (int32_t i = 0; i < 4; ++i)
            Header.U16(PosVT1LEV + 2 * i, 0xFFFF);
    }
    TDgnFileBytes& Add(const TDgnBytes& e) {
        Elements.push_back(e.B);
        return *this;
    }
    std::vector<uint8_t> Bytes(bool marker = true) const {
        std::vector<uint8_t> b = Header.B;
        for (const auto& e : Elements)
            b.insert(b.end(), e.begin(), e.end());
        if (marker)
            b.insert(b.end(), {0xFF, 0xFF});
        return b;
    }

    TDgnBytes Header;
    std::vector<std::vector<uint8_t>> Elements;
};

// A private folder removed with the fixture.
// A 2D text of the characters on the level, colour 3.
inline TDgnBytes DgnTextBytes(uint8_t level, const std::string& chars) {
    TDgnBytes t(17, level, 24 + static_cast<int32_t>(chars.size() + chars.size() % 2));
    t.Symbology(3, 0, 0).U8(58, static_cast<uint8_t>(chars.size()));
    for (size_t i = 0; i < chars.size(); ++i)
        t.U8(60 + static_cast<int32_t>(i), static_cast<uint8_t>(chars[i]));
    return t;
}

class TTempFolder {
public:
    TTempFolder() {
        std::string t = (std::filesystem::temp_directory_path() / "tarvo-dgn-XXXXXX").string();
        if (mkdtemp(t.data()))
            Dir = t;
    }
    ~TTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string p = Dir + "/" + name;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::string Copy(const std::string& from, const std::string& name) const {
        std::ifstream in(from, std::ios::binary);
        return Write(name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    std::string Dir;
};

inline std::vector<uint8_t> ReadBytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// An outside file, or empty when the test data folder is absent.
inline std::string OutsideDgn(const std::string& name) {
    const std::string p = std::string(TARVO_TESTDATA) + "/gdal-dgn/" + name;
    return std::filesystem::exists(p) ? p : std::string();
}

// par.dgn, the parcels of the cadastral test export written by an outside DGN writer (gdal-bin) into
// the folder; empty unless the outside checks run (TARVO_ORACLE) and the writer and the data are there.
inline std::string MakeParDgn(const TTempFolder& t) {
    const std::string zipName = std::string(TARVO_TESTDATA) + "/cuzk-vfk/Export_vse.zip";
    if (!std::getenv("TARVO_ORACLE") || std::system("command -v ogr2ogr >/dev/null 2>&1") != 0 ||
        !std::filesystem::exists(zipName))
        return {};
    int err = 0;
    zip_t* z = zip_open(zipName.c_str(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    std::vector<uint8_t> vfk;
    zip_stat_t st;
    if (zip_stat(z, "Export_vse.vfk", 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, "Export_vse.vfk", 0)) {
            vfk.resize(static_cast<size_t>(st.size));
            if (zip_fread(f, vfk.data(), st.size) != static_cast<zip_int64_t>(st.size))
                vfk.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    if (vfk.empty())
        return {};
    t.Write("Export_vse.vfk", vfk);
    const std::string cmd = "cd '" + t.Dir +
                            "' && ogr2ogr -skipfailures -f DGN par.dgn Export_vse.vfk PAR -dsco 3D=NO "
                            "-dsco MASTER_UNIT_NAME=m -dsco SUB_UNIT_NAME=cm -dsco SUB_UNITS_PER_MASTER_UNIT=100 "
                            "-dsco UOR_PER_SUB_UNIT=1 -dsco ORIGIN=0,0,0 >/dev/null 2>&1";
    std::system(cmd.c_str());
    const std::string par = t.Dir + "/par.dgn";
    return std::filesystem::exists(par) ? par : std::string();
}

} // namespace tarvo::test

// A list file that an opening refuses is left byte for byte as it was, whatever the mode and kind.
#include "pointlists/SezXYZ0.h"

#include "SezTestKit.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tarvo::test {
namespace {

using SezListFiles = SezFixture;

// A list of the kind its extension names with three points and a few bytes of a partial record.
std::string MakeList(const std::string& name) {
    {
        std::string lok = "Praha";
        uint8_t orez = 1;
        auto s = NewStore(name);
        s->InitHdr(name, fmCreate, lok, orez, 7, {});
        for (uint16_t i = 1; i <= 3; ++i)
            s->AddBod(Bod(1230, 5, i, 1000.0 + i, 2000.0 + i));
    }
    std::string bytes = TTestDir::Read(name) + std::string(5, '\x11');
    WriteBytes(name, bytes);
    return bytes;
}

TEST_F(SezListFiles, RefusedListsStayByteIdentical) {
    const std::string xyz2 = MakeList(Path("src.XYZ2"));
    const std::string xyz = MakeList(Path("src.XYZ"));
    std::string old = xyz2;
    old[4] = 1; // Verze 1
    std::string foreign = xyz2;
    foreign[0] ^= 0x55;
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"kind.XYZ", xyz2, "Soubor není seznam souřadnic"},    // an .XYZ2 list opened as .XYZ
        {"kind.XYZ2", xyz, "Soubor není seznam souřadnic"},    // an .XYZ list opened as .XYZ2
        {"kind.XY15", xyz, "Soubor není seznam souřadnic"},    // and as .XY15
        {"sig.XYZ2", foreign, "Soubor není seznam souřadnic"}, // wrong signature
        {"old.XYZ2", old, "Stará verze dat"},
        {"old.XY15", old, "Stará verze dat"},
        {"short.XYZ2", xyz2.substr(0, 300), "Soubor není seznam souřadnic"}, // truncated header
        {"empty.XYZ2", std::string(1, '\0'), "Soubor není seznam souřadnic"},
    };
    for (const uint32_t mode : {fmOpenReadWrite | fmShareDenyWrite, fmOpenReadWrite | fmShareExclusive,
                                fmOpenRead | fmShareDenyNone}) {
        for (const auto& c : cases) {
            const std::string name = Path(c.name);
            WriteBytes(name, c.bytes);
            auto store = NewStore(name);
            std::string lok = "Praha";
            uint8_t orez = 1;
            try {
                store->InitHdr(name, mode, lok, orez, 7, {});
                ADD_FAILURE() << c.name << " opened";
            } catch (const ESezError& e) {
                EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << c.name << ": " << e.what();
            }
            store.reset();
            EXPECT_EQ(TTestDir::Read(name), c.bytes) << c.name << " mode " << std::hex << mode;
        }
    }
}

TEST_F(SezListFiles, CreatingAListDeletesItsOldNotesAndProtocolInAnyCase) {
    const std::string name = Path("a.XYZ2");
    for (const char* side : {"a.XYP2", "a.xyp2", "A.Prn2", "a.XYP", "a.PRN", "b.XYP2"})
        WriteBytes(Path(side), "old");
    MakeList(name);
    for (const char* gone : {"a.XYP2", "a.xyp2", "A.Prn2"})
        EXPECT_FALSE(std::filesystem::exists(Path(gone))) << gone;
    for (const char* kept : {"a.XYP", "a.PRN", "b.XYP2"})
        EXPECT_TRUE(std::filesystem::exists(Path(kept))) << kept << " belongs to another kind or list";
}

} // namespace
} // namespace tarvo::test

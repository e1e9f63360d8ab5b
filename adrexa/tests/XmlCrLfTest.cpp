// The copy with line breaks: built cases, the two outside registry files against the reference rule
// (python3's bytes.replace), and a folder that cannot be written.
#include "adrexa/XmlCrLf.h"

#include "platform/Stream.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvo::adrexa {
namespace {

TEST(XmlCrLf, ALineBreakAfterEveryTagFollowedByATag) {
    test::TTestDir dir;
    struct Case {
        std::string In, Out;
    };
    const std::string chunk(1 << 20, 'x');
    const Case cases[] = {
        {"<a><b/></a>", "<a>\r\n<b/>\r\n</a>\r\n"},
        {"<a>text</a>", "<a>text</a>\r\n"}, // a ">" at the very end ends no line by itself
        {"<a>\n<b/>", "<a>\n<b/>\r\n"},     // only a tag directly after
        {">><<", ">>\r\n<<\r\n"},
        {"", "\r\n"},
        {chunk.substr(1) + "><b/>", chunk.substr(1) + ">\r\n<b/>\r\n"}, // the pair across two chunks
    };
    for (const Case& c : cases) {
        const std::string xml = dir.Path + "/in.xml";
        std::ofstream(xml, std::ios::binary) << c.In;
        EXPECT_EQ(XmlCrLf(xml), dir.Path + "/Ctu.xml");
        EXPECT_EQ(test::ReadTestFile(dir.Path + "/Ctu.xml"), c.Out) << c.In.substr(0, 20);
    }
}

TEST(XmlCrLf, RegistryFilesAsTheReferenceRuleWritesThem) {
    test::TTestDir dir;
    struct Case {
        const char* Name;
        uintmax_t Size;
    };
    for (const Case& c : {Case{"ST_ZKSH", 6406}, Case{"OB_UKSH", 5971889}}) {
        const std::string xml = dir.Path + "/" + c.Name + ".xml";
        std::ofstream(xml, std::ios::binary)
            << test::ReadGzTestFile(std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/" + c.Name + ".xml.gz");
        const std::string ctu = XmlCrLf(xml);
        EXPECT_EQ(std::filesystem::file_size(ctu), c.Size) << c.Name;
        EXPECT_EQ(
            test::RunTool(
                "python3 -c \"import sys; d=open(sys.argv[1],'rb').read(); "
                "print(d.replace(b'><', b'>\\r\\n<') + b'\\r\\n' == open(sys.argv[2],'rb').read())\" '" +
                xml + "' '" + ctu + "'"),
            "True\n")
            << c.Name;
    }
}

// /proc takes no new files, also from the administrator, whom a read-only folder does not stop.
TEST(XmlCrLf, AFolderThatCannotBeWrittenGivesAnErrorAndNoFile) {
    try {
        XmlCrLf("/proc/version");
        ADD_FAILURE() << "written";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Soubor \"/proc/Ctu.xml\"\r nelze uložit !");
    }
    EXPECT_FALSE(std::filesystem::exists("/proc/Ctu.xml"));
}

} // namespace
} // namespace tarvo::adrexa

// The WS-Security header: its wire form written and read by the serialiser, the token's password type set
// only by the header's constructor, and the module's start-up registering its three classes once.
#include "techmap/Wsse.h"

#include "platform/soap/Registry.h"
#include "platform/soap/Serializer.h"
#include "platform/soap/tests/WireForms.h"
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvo::techmap::wsse {
namespace {

class Wsse : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WsseStartup(); }
};

using soap::test::Wire;

const Security& AsSecurity(const std::unique_ptr<soap::TRemotable>& o) {
    return dynamic_cast<const Security&>(*o);
}

} // namespace

TEST_F(Wsse, TheHeaderCarriesTheTokenWithThePlainTextPasswordAndReadsBack) {
    const std::string xml = Wire(Security("anna", "tajne"), "security");
    const auto back = soap::MessageFromXml(xml, Security::TypeInfo());
    const UsernameToken& token = *AsSecurity(back).FUserNameToken;
    EXPECT_EQ(token.FUserName, "anna");
    ASSERT_TRUE(token.FPassword);
    EXPECT_EQ(token.FPassword->FText, "tajne");
    EXPECT_TRUE(token.FPassword->IsType_Specified());
    EXPECT_EQ(token.FPassword->FType_, PasswordTextType);
}

TEST_F(Wsse, EmptyCredentialsStillWriteTheThreeElements) {
    const Security empty("", "");
    const std::string xml = Wire(empty, "security_empty");
    const auto back = soap::MessageFromXml(xml, Security::TypeInfo());
    const UsernameToken& token = *AsSecurity(back).FUserNameToken;
    EXPECT_EQ(token.FUserName, "");
    ASSERT_TRUE(token.FPassword);
    EXPECT_EQ(token.FPassword->FText, "");
    EXPECT_EQ(token.FPassword->FType_, PasswordTextType);
}

TEST_F(Wsse, APasswordMadeWithoutTheHeaderHasNoType) {
    Password p;
    p.FText = "tajne";
    EXPECT_FALSE(p.IsType_Specified());
    platform::TXmlDocument doc;
    doc.LoadFromMemory(Wire(p, "password"));
    EXPECT_FALSE(doc.DocumentElement().HasAttribute("Type"));
    // Set to "", the type is specified and written.
    p.SetType_("");
    doc.LoadFromMemory(soap::MessageToXml(p));
    EXPECT_TRUE(doc.DocumentElement().HasAttribute("Type"));
}

TEST_F(Wsse, TheStartUpRegistersTheThreeClassesOnce) {
    soap::TRemotableTypeRegistry& r = soap::RemClassRegistry();
    for (const auto& [name, type] : {std::pair{"Security", &Security::TypeInfo()},
                                     std::pair{"UsernameToken", &UsernameToken::TypeInfo()},
                                     std::pair{"Password", &Password::TypeInfo()}}) {
        const auto e = r.Find(SecextNs, name);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->Type, type);
        EXPECT_TRUE(e->IsClass);
    }
    EXPECT_FALSE(r.Find(AttributedString::TypeInfo()));
    EXPECT_EQ(r.ExternalPropName(Password::TypeInfo(), "Type_"), "Type");
    // A start-up count, no once-only flag: from empty registries, two more start-ups and one shut-down
    // leave it below zero, so the next start-up registers nothing.
    soap::ResetRegistries();
    WsseStartup();
    WsseStartup();
    WsseShutdown();
    WsseStartup();
    const auto counts = r.Counts();
    EXPECT_EQ(counts.Classes + counts.Infos + counts.ExternalNames + counts.SerializeOptions, 0u);
    // Back to the suite's one start-up, registered again for the tests after this one.
    for (int i = 0; i < 3; ++i)
        WsseShutdown();
    WsseStartup();
    EXPECT_TRUE(r.Find(SecextNs, "Security"));
}

} // namespace tarvo::techmap::wsse

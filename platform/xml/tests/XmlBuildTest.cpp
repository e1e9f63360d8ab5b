/*
 * Builds small XML trees with TXmlBuilder and holds them against the expected result in two ways:
 * the exact written text, and the tree that TXmlDocument gives when it loads that text again. The
 * first shows where namespace declarations are put, the second that the names and values survive
 * the round trip. Refused names and a second root are checked for the exception as well as for the
 * tree staying as it was.
 */
#include "platform/xml/Xml.h"

#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tarvo::platform {
namespace {

// The line break belongs to the head, so Body cuts it off together with the declaration.
const std::string Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The written text without the declaration and the final line break.
std::string Body(const TXmlBuilder& b) {
    std::string s = b.SaveToMemory();
    // A wrong start is reported but does not stop the helper: the erase still runs, and the
    // comparison in the calling test then shows shifted text.
    EXPECT_EQ(s.rfind(Head, 0), 0u) << s;
    s.erase(0, Head.size());
    if (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

TEST(XmlBuild, GmlPrefixIsDeclaredOnceWhereItIsFirstNeeded) {
    TXmlBuilder b;
    TXmlElement member = b.CreateRoot("collection").AddChild("member");
    // The first prefixed name puts the declaration on its parent, so the sibling added further
    // down finds the prefix in scope and needs none of its own.
    TXmlElement point = member.AddChild("gml:Point");
    point.SetAttribute("gml:id", "P1");
    point.AddChild("gml:pos").AddText("-1.00 -2.00");
    member.AddChild("gml:Point");
    EXPECT_EQ(Body(b),
              "<collection><member xmlns:gml=\"http://www.opengis.net/gml/3.2\">"
              "<gml:Point gml:id=\"P1\"><gml:pos>-1.00 -2.00</gml:pos></gml:Point><gml:Point/></member>"
              "</collection>");

    // Read back, every prefixed name is in the namespace.
    TXmlDocument d;
    d.LoadFromMemory(b.SaveToMemory());
    const TXmlNode p = d.DocumentElement().FindNode("member").FindNode("gml:Point");
    EXPECT_EQ(p.NamespaceURI(), GmlNamespaceURI);
    EXPECT_EQ(p.Attribute("gml:id"), "P1");
    EXPECT_EQ(p.FindNode("gml:pos").NamespaceURI(), GmlNamespaceURI);
    // The declaration on member does not reach up to the root, which stays in no namespace.
    EXPECT_EQ(d.DocumentElement().NamespaceURI(), "");
}

TEST(XmlBuild, NamespaceByItsUriBecomesTheDefaultOfTheSubtree) {
    TXmlBuilder b;
    TXmlElement root = b.CreateRoot("gml:FeatureCollection");
    // A URI given with an unprefixed name becomes a default declaration on the new element itself,
    // even though the gml prefix already stands for the same URI here.
    TXmlElement prop = root.AddChild("pointProperty", GmlNamespaceURI);
    TXmlElement point = prop.AddChild("Point");            // the default namespace in scope
    point.AddChild("pos", GmlNamespaceURI);                // already the default: no declaration
    root.AddChild("other", "urn:o").AddChild("plain", ""); // a default undone for a name in none
    EXPECT_EQ(Body(b),
              "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\">"
              "<pointProperty xmlns=\"http://www.opengis.net/gml/3.2\"><Point><pos/></Point></pointProperty>"
              "<other xmlns=\"urn:o\"><plain xmlns=\"\"/></other></gml:FeatureCollection>");
    TXmlDocument d;
    d.LoadFromMemory(b.SaveToMemory());
    const TXmlNode r = d.DocumentElement();
    EXPECT_EQ(r.ChildElements("pointProperty").at(0).FindNode("Point").NamespaceURI(), GmlNamespaceURI);
    EXPECT_EQ(r.FindNode("other").FindNode("plain").NamespaceURI(), "");
}

TEST(XmlBuild, TextAndAttributesAreEscapedAndNamesChecked) {
    TXmlBuilder b;
    TXmlElement root = b.CreateRoot("r");
    root.SetAttribute("a", "1 < 2 & \"3\"");
    // Setting a name again must leave one attribute: a second one of the same name would make the
    // text ill-formed and the load below would fail.
    root.SetAttribute("a", "x<&\"y"); // replaced
    root.AddText("a<b>&c ");
    // The literal "&amp;" is text, not markup: its ampersand is escaped in turn and reads back as
    // the same five characters. The two AddText calls read back as one run.
    root.AddText("Žluťoučký &amp;");
    TXmlDocument d;
    d.LoadFromMemory(b.SaveToMemory());
    EXPECT_EQ(d.DocumentElement().Attribute("a"), "x<&\"y");
    EXPECT_EQ(d.DocumentElement().Text(), "a<b>&c Žluťoučký &amp;");

    EXPECT_THROW(root.AddChild("x:y"), EXmlError); // a prefix declared nowhere
    EXPECT_THROW(root.AddChild("1a"), EXmlError);
    EXPECT_THROW(root.AddChild(""), EXmlError);
    EXPECT_THROW(root.SetAttribute("x:a", "1"), EXmlError);
    EXPECT_THROW(root.AddChild("gml:y", ""), EXmlError); // a prefix stands for a namespace
    EXPECT_THROW(TXmlElement().AddChild("a"), EXmlError);
    // ChildElements goes by the local name, so a leftover of either "x:y" or "gml:y" would be
    // counted here.
    EXPECT_EQ(root.Node().ChildElements("y").size(), 0u) << "nothing added by a refused name";
}

TEST(XmlBuild, OneRootAndTheSavedFileHoldsTheDocument) {
    test::TTestDir dir;
    const std::string file = dir.Path + "/out.gml";
    TXmlBuilder b;
    EXPECT_THROW(b.CreateRoot("x:old"), EXmlError);
    EXPECT_THROW(b.CreateRoot("x:old", ""), EXmlError);
    EXPECT_FALSE(b.Root()) << "a refused name leaves no root";
    b.CreateRoot("new").AddText("t");
    // The second root is refused while the first stays, which the name check below confirms.
    EXPECT_THROW(b.CreateRoot("other"), EXmlError);
    EXPECT_EQ(b.Root().Node().LocalName(), "new");
    b.SaveToFile(file);
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), Head + "<new>t</new>\n");
    EXPECT_EQ(s.str(), b.SaveToMemory());
    // The folder in this path does not exist, so the file cannot be created.
    EXPECT_THROW(b.SaveToFile(dir.Path + "/no/such/folder.gml"), std::exception);
}

} // namespace
} // namespace tarvo::platform

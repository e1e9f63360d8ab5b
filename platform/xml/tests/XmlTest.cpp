/*
 * Runs the same documents through the streaming TXmlReader and the tree-holding TXmlDocument and
 * checks that they agree on content and on refusals. The reader is driven by Read and Skip, with
 * Expand turning the element it stands on into a TXmlNode tree; the document loads the whole text
 * and hands out its root. Walk and Dump turn both forms into plain lines, so whole trees are
 * compared as text. The fixture Doc serves several tests, and FaultyDocuments feeds the refusal
 * tests of both classes.
 */
#include "platform/xml/Xml.h"

#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tarvo::platform {
namespace {

// Covers the cases the tests rely on: a comment ahead of the root, two prefixes, text next to
// CDATA next to an element, an empty element, and line breaks between elements that come out as
// whitespace nodes.
const char* const Doc = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- head -->
<f:root xmlns:f="urn:f" xmlns:gml="http://www.opengis.net/gml/3.2">
  <f:member><gml:Point gml:id="P1" srsDimension="2"><gml:pos>-1 -2</gml:pos></gml:Point></f:member>
  <plain a="1">te<![CDATA[x<t]]><b>in</b></plain>
  <empty/>
</f:root>)";

// One line per node the reader stops at: depth, kind and name.
std::vector<std::string> Walk(TXmlReader& r, bool skipMembers) {
    std::vector<std::string> out;
    bool more = r.Read();
    while (more) {
        // Indexed by the numeric value of the node type, so the order here has to follow
        // TXmlNodeType; a value added in the middle of the enum would shift the names.
        static const char* const kinds[] = {"none", "el",      "end", "text",    "cdata",
                                            "ws",   "comment", "pi",  "doctype", "other"};
        std::string line =
            std::to_string(r.Depth()) + " " + kinds[int(r.NodeType())] + " " + std::string(r.Name());
        out.push_back(line);
        // Skip moves on to the node after the subtree, just as Read moves to the next node.
        // Calling Read after Skip would lose that node, hence one or the other per round.
        more = skipMembers && r.NodeType() == TXmlNodeType::Element && r.LocalName() == "member" ? r.Skip()
                                                                                                 : r.Read();
    }
    return out;
}

TEST(Xml, ReaderWalksNodesAndSkipsSubtrees) {
    TXmlReader r;
    r.OpenMemory(Doc);
    std::vector<std::string> nodes;
    for (const auto& n : Walk(r, true))
        if (n.find(" ws ") == std::string::npos)
            nodes.push_back(n);
    // After the skipped f:member there is neither its content nor an end line. An end tag has the
    // depth of its start tag (b is 2 at both), and the empty element gives no end line.
    const std::vector<std::string> want = {"0 comment #comment",
                                           "0 el f:root",
                                           "1 el f:member",
                                           "1 el plain",
                                           "2 text #text",
                                           "2 cdata #cdata-section",
                                           "2 el b",
                                           "3 text #text",
                                           "2 end b",
                                           "1 end plain",
                                           "1 el empty",
                                           "0 end f:root"};
    EXPECT_EQ(nodes, want);
}

TEST(Xml, ExpandedSubtreeAnswersTheNodeOperations) {
    TXmlReader r;
    r.OpenMemory(Doc);
    // Stops with the reader standing on the element, which is where Expand needs it.
    while (r.Read() && r.LocalName() != "member") {
    }
    ASSERT_EQ(r.Name(), "f:member");
    EXPECT_EQ(r.NamespaceURI(), "urn:f");
    TXmlNode member = r.Expand();
    ASSERT_TRUE(member);
    EXPECT_EQ(member.NodeName(), "f:member");
    // Without whitespace inside f:member the point is its one child.
    EXPECT_EQ(member.ChildNodes().Count(), 1);
    TXmlNode point = member.FindNode("gml:Point");
    ASSERT_TRUE(point);
    EXPECT_FALSE(member.FindNode("Point")); // by the name as written
    EXPECT_EQ(point.LocalName(), "Point");
    EXPECT_EQ(point.NamespaceURI(), "http://www.opengis.net/gml/3.2");
    EXPECT_TRUE(point.HasAttribute("srsDimension"));
    EXPECT_EQ(point.Attribute("gml:id"), "P1");
    // Attribute names are matched as written too: "gml:id" is found, its local part alone is not.
    EXPECT_FALSE(point.HasAttribute("id"));
    // A missing attribute reads as an empty string, so HasAttribute is what tells missing from
    // empty.
    EXPECT_EQ(point.Attribute("srsName"), "");
    EXPECT_EQ(point.ChildNodes().Get(0).Text(), "-1 -2");
    EXPECT_EQ(point.Text(), "-1 -2");
    EXPECT_TRUE(point.NameIs("gml:Point"));
    EXPECT_FALSE(point.NameIs("Point"));

    // The next subtree: text, CDATA and the element below it, in order.
    ASSERT_TRUE(r.Skip());
    // The line break between the two elements comes first, so the reader is moved on to the next
    // start tag.
    while (r.NodeType() != TXmlNodeType::Element)
        ASSERT_TRUE(r.Read());
    ASSERT_EQ(r.Name(), "plain");
    EXPECT_EQ(r.Attribute("a"), "1");
    TXmlNode plain = r.Expand();
    // Text gathers the content of the whole subtree in document order: "te", then "x<t" from the
    // CDATA section, then "in" from the element b.
    EXPECT_EQ(plain.Text(), "tex<tin");
    std::vector<TXmlNodeType> kinds;
    for (TXmlNode c : plain.ChildNodes())
        kinds.push_back(c.NodeType());
    EXPECT_EQ(kinds,
              (std::vector<TXmlNodeType>{TXmlNodeType::Text, TXmlNodeType::CData, TXmlNodeType::Element}));
    EXPECT_EQ(plain.ChildNodes().Get(0).LocalName(), "");
    // The indexes run from 0 to 2 here; one past the end gives an empty node, not an exception.
    EXPECT_FALSE(plain.ChildNodes().Get(3));
}

struct TFaulty {
    std::string doc;
    std::string inMessage;
};

// Documents both the reader and the document refuse; the secret file must never be read.
std::vector<TFaulty> FaultyDocuments(const std::string& secret) {
    return {
        {"<a>\n<b></a>", "line 2"},
        {"<a>&x;</a>", "line 1"},
        {"<!DOCTYPE a [<!ENTITY x \"yes\">]>\n<a>&x;</a>", "entities"},
        {"<!DOCTYPE a [<!ENTITY x SYSTEM \"" + secret + "\">]>\n<a>&x;</a>", "entities"},
        {"<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + secret + "\"> %p;]>\n<a/>", "entities"},
        {"<a></a><b/>", "line 1"},
        {"", ""},
    };
}

TEST(Xml, RefusesFaultyDocumentsWithTheLine) {
    test::TTestDir dir;
    const std::string secret = dir.Path + "/secret.txt";
    std::ofstream(secret) << "SECRET";
    std::vector<TFaulty> cases = FaultyDocuments(secret);
    // Without entity declarations an external subset leaves a reference that is not read.
    cases.push_back({"<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\">\n<a>&x;</a>", "entity"});
    for (const auto& c : cases) {
        TXmlReader r;
        // Stands outside the try, so the refusal has to come from Read or Expand.
        r.OpenMemory(c.doc);
        try {
            while (r.Read()) {
                // Expanding at each element makes the reader build subtrees as well, so an error
                // may surface there before Read gets to it.
                if (r.NodeType() == TXmlNodeType::Element)
                    r.Expand();
            }
            ADD_FAILURE() << "read: " << c.doc;
        } catch (const EXmlError& e) {
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos)
                << c.doc << ": " << e.what();
            // The file's content must not turn up in the error text either.
            EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos);
        }
    }
}

TEST(Xml, DocumentHoldsTheTreeAndRefusesTheSame) {
    test::TTestDir dir;
    const std::string secret = dir.Path + "/secret.txt";
    std::ofstream(secret) << "SECRET";
    TXmlDocument d;
    // Before a load there is no root, and the node handed out tests as false.
    EXPECT_FALSE(d.DocumentElement());
    d.LoadFromMemory(Doc);
    ASSERT_EQ(d.DocumentElement().NodeName(), "f:root");
    EXPECT_EQ(d.DocumentElement().FindNode("plain").Text(), "tex<tin");
    const auto members = d.DocumentElement().ChildElements("member"); // by the local name
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].NodeName(), "f:member");
    EXPECT_TRUE(d.DocumentElement().ChildElements("Point").empty()); // children only
    // An empty node has no children to give and does not raise.
    EXPECT_TRUE(TXmlNode().ChildElements("member").empty());
    for (const auto& c : FaultyDocuments(secret)) {
        try {
            d.LoadFromMemory(c.doc);
            ADD_FAILURE() << "read: " << c.doc;
        } catch (const EXmlError& e) {
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos)
                << c.doc << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos);
        }
        // One document object is used throughout, so a failed load must also drop the tree held
        // before; on the first round that is the tree of Doc.
        EXPECT_FALSE(d.DocumentElement());
    }
    const std::string file = dir.Path + "/a.xml";
    std::ofstream(file) << Doc;
    // A refused load leaves the object usable for the next one.
    d.LoadFromFile(file);
    EXPECT_TRUE(d.DocumentElement());
    EXPECT_THROW(d.LoadFromFile(dir.Path + "/none.xml"), EXmlError);
}

// The tree below a node through the node operations, one line per node, with the attributes of the
// names the documents below use.
void Dump(TXmlNode n, int depth, std::string& out) {
    static const char* const kinds[] = {"none", "el",      "end", "text",    "cdata",
                                        "ws",   "comment", "pi",  "doctype", "other"};
    out += std::string(size_t(depth), ' ') + kinds[int(n.NodeType())] + " " + n.NodeName() + " {" +
           std::string(n.NamespaceURI()) + "} [" + n.Text() + "]";
    // HasAttribute goes first, so that an attribute with an empty value is printed and a missing
    // one is not.
    for (const char* a : {"x", "y", "p:x", "q:x", "xml:lang", "d"})
        if (n.HasAttribute(a))
            out += std::string(" @") + a + "=" + n.Attribute(a);
    out += "\n";
    // Starts with other content, so that a Text which left the buffer as it was and returned it
    // would be noticed.
    std::string buffer = "old";
    EXPECT_EQ(n.Text(buffer), n.Text()); // seen in place or gathered, the same text
    for (TXmlNode c : n.ChildNodes())
        Dump(c, depth + 1, out);
}

TEST(Xml, DocumentHoldsTheTreeTheReaderExpands) {
    // Sizes that a parser is likely to hand over in pieces. "žluť " takes 7 bytes in UTF-8, so
    // 30000 of them make 210000 bytes, with two-byte letters that a cut could fall into.
    const std::string longText(100000, 'x'), longCzech = [] {
        std::string t;
        for (int i = 0; i < 30000; ++i)
            t += "žluť ";
        return t;
    }();
    // Each document aims at a place where the two could differ: references inside text,
    // neighbouring CDATA sections, redeclared and undone namespaces, prefixes without a
    // declaration, line breaks in attribute values, attributes defaulted by the DTD, CRLF line
    // ends, an encoding other than UTF-8, and long text.
    const std::vector<std::string> docs = {
        Doc,
        "<a>x&amp;y&#65;&lt;z&gt;&quot;&apos;</a>",
        "<a>te<![CDATA[x<y]]><![CDATA[z]]>xt<b/>tail<!-- c -->more<?pi data?><?pi2?></a>",
        "<a xmlns='urn:u' xmlns:p='urn:v'><p:b p:x='1' y='2' xml:lang='cs'><c xmlns=''/></p:b>"
        "<p:d xmlns:p='urn:w' p:x='3'/></a>",
        "<q:a q:x='1'><q:b x='2'/></q:a>", // prefixes without a namespace stay in the names
        "<a x='a&amp;b&#x41;&lt;c&quot;d' y=\"p'q\tr\ns\"><b x='  s  t '/></a>",
        "<!DOCTYPE a [<!ATTLIST a d CDATA 'def' x CDATA 'dx'>]><a x='own'/>",
        "<!DOCTYPE a [<!ATTLIST a xmlns:p CDATA 'urn:d'>]><a><p:b/></a>",
        "<a>\r\n  <b>1</b>\r\n  <c> </c>\n</a>",
        "<?xml version='1.0' encoding='ISO-8859-2'?><a x='\xbe'>\xbelu\xbb</a>",
        "<a><b>" + longText + "</b><c>" + longCzech + "&amp;" + longCzech + "</c></a>",
    };
    for (const std::string& d : docs) {
        TXmlReader r;
        r.OpenMemory(d);
        // Goes past a document type or other nodes ahead of the root, so that Expand takes the
        // whole root element, the same one DocumentElement gives.
        while (r.Read() && r.NodeType() != TXmlNodeType::Element) {
        }
        std::string expanded, held;
        Dump(r.Expand(), 0, expanded);
        TXmlDocument doc;
        doc.LoadFromMemory(d);
        Dump(doc.DocumentElement(), 0, held);
        // The long documents are cut to 200 bytes in the failure message.
        EXPECT_EQ(held, expanded) << d.substr(0, 200);
    }
}

TEST(Xml, DocumentKeepsLongTextWhole) {
    // Over 10 MB in pieces that a reference joins: one text, none of it dropped.
    const std::string piece(6000000, 'x');
    TXmlDocument doc;
    doc.LoadFromMemory("<a>" + piece + "&amp;" + piece + "</a>");
    EXPECT_EQ(doc.DocumentElement().Text(), piece + "&" + piece);
}

TEST(Xml, DocumentTypeWithoutEntitiesIsSkipped) {
    // A capabilities document of an older map server: an external DTD and an internal subset.
    TXmlReader r;
    r.OpenMemory(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE WMT_MS_Capabilities SYSTEM "
        "\"http://127.0.0.1:9/capabilities_1_1_1.dtd\" [ <!ELEMENT VendorSpecificCapabilities EMPTY> ]>\n"
        "<WMT_MS_Capabilities version=\"1.1.1\"><Service/></WMT_MS_Capabilities>");
    std::vector<std::string> names;
    // An exception from Read would fail the test, so reaching the end shows that a document type
    // alone is no reason to refuse.
    while (r.Read())
        if (r.NodeType() == TXmlNodeType::Element)
            names.push_back(std::string(r.Name()));
    EXPECT_EQ(names, (std::vector<std::string>{"WMT_MS_Capabilities", "Service"}));
}

TEST(Xml, FilesAreReadAndMissingOnesRefused) {
    test::TTestDir dir;
    const std::string file = dir.Path + "/a.xml";
    std::ofstream(file) << Doc;
    TXmlReader fromFile, fromMemory;
    fromFile.OpenFile(file);
    fromMemory.OpenMemory(Doc);
    // The whitespace nodes are compared too, since nothing is filtered or skipped here.
    EXPECT_EQ(Walk(fromFile, false), Walk(fromMemory, false));
    EXPECT_THROW(fromFile.OpenFile(dir.Path + "/none.xml"), EXmlError);
}

} // namespace
} // namespace tarvo::platform

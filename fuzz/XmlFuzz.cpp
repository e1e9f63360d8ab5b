// The XML reader: a document walked node by node, every element expanded with its subtree and every
// node operation of the subtree used.
#include "fuzz/FuzzTarget.h"

#include "platform/xml/Xml.h"

namespace tarvo::fuzz {
namespace {

void Visit(platform::TXmlNode n, int depth) {
    n.NodeName();
    n.NamespaceURI();
    n.HasAttribute("srsDimension");
    n.Attribute("gml:id");
    n.FindNode("gml:pos");
    n.ChildNodes().Count();
    if (depth < 64)
        for (platform::TXmlNode c : n.ChildNodes())
            Visit(c, depth + 1);
    else
        n.Text();
}

void ReadXml(const uint8_t* data, size_t size) {
    platform::TXmlReader r;
    r.OpenMemory(std::string_view(reinterpret_cast<const char*>(data), size));
    bool odd = false;
    while (true) {
        const bool element = r.NodeType() == platform::TXmlNodeType::Element;
        r.Value();
        r.Attribute("a");
        // Every other element is expanded and skipped, the rest are stepped into.
        if (element && (odd = !odd)) {
            Visit(r.Expand(), 0);
            if (!r.Skip())
                break;
        } else if (!r.Read()) {
            break;
        }
    }
}

std::vector<std::string> XmlSeeds() {
    return {"<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ELEMENT r ANY>]>\n<r xmlns:gml=\"urn:g\"><gml:Point "
            "gml:id=\"a\" srsDimension=\"2\"><gml:pos>-1 -2</gml:pos></gml:Point><!-- c --><b a=\"1\">t<![CDATA[x]]>"
            "</b><?pi x?></r>"};
}

TARVO_FUZZ_TARGET("Xml", ReadXml, XmlSeeds);

} // namespace
} // namespace tarvo::fuzz

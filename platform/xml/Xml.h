// XML over libxml2: a streaming reader that walks a document node by node and hands one element with
// its subtree at a time as a node, a whole document for small files, the node operations the
// readers of exchange files use, and documents built element by element and written out. With the reader
// memory stays at the subtree being read. Network access, DTD loading and entity expansion are off; a
// document that declares entities or refers to one is refused, as is one that is not well-formed, with an
// EXmlError that names the line.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
struct _xmlTextReader;

namespace tarvo::platform {

class EXmlError : public Exception {
public:
    using Exception::Exception;
};

enum class TXmlNodeType : uint8_t {
    None,
    Element,
    EndElement, // the reader only: the end of an element that has content
    Text,
    CData,      // a CDATA section
    Whitespace, // text of blanks and line breaks only, between elements
    Comment,
    ProcessingInstruction,
    DocumentType,
    Other
};

class TXmlNode;

// The children of a node in document order, text nodes included: for (TXmlNode c : n.ChildNodes()).
class TXmlNodeList {
public:
    class iterator {
    public:
        explicit iterator(_xmlNode* n) : FNode(n) {}
        TXmlNode operator*() const;
        iterator& operator++();
        bool operator==(const iterator& o) const { return FNode == o.FNode; }

    private:
        _xmlNode* FNode;
    };
    explicit TXmlNodeList(_xmlNode* first) : FFirst(first) {}
    iterator begin() const { return iterator(FFirst); }
    iterator end() const { return iterator(nullptr); }
    // Walks the list: prefer the range loop for more than a look at a few nodes.
    int32_t Count() const;
    TXmlNode Get(int32_t index) const;

private:
    _xmlNode* FFirst;
};

// A node of an expanded subtree: a plain handle, valid until its reader moves past the subtree.
class TXmlNode {
public:
    TXmlNode() = default;
    explicit TXmlNode(_xmlNode* n) : FNode(n) {}

    explicit operator bool() const { return FNode != nullptr; }
    TXmlNodeType NodeType() const;
    bool IsElement() const;
    // The element's name without its prefix; empty for other nodes.
    std::string_view LocalName() const;
    // The name as written, "prefix:local" or "local"; empty for nodes other than elements.
    std::string NodeName() const;
    // Whether the element's name as written is that, without building the name.
    bool NameIs(std::string_view nodeName) const;
    // The namespace of the element's name; empty when it has none.
    std::string_view NamespaceURI() const;
    // The text of the node and all its descendants, as written.
    std::string Text() const;
    // The same text, seen where the tree holds it in one piece (a text element, a text node) and
    // gathered into buffer otherwise; valid while the node and the buffer are.
    std::string_view Text(std::string& buffer) const;
    // Attributes by the name as written ("srsDimension", "gml:id"); an absent one reads empty.
    bool HasAttribute(std::string_view name) const;
    std::string Attribute(std::string_view name) const;
    // Attributes by local name in the namespace of that URI (none when empty), whatever their prefix.
    bool HasAttribute(std::string_view localName, std::string_view namespaceURI) const;
    std::string Attribute(std::string_view localName, std::string_view namespaceURI) const;
    TXmlNodeList ChildNodes() const;
    // The child elements of that local name, in document order; none for a null node.
    std::vector<TXmlNode> ChildElements(std::string_view localName) const;
    // The first child element of that name as written.
    TXmlNode FindNode(std::string_view nodeName) const;

private:
    _xmlNode* FNode = nullptr;
};

// Reads a document forward, one node at a time. Read steps into an element's content; Skip passes
// the whole subtree of the current node. Both return false at the end of the document and raise
// EXmlError for a fault of the document.
class TXmlReader {
public:
    TXmlReader();
    ~TXmlReader();
    TXmlReader(const TXmlReader&) = delete;
    TXmlReader& operator=(const TXmlReader&) = delete;

    // Raises EXmlError when the file cannot be opened.
    void OpenFile(const std::string& fileName);
    // A document held in memory; the reader keeps its own copy.
    void OpenMemory(std::string_view bytes);

    bool Read();
    bool Skip();

    TXmlNodeType NodeType() const;
    // 0 for the document's own children (the root element), one more for each level below.
    int32_t Depth() const;
    std::string_view LocalName() const;
    std::string_view Name() const;
    std::string_view NamespaceURI() const;
    // The text of a text node, comment or processing instruction.
    std::string_view Value() const;
    // An element written <a/>: no EndElement follows.
    bool IsEmptyElement() const;
    bool HasAttribute(std::string_view name) const;
    std::string Attribute(std::string_view name) const;
    // The attributes of the current element as written, namespace declarations included.
    int32_t AttributeCount() const;
    // The current element with its whole subtree; valid until the next Read or Skip.
    TXmlNode Expand();
    // The line of the current node (0 when not known).
    int32_t Line() const;

private:
    void Start(_xmlTextReader* reader);
    bool Step(int rc);
    [[noreturn]] void Fail(const std::string& what) const;

    _xmlTextReader* FReader = nullptr;
    std::string FBytes;
    std::string FFirstError; // the parser's first error, reported when a step fails
    bool FDtdChecked = false;

    friend struct TXmlReaderErrors;
};

struct TXmlTree;

// A whole document in memory, for files that are read more than once or out of order. Its nodes live
// in a few large blocks that go at once with the document.
class TXmlDocument {
public:
    TXmlDocument();
    ~TXmlDocument();
    TXmlDocument(const TXmlDocument&) = delete;
    TXmlDocument& operator=(const TXmlDocument&) = delete;

    // Raise EXmlError for a file that cannot be opened or a document the reader refuses; the document
    // held before is then gone.
    void LoadFromFile(const std::string& fileName);
    void LoadFromMemory(std::string_view bytes);
    // The root element; none before a document was loaded.
    TXmlNode DocumentElement() const;

private:
    template <class F> void Load(F&& parse);

    std::unique_ptr<TXmlTree> FTree;
};

// The namespace of GML 3.2. A built name with the prefix "gml" that is not declared where it stands
// resolves to it.
inline constexpr std::string_view GmlNamespaceURI = "http://www.opengis.net/gml/3.2";

// An element of a document being built: a plain handle, valid while its document is. Names are
// written "local" or "prefix:local". A prefix resolves to its declaration in scope; the prefix "gml"
// where none is in scope is declared once, on the parent of the new element (on the element that
// takes a prefixed attribute), so that its siblings and descendants share the declaration and the
// written text is namespace-well-formed. Any other undeclared prefix raises EXmlError.
class TXmlElement {
public:
    TXmlElement() = default;
    explicit TXmlElement(_xmlNode* n) : FNode(n) {}

    explicit operator bool() const { return FNode != nullptr; }
    // A child added after the others. Without a prefix it takes the default namespace in scope.
    TXmlElement AddChild(std::string_view name);
    // A child in the namespace of that URI (none when empty): a name without a prefix makes the
    // namespace the default one, declared on the child unless it is the default in scope already. A
    // prefixed name needs a namespace: with an empty URI it raises EXmlError.
    TXmlElement AddChild(std::string_view name, std::string_view namespaceURI);
    // Sets or replaces the attribute; a name without a prefix is in no namespace.
    void SetAttribute(std::string_view name, std::string_view value);
    // The attribute of that local name in the namespace of that URI (none when empty): its prefix one in
    // scope for the URI, else "ns1", "ns2" ... declared on the element.
    void SetAttribute(std::string_view localName, std::string_view namespaceURI, std::string_view value);
    // Appends text, written with the escapes it needs.
    void AddText(std::string_view text);
    // The element for reading.
    TXmlNode Node() const { return TXmlNode(FNode); }

private:
    TXmlElement Add(_xmlNode* child);

    _xmlNode* FNode = nullptr;
};

struct TQName;

// A document built in memory and written as UTF-8 with an XML declaration.
class TXmlBuilder {
public:
    TXmlBuilder();
    ~TXmlBuilder();
    TXmlBuilder(const TXmlBuilder&) = delete;
    TXmlBuilder& operator=(const TXmlBuilder&) = delete;

    // The root element, once; namespaces as for TXmlElement::AddChild. A second root raises EXmlError.
    TXmlElement CreateRoot(std::string_view name);
    TXmlElement CreateRoot(std::string_view name, std::string_view namespaceURI);
    TXmlElement Root() const;
    // For small documents; large ones go to their file as they are written.
    std::string SaveToMemory() const;
    // The whole file written through the atomic writer: on a failure the file is as it was.
    void SaveToFile(const std::string& fileName) const;

private:
    _xmlNode* NewRoot(const TQName& q);
    TXmlElement Install(_xmlNode* root);

    std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)> FDoc;
};

} // namespace tarvo::platform

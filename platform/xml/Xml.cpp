#include "platform/xml/Xml.h"

#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <utility>

namespace tarvo::platform {

namespace {

// No network, no DTD loading, no entity substitution; warnings and errors come to the reader's handler.
constexpr int ReaderOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

const char* Str(const xmlChar* s) {
    return reinterpret_cast<const char*>(s);
}

std::string_view View(const xmlChar* s) {
    return s ? std::string_view(Str(s)) : std::string_view();
}

// The name as written: "prefix:local" matched without building the text.
bool QNameIs(const xmlNs* ns, const xmlChar* local, std::string_view name) {
    const std::string_view l = View(local);
    if (!ns || !ns->prefix)
        return l == name;
    const std::string_view p = View(ns->prefix);
    return name.size() == p.size() + 1 + l.size() && name.substr(0, p.size()) == p && name[p.size()] == ':' &&
           name.substr(p.size() + 1) == l;
}

const xmlAttr* FindAttr(const xmlNode* n, std::string_view name) {
    if (!n || n->type != XML_ELEMENT_NODE)
        return nullptr;
    for (const xmlAttr* a = n->properties; a; a = a->next)
        if (QNameIs(a->ns, a->name, name))
            return a;
    return nullptr;
}

void AppendText(const xmlNode* n, std::string& out) {
    for (; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content)
                out += Str(n->content);
        } else if (n->type == XML_ELEMENT_NODE) {
            AppendText(n->children, out);
        }
    }
}

std::string AttrValue(const xmlAttr* a) {
    std::string v;
    if (a)
        AppendText(a->children, v);
    return v;
}

bool DeclaresEntities(const xmlDtd* dtd) {
    auto count = [](void* table) { return table ? xmlHashSize(static_cast<xmlHashTablePtr>(table)) : 0; };
    return dtd && (count(dtd->entities) > 0 || count(dtd->pentities) > 0);
}

} // namespace

// TXmlNodeList / TXmlNode

TXmlNode TXmlNodeList::iterator::operator*() const {
    return TXmlNode(FNode);
}

TXmlNodeList::iterator& TXmlNodeList::iterator::operator++() {
    FNode = FNode->next;
    return *this;
}

int32_t TXmlNodeList::Count() const {
    int32_t n = 0;
    for (xmlNode* c = FFirst; c; c = c->next)
        ++n;
    return n;
}

TXmlNode TXmlNodeList::Get(int32_t index) const {
    xmlNode* c = FFirst;
    for (; c && index > 0; c = c->next)
        --index;
    return TXmlNode(index == 0 ? c : nullptr);
}

bool TXmlNode::IsElement() const {
    return FNode && FNode->type == XML_ELEMENT_NODE;
}

TXmlNodeType TXmlNode::NodeType() const {
    if (!FNode)
        return TXmlNodeType::None;
    switch (FNode->type) {
    case XML_ELEMENT_NODE:
        return TXmlNodeType::Element;
    case XML_TEXT_NODE:
        return xmlIsBlankNode(FNode) ? TXmlNodeType::Whitespace : TXmlNodeType::Text;
    case XML_CDATA_SECTION_NODE:
        return TXmlNodeType::CData;
    case XML_COMMENT_NODE:
        return TXmlNodeType::Comment;
    case XML_PI_NODE:
        return TXmlNodeType::ProcessingInstruction;
    case XML_DTD_NODE:
        return TXmlNodeType::DocumentType;
    default:
        return TXmlNodeType::Other;
    }
}

std::string_view TXmlNode::LocalName() const {
    return IsElement() ? View(FNode->name) : std::string_view();
}

std::string TXmlNode::NodeName() const {
    if (!IsElement())
        return {};
    std::string name;
    if (FNode->ns && FNode->ns->prefix)
        name.append(Str(FNode->ns->prefix)).push_back(':');
    return name.append(Str(FNode->name));
}

bool TXmlNode::NameIs(std::string_view nodeName) const {
    return IsElement() && QNameIs(FNode->ns, FNode->name, nodeName);
}

std::string_view TXmlNode::NamespaceURI() const {
    return IsElement() && FNode->ns ? View(FNode->ns->href) : std::string_view();
}

std::string TXmlNode::Text() const {
    std::string buffer;
    const std::string_view text = Text(buffer);
    if (text.data() == buffer.data())
        return buffer;
    return std::string(text);
}

std::string_view TXmlNode::Text(std::string& buffer) const {
    buffer.clear();
    if (!FNode)
        return buffer;
    const xmlNode* c = FNode->children;
    if (FNode->type != XML_ELEMENT_NODE)
        return View(FNode->content);
    // A text element (the usual case) holds its text in one node.
    if (c && !c->next && c->type == XML_TEXT_NODE)
        return View(c->content);
    AppendText(c, buffer);
    return buffer;
}

bool TXmlNode::HasAttribute(std::string_view name) const {
    return FindAttr(FNode, name) != nullptr;
}

std::string TXmlNode::Attribute(std::string_view name) const {
    return AttrValue(FindAttr(FNode, name));
}

namespace {

const xmlAttr* FindAttrNS(const xmlNode* n, std::string_view localName, std::string_view namespaceURI) {
    if (!n || n->type != XML_ELEMENT_NODE)
        return nullptr;
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        const std::string_view href = a->ns && a->ns->href ? Str(a->ns->href) : std::string_view();
        if (Str(a->name) == localName && href == namespaceURI)
            return a;
    }
    return nullptr;
}

} // namespace

bool TXmlNode::HasAttribute(std::string_view localName, std::string_view namespaceURI) const {
    return FindAttrNS(FNode, localName, namespaceURI) != nullptr;
}

std::string TXmlNode::Attribute(std::string_view localName, std::string_view namespaceURI) const {
    return AttrValue(FindAttrNS(FNode, localName, namespaceURI));
}

TXmlNodeList TXmlNode::ChildNodes() const {
    return TXmlNodeList(FNode && FNode->type == XML_ELEMENT_NODE ? FNode->children : nullptr);
}

std::vector<TXmlNode> TXmlNode::ChildElements(std::string_view localName) const {
    std::vector<TXmlNode> v;
    for (TXmlNode c : ChildNodes())
        if (c.IsElement() && c.LocalName() == localName)
            v.push_back(c);
    return v;
}

TXmlNode TXmlNode::FindNode(std::string_view nodeName) const {
    for (TXmlNode c : ChildNodes())
        if (c.NameIs(nodeName))
            return c;
    return {};
}

// TXmlReader

struct TXmlReaderErrors {
    static void OnError(void* userData, xmlErrorPtr error) {
        auto* self = static_cast<TXmlReader*>(userData);
        if (!error || error->level < XML_ERR_ERROR || !self->FFirstError.empty())
            return;
        std::string text = error->message ? error->message : "unknown fault";
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        self->FFirstError = "line " + std::to_string(error->line) + ": " + text;
    }
};

TXmlReader::TXmlReader() = default;

TXmlReader::~TXmlReader() {
    if (FReader)
        xmlFreeTextReader(FReader);
}

void TXmlReader::Start(_xmlTextReader* reader) {
    if (FReader)
        xmlFreeTextReader(FReader);
    FReader = reader;
    FFirstError.clear();
    FDtdChecked = false;
    if (!FReader)
        throw EXmlError("The XML document cannot be read");
    xmlTextReaderSetStructuredErrorHandler(FReader, &TXmlReaderErrors::OnError, this);
}

void TXmlReader::OpenFile(const std::string& fileName) {
    // Checked first so that a missing file gives our error, not the library's text on stderr.
    if (FILE* f = std::fopen(fileName.c_str(), "rb"))
        std::fclose(f);
    else
        throw EXmlError("The XML file cannot be opened: " + fileName);
    Start(xmlReaderForFile(fileName.c_str(), nullptr, ReaderOptions));
}

void TXmlReader::OpenMemory(std::string_view bytes) {
    FBytes.assign(bytes);
    if (FBytes.size() > size_t(INT32_MAX))
        throw EXmlError("The XML document is too large");
    Start(xmlReaderForMemory(FBytes.data(), int(FBytes.size()), nullptr, nullptr, ReaderOptions));
}

void TXmlReader::Fail(const std::string& what) const {
    throw EXmlError("XML: " + what);
}

bool TXmlReader::Step(int rc) {
    if (rc < 0)
        Fail(FFirstError.empty() ? "line " + std::to_string(Line()) + ": the document is not well-formed"
                                 : FFirstError);
    if (rc == 0) {
        if (!FFirstError.empty())
            Fail(FFirstError);
        return false;
    }
    const int type = xmlTextReaderNodeType(FReader);
    if (type == XML_READER_TYPE_ENTITY_REFERENCE)
        Fail("line " + std::to_string(Line()) + ": entity references are not read");
    // The document type is parsed whole before the root element starts.
    if (!FDtdChecked && type == XML_READER_TYPE_ELEMENT) {
        FDtdChecked = true;
        const xmlNode* n = xmlTextReaderCurrentNode(FReader);
        if (n && n->doc && (DeclaresEntities(n->doc->intSubset) || DeclaresEntities(n->doc->extSubset)))
            Fail("the document type declares entities, which are not read");
    }
    return true;
}

bool TXmlReader::Read() {
    return FReader && Step(xmlTextReaderRead(FReader));
}

bool TXmlReader::Skip() {
    return FReader && Step(xmlTextReaderNext(FReader));
}

TXmlNodeType TXmlReader::NodeType() const {
    if (!FReader)
        return TXmlNodeType::None;
    switch (xmlTextReaderNodeType(FReader)) {
    case XML_READER_TYPE_ELEMENT:
        return TXmlNodeType::Element;
    case XML_READER_TYPE_END_ELEMENT:
        return TXmlNodeType::EndElement;
    case XML_READER_TYPE_TEXT:
        return TXmlNodeType::Text;
    case XML_READER_TYPE_CDATA:
        return TXmlNodeType::CData;
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        return TXmlNodeType::Whitespace;
    case XML_READER_TYPE_COMMENT:
        return TXmlNodeType::Comment;
    case XML_READER_TYPE_PROCESSING_INSTRUCTION:
        return TXmlNodeType::ProcessingInstruction;
    case XML_READER_TYPE_DOCUMENT_TYPE:
        return TXmlNodeType::DocumentType;
    case XML_READER_TYPE_NONE:
        return TXmlNodeType::None;
    default:
        return TXmlNodeType::Other;
    }
}

int32_t TXmlReader::Depth() const {
    return FReader ? xmlTextReaderDepth(FReader) : 0;
}

std::string_view TXmlReader::LocalName() const {
    return FReader ? View(xmlTextReaderConstLocalName(FReader)) : std::string_view();
}

std::string_view TXmlReader::Name() const {
    return FReader ? View(xmlTextReaderConstName(FReader)) : std::string_view();
}

std::string_view TXmlReader::NamespaceURI() const {
    return FReader ? View(xmlTextReaderConstNamespaceUri(FReader)) : std::string_view();
}

std::string_view TXmlReader::Value() const {
    return FReader ? View(xmlTextReaderConstValue(FReader)) : std::string_view();
}

bool TXmlReader::IsEmptyElement() const {
    return FReader && xmlTextReaderIsEmptyElement(FReader) == 1;
}

bool TXmlReader::HasAttribute(std::string_view name) const {
    return FReader && FindAttr(xmlTextReaderCurrentNode(FReader), name) != nullptr;
}

std::string TXmlReader::Attribute(std::string_view name) const {
    return FReader ? AttrValue(FindAttr(xmlTextReaderCurrentNode(FReader), name)) : std::string();
}

int32_t TXmlReader::AttributeCount() const {
    return FReader ? std::max(xmlTextReaderAttributeCount(FReader), 0) : 0;
}

TXmlNode TXmlReader::Expand() {
    if (!FReader || xmlTextReaderNodeType(FReader) != XML_READER_TYPE_ELEMENT)
        return {};
    xmlNode* n = xmlTextReaderExpand(FReader);
    if (!n)
        Fail(FFirstError.empty() ? "line " + std::to_string(Line()) + ": the element cannot be read"
                                 : FFirstError);
    return TXmlNode(n);
}

int32_t TXmlReader::Line() const {
    return FReader ? xmlTextReaderGetParserLineNumber(FReader) : 0;
}

// TXmlDocument

// The document's nodes are libxml2's node structures, so that TXmlNode reads them as it reads the
// reader's subtrees, but they are built here from the parser's events in large blocks freed at once.
// libxml2's own builder allocates every node and text apart: a document of millions of nodes then costs
// about as much to free as to read, and leaves millions of small free pieces that glibc merges at the
// next large allocation. The names are those of the parser's dictionary, which the tree keeps.
struct TXmlTree {
    ~TXmlTree() {
        if (Dict)
            xmlDictFree(Dict);
    }
    void* Take(size_t size) {
        static_assert(alignof(xmlAttr) <= alignof(xmlNode) && alignof(xmlNs) <= alignof(xmlNode));
        size = (size + alignof(xmlNode) - 1) & ~(alignof(xmlNode) - 1);
        if (size > FLeft) {
            // Blocks grow with the document, so a small one stays small and a large one has few.
            const size_t block = std::max(size, FNextBlock);
            FNextBlock = std::min<size_t>(FNextBlock * 2, size_t(1) << 20);
            FBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(block));
            FAt = FBlocks.back().get();
            FLeft = block;
        }
        void* p = FAt;
        FAt += size;
        FLeft -= size;
        return p;
    }
    template <class T> T* New() { return new (Take(sizeof(T))) T{}; }
    xmlChar* Copy(const char* text, size_t size) {
        auto* c = static_cast<xmlChar*>(Take(size + 1));
        std::memcpy(c, text, size);
        c[size] = 0;
        return c;
    }

    xmlDict* Dict = nullptr;
    xmlNode* Root = nullptr;

private:
    std::vector<std::unique_ptr<std::byte[]>> FBlocks;
    std::byte* FAt = nullptr;
    size_t FLeft = 0, FNextBlock = size_t(1) << 16;
};

namespace {

// Builds the tree from the parser's events the way libxml2's own builder does: adjacent text (and
// adjacent CDATA) becomes one node, an attribute's value one text child with its references resolved, a
// prefix without a namespace stays part of the name; what lies outside the root element is not kept.
class TTreeBuilder {
public:
    TTreeBuilder(TXmlTree& tree, xmlParserCtxt* ctxt) : FTree(tree), FCtxt(ctxt) {
        ctxt->_private = this;
        xmlSAXHandler& sax = *ctxt->sax;
        sax.startElementNs = [](void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri,
                                int, const xmlChar**, int attributes, int defaulted, const xmlChar** values) {
            Guard(ctx, [&](TTreeBuilder& b) {
                b.StartElement(local, prefix, uri, attributes - defaulted, values);
            });
        };
        sax.endElementNs = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
            Guard(ctx, [](TTreeBuilder& b) { b.EndElement(); });
        };
        sax.characters = sax.ignorableWhitespace = [](void* ctx, const xmlChar* text, int size) {
            Guard(ctx, [&](TTreeBuilder& b) { b.Text(XML_TEXT_NODE, text, size); });
        };
        sax.cdataBlock = [](void* ctx, const xmlChar* text, int size) {
            Guard(ctx, [&](TTreeBuilder& b) { b.Text(XML_CDATA_SECTION_NODE, text, size); });
        };
        sax.comment = [](void* ctx, const xmlChar* text) {
            Guard(ctx, [&](TTreeBuilder& b) { b.Leaf(XML_COMMENT_NODE, xmlStringComment, text); });
        };
        sax.processingInstruction = [](void* ctx, const xmlChar* target, const xmlChar* data) {
            Guard(ctx, [&](TTreeBuilder& b) { b.Leaf(XML_PI_NODE, b.Interned(target), data); });
        };
        // A reference the parser leaves unresolved (an entity of an external subset that is not read).
        sax.reference = [](void* ctx, const xmlChar* name) {
            Guard(ctx, [&](TTreeBuilder& b) { b.Leaf(XML_ENTITY_REF_NODE, b.Interned(name), nullptr); });
        };
    }
    // Called when the parse has returned: the text still gathered goes to its node, and a fault met
    // on the way (memory running out) is raised.
    void Finish() {
        if (FFault)
            std::rethrow_exception(FFault);
        FlushText();
    }

private:
    // The parser calls back through C, which no exception may cross: a fault stops the parse and waits
    // for Finish.
    template <class F> static void Guard(void* ctx, F&& step) {
        auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
        TTreeBuilder& b = *static_cast<TTreeBuilder*>(ctxt->_private);
        if (b.FFault)
            return;
        try {
            step(b);
        } catch (...) {
            b.FFault = std::current_exception();
            xmlStopParser(ctxt);
        }
    }

    void StartElement(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int attributes,
                      const xmlChar** values) {
        FlushText();
        xmlNode* n = FTree.New<xmlNode>();
        n->type = XML_ELEMENT_NODE;
        Name(n->name, n->ns, local, prefix, uri);
        // Attributes the document type only defaults come last and are left out, as libxml2's tree does.
        xmlAttr** next = &n->properties;
        for (int i = 0; i < attributes; ++i, values += 5) {
            xmlAttr* a = FTree.New<xmlAttr>();
            a->type = XML_ATTRIBUTE_NODE;
            a->parent = n;
            Name(a->name, a->ns, values[0], values[1], values[2]);
            a->children = a->last = Value(a, values[3], values[4]);
            *next = a;
            next = &a->next;
        }
        if (!Add(n)) {
            if (FTree.Root)
                return;
            FTree.Root = n;
        }
        FOpen.push_back(n);
    }
    void EndElement() {
        FlushText();
        if (!FOpen.empty())
            FOpen.pop_back();
    }
    // A comment, processing instruction or reference.
    void Leaf(xmlElementType type, const xmlChar* name, const xmlChar* content) {
        FlushText();
        xmlNode* n = FTree.New<xmlNode>();
        n->type = type;
        n->name = name;
        if (content)
            n->content = FTree.Copy(Str(content), std::strlen(Str(content)));
        Add(n);
    }
    const xmlChar* Interned(const xmlChar* name) { return xmlDictLookup(FCtxt->dict, name, -1); }

    // The name and namespace of an element or attribute; names are the dictionary's.
    void Name(const xmlChar*& name, xmlNs*& ns, const xmlChar* local, const xmlChar* prefix,
              const xmlChar* uri) {
        if (prefix && !uri) {
            const xmlChar* whole = xmlDictQLookup(FCtxt->dict, prefix, local);
            name = whole ? whole : local;
            ns = nullptr;
            return;
        }
        name = local;
        ns = uri ? Namespace(prefix, uri) : nullptr;
    }
    // One namespace node for each prefix and namespace; nodes only read their prefix and name.
    xmlNs* Namespace(const xmlChar* prefix, const xmlChar* uri) {
        xmlNs*& ns = FNamespaces[{prefix, uri}];
        if (!ns) {
            ns = FTree.New<xmlNs>();
            ns->type = XML_NAMESPACE_DECL;
            ns->prefix = prefix;
            ns->href = uri;
        }
        return ns;
    }
    // An attribute's value as one text node. A value taken as written ends at its quote; one the parser
    // rewrote (references, normalised blanks) ends with a zero and may still hold references to resolve.
    xmlNode* Value(xmlAttr* attr, const xmlChar* begin, const xmlChar* end) {
        xmlNode* t = FTree.New<xmlNode>();
        t->type = XML_TEXT_NODE;
        t->name = xmlStringText;
        t->parent = reinterpret_cast<xmlNode*>(attr);
        if (*end != 0 || !std::memchr(begin, '&', size_t(end - begin))) {
            t->content = FTree.Copy(Str(begin), size_t(end - begin));
            return t;
        }
        std::string v;
        const std::unique_ptr<xmlNode, void (*)(xmlNode*)> list(
            xmlStringLenGetNodeList(FCtxt->myDoc, begin, int(end - begin)), &xmlFreeNodeList);
        AppendText(list.get(), v);
        t->content = FTree.Copy(v.data(), v.size());
        return t;
    }
    void Text(xmlElementType type, const xmlChar* text, int size) {
        if (FOpen.empty())
            return;
        if (!FText || FText->type != type) {
            FlushText();
            FText = FTree.New<xmlNode>();
            FText->type = type;
            if (type == XML_TEXT_NODE)
                FText->name = xmlStringText;
            Add(FText);
        }
        FTextBytes.append(Str(text), size_t(size));
    }
    void FlushText() {
        if (!FText)
            return;
        FText->content = FTree.Copy(FTextBytes.data(), FTextBytes.size());
        FText = nullptr;
        FTextBytes.clear();
    }
    // The node as the last child of the open element; false outside the root element.
    bool Add(xmlNode* n) {
        if (FOpen.empty())
            return false;
        xmlNode* p = FOpen.back();
        n->parent = p;
        if (p->last) {
            p->last->next = n;
            n->prev = p->last;
        } else {
            p->children = n;
        }
        p->last = n;
        return true;
    }

    TXmlTree& FTree;
    xmlParserCtxt* FCtxt;
    std::vector<xmlNode*> FOpen; // the elements open, the innermost last
    std::map<std::pair<const xmlChar*, const xmlChar*>, xmlNs*> FNamespaces;
    xmlNode* FText = nullptr; // the text node being gathered, the open element's last child
    std::string FTextBytes;
    std::exception_ptr FFault;
};

} // namespace

TXmlDocument::TXmlDocument() = default;

TXmlDocument::~TXmlDocument() = default;

template <class F> void TXmlDocument::Load(F&& parse) {
    FTree.reset();
    const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxt*)> ctxt(xmlNewParserCtxt(),
                                                                        &xmlFreeParserCtxt);
    if (!ctxt)
        throw EXmlError("The XML document cannot be read");
    auto tree = std::make_unique<TXmlTree>();
    TTreeBuilder builder(*tree, ctxt.get());
    // The document itself holds only the document type: the tree is ours.
    const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(parse(ctxt.get()), &xmlFreeDoc);
    builder.Finish();
    tree->Dict = ctxt->dict;
    xmlDictReference(tree->Dict);
    std::string fault;
    if (!doc || !ctxt->wellFormed) {
        const xmlError* e = xmlCtxtGetLastError(ctxt.get());
        fault = e && e->message ? "line " + std::to_string(e->line) + ": " + e->message
                                : "the document is not well-formed";
        while (!fault.empty() && (fault.back() == '\n' || fault.back() == ' '))
            fault.pop_back();
    } else if (DeclaresEntities(doc->intSubset)) {
        fault = "the document type declares entities, which are not read";
    } else if (!tree->Root) {
        fault = "the document has no root element";
    }
    if (!fault.empty())
        throw EXmlError("XML: " + fault);
    FTree = std::move(tree);
}

void TXmlDocument::LoadFromFile(const std::string& fileName) {
    if (FILE* f = std::fopen(fileName.c_str(), "rb"))
        std::fclose(f);
    else
        throw EXmlError("The XML file cannot be opened: " + fileName);
    Load(
        [&](xmlParserCtxt* ctxt) { return xmlCtxtReadFile(ctxt, fileName.c_str(), nullptr, ReaderOptions); });
}

void TXmlDocument::LoadFromMemory(std::string_view bytes) {
    if (bytes.size() > size_t(INT32_MAX))
        throw EXmlError("The XML document is too large");
    Load([&](xmlParserCtxt* ctxt) {
        return xmlCtxtReadMemory(ctxt, bytes.data(), int(bytes.size()), nullptr, nullptr, ReaderOptions);
    });
}

TXmlNode TXmlDocument::DocumentElement() const {
    return TXmlNode(FTree ? FTree->Root : nullptr);
}

} // namespace tarvo::platform

#include "platform/xml/Xml.h"

#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <cstdio>
#include <cstring>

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

TXmlNodeType TXmlNode::NodeType() const {
    if (!FNode)
        return TXmlNodeType::None;
    switch (FNode->type) {
    case XML_ELEMENT_NODE:
        return TXmlNodeType::Element;
    case XML_TEXT_NODE:
        return xmlIsBlankNode(FNode) ? TXmlNodeType::Whitespace : TXmlNodeType::Text;
    case XML_CDATA_SECTION_NODE:
        return TXmlNodeType::Text;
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

std::string_view TXmlNode::NamespaceURI() const {
    return IsElement() && FNode->ns ? View(FNode->ns->href) : std::string_view();
}

std::string TXmlNode::Text() const {
    if (!FNode)
        return {};
    const xmlNode* c = FNode->children;
    // A text element (the usual case) is one copy of its text.
    if (FNode->type == XML_ELEMENT_NODE && c && !c->next && c->type == XML_TEXT_NODE)
        return c->content ? std::string(Str(c->content)) : std::string();
    std::string out;
    if (FNode->type == XML_ELEMENT_NODE)
        AppendText(c, out);
    else if (FNode->content)
        out = Str(FNode->content);
    return out;
}

bool TXmlNode::HasAttribute(std::string_view name) const {
    return FindAttr(FNode, name) != nullptr;
}

std::string TXmlNode::Attribute(std::string_view name) const {
    return AttrValue(FindAttr(FNode, name));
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
        if (c.IsElement() && QNameIs(c.FNode->ns, c.FNode->name, nodeName))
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
    case XML_READER_TYPE_CDATA:
        return TXmlNodeType::Text;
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

TXmlNode TXmlReader::Expand() {
    if (!FReader || xmlTextReaderNodeType(FReader) != XML_READER_TYPE_ELEMENT)
        return {};
    xmlNode* n = xmlTextReaderExpand(FReader);
    if (!n)
        Fail(FFirstError.empty() ? "line " + std::to_string(Line()) + ": the element cannot be read" : FFirstError);
    return TXmlNode(n);
}

int32_t TXmlReader::Line() const {
    return FReader ? xmlTextReaderGetParserLineNumber(FReader) : 0;
}

// TXmlDocument

TXmlDocument::~TXmlDocument() {
    if (FDoc)
        xmlFreeDoc(FDoc);
}

void TXmlDocument::Take(_xmlDoc* doc, void* context) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    if (FDoc)
        xmlFreeDoc(FDoc);
    FDoc = nullptr;
    std::string fault;
    if (!doc || !ctxt->wellFormed) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        fault = e && e->message ? "line " + std::to_string(e->line) + ": " + e->message : "the document is not well-formed";
        while (!fault.empty() && (fault.back() == '\n' || fault.back() == ' '))
            fault.pop_back();
    } else if (DeclaresEntities(doc->intSubset)) {
        fault = "the document type declares entities, which are not read";
    } else if (!xmlDocGetRootElement(doc)) {
        fault = "the document has no root element";
    }
    xmlFreeParserCtxt(ctxt);
    if (!fault.empty()) {
        if (doc)
            xmlFreeDoc(doc);
        throw EXmlError("XML: " + fault);
    }
    FDoc = doc;
}

void TXmlDocument::LoadFromFile(const std::string& fileName) {
    if (FILE* f = std::fopen(fileName.c_str(), "rb"))
        std::fclose(f);
    else
        throw EXmlError("The XML file cannot be opened: " + fileName);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw EXmlError("The XML document cannot be read");
    Take(xmlCtxtReadFile(ctxt, fileName.c_str(), nullptr, ReaderOptions), ctxt);
}

void TXmlDocument::LoadFromMemory(std::string_view bytes) {
    if (bytes.size() > size_t(INT32_MAX))
        throw EXmlError("The XML document is too large");
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw EXmlError("The XML document cannot be read");
    Take(xmlCtxtReadMemory(ctxt, bytes.data(), int(bytes.size()), nullptr, nullptr, ReaderOptions), ctxt);
}

TXmlNode TXmlDocument::DocumentElement() const {
    return TXmlNode(FDoc ? xmlDocGetRootElement(FDoc) : nullptr);
}

} // namespace tarvo::platform

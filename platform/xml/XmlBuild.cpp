/*
 * Builds XML documents as libxml2 trees and serialises them to a string or a file descriptor. A
 * name is first split into prefix and local part, then a namespace is searched for from the
 * insertion point upwards or declared there, and only then is the finished element linked into the
 * tree. Until it is linked, a new element belongs to the code that made it and must be freed on
 * failure; afterwards it belongs to the document that the builder holds. Failures surface as
 * EXmlError.
 */
#include "platform/Files.h"
#include "platform/xml/Xml.h"
#include "platform/xml/XmlDump.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <cerrno>
#include <string>

namespace tarvo::platform {

namespace {

// The pointer borrows the string's buffer, so the string must outlive the libxml2 call. A
// temporary written inside the call's argument list lives long enough.
const xmlChar* X(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

} // namespace

// A name as written, split at its colon; raises for what XML does not take as a qualified name.
struct TQName {
    explicit TQName(std::string_view name) {
        const std::string whole(name);
        // The copy in whole gives libxml2 the terminating zero that a string_view lacks. The 0
        // refuses blanks around the name.
        if (name.empty() || xmlValidateQName(X(whole), 0) != 0)
            throw EXmlError("XML: \"" + whole + "\" is not an element or attribute name");
        // Validation has let through at most one colon, with text on both sides, so the first one
        // found is the only one: "gml:id" gives Prefix "gml" and Local "id", while "id" leaves
        // Prefix empty.
        const size_t colon = name.find(':');
        if (colon != std::string_view::npos) {
            Prefix.assign(name.substr(0, colon));
            Local.assign(name.substr(colon + 1));
        } else {
            Local = whole;
        }
    }
    bool Prefixed() const { return !Prefix.empty(); }

    std::string Prefix, Local;
};

namespace {

// A null namespace and one with an empty URI both count as "no namespace".
bool SameHref(const xmlNs* ns, std::string_view uri) {
    const std::string_view href = ns && ns->href ? reinterpret_cast<const char*>(ns->href) : "";
    return href == uri;
}

// The namespace of a prefix as it stands at scope; the prefix "gml" undeclared there is declared on
// declareOn.
xmlNs* Resolve(xmlNode* scope, xmlNode* declareOn, const std::string& prefix) {
    // The search climbs from scope through its ancestors. libxml2 knows the prefix "xml" by
    // itself, so "xml:lang" resolves without a declaration.
    if (xmlNs* ns = xmlSearchNs(scope->doc, scope, X(prefix)))
        return ns;
    if (prefix != "gml")
        throw EXmlError("XML: the prefix \"" + prefix + "\" is not declared");
    const std::string uri(GmlNamespaceURI);
    xmlNs* ns = xmlNewNs(declareOn, X(uri), X(prefix));
    if (!ns)
        throw EXmlError("XML: the namespace of the prefix \"gml\" cannot be declared");
    return ns;
}

// A prefix can only stand for a namespace: "p:x" in none is no name of a namespace-well-formed text.
void CheckPrefixedUri(const TQName& q, std::string_view uri) {
    if (q.Prefixed() && uri.empty())
        throw EXmlError("XML: the prefix \"" + q.Prefix + "\" needs a namespace");
}

// The namespace of an element in that URI: one in scope above it that fits, else declared on it.
void SetNamespace(xmlNode* element, xmlNode* scope, const TQName& q, std::string_view uri) {
    const xmlChar* prefix = q.Prefixed() ? X(q.Prefix) : nullptr;
    // The search starts at the parent because the element is not linked yet and has no ancestors
    // of its own. A root has no scope, so nothing is inherited.
    xmlNs* ns = scope ? xmlSearchNs(scope->doc, scope, prefix) : nullptr;
    // Under a parent whose default namespace is "urn:a", an unprefixed child in "urn:a" reuses
    // that declaration, one in "urn:b" gets its own default, and one with an empty URI gets
    // xmlns="", which undoes the inherited one. A prefix bound to another URI above is likewise
    // rebound on the element, for its subtree only.
    if (!SameHref(ns, uri)) {
        if (uri.empty() && !ns) {
            ns = nullptr; // no namespace, and no default one to undo
        } else {
            const std::string href(uri);
            ns = xmlNewNs(element, X(href), prefix);
            if (!ns)
                throw EXmlError("XML: the namespace \"" + href + "\" cannot be declared");
        }
    }
    xmlSetNs(element, ns);
}

xmlNode* NewElement(xmlDoc* doc, const TQName& q) {
    xmlNode* n = xmlNewDocNode(doc, nullptr, X(q.Local), nullptr);
    if (!n)
        throw EXmlError("XML: the element \"" + q.Local + "\" cannot be made");
    return n;
}

// Runs step on an element not yet in the tree, which is freed when the step raises.
template <class F> xmlNode* Owned(xmlNode* n, F&& step) {
    // Covers only the time before linking: Add frees the child itself when linking fails, so the
    // two never free the same node.
    try {
        step();
    } catch (...) {
        xmlFreeNode(n);
        throw;
    }
    return n;
}

// Catches a default-constructed handle and the one Root returns before a root exists.
xmlNode* Checked(xmlNode* n) {
    if (!n)
        throw EXmlError("XML: no element to add to");
    return n;
}

} // namespace

// TXmlElement

TXmlElement TXmlElement::Add(xmlNode* child) {
    // Elements, unlike text nodes, are not merged when added, so child remains the valid pointer
    // to return.
    if (!xmlAddChild(FNode, child)) {
        xmlFreeNode(child);
        throw EXmlError("XML: the element cannot be added");
    }
    return TXmlElement(child);
}

TXmlElement TXmlElement::AddChild(std::string_view name) {
    const TQName q(name);
    xmlNode* parent = Checked(FNode);
    // Resolved before the child exists: a declaration the prefix needs goes on the parent.
    xmlNs* ns = q.Prefixed() ? Resolve(parent, parent, q.Prefix) : xmlSearchNs(parent->doc, parent, nullptr);
    xmlNode* child = NewElement(parent->doc, q);
    // The child only refers to the declaration, which is owned by the element that carries it.
    xmlSetNs(child, ns);
    return Add(child);
}

TXmlElement TXmlElement::AddChild(std::string_view name, std::string_view namespaceURI) {
    const TQName q(name);
    CheckPrefixedUri(q, namespaceURI);
    xmlNode* parent = Checked(FNode);
    xmlNode* child = NewElement(parent->doc, q);
    return Add(Owned(child, [&] { SetNamespace(child, parent, q, namespaceURI); }));
}

void TXmlElement::SetAttribute(std::string_view name, std::string_view value) {
    const TQName q(name);
    xmlNode* n = Checked(FNode);
    xmlNs* ns = q.Prefixed() ? Resolve(n, n, q.Prefix) : nullptr;
    if (!xmlSetNsProp(n, ns, X(q.Local), X(std::string(value))))
        throw EXmlError("XML: the attribute \"" + std::string(name) + "\" cannot be set");
}

void TXmlElement::SetAttribute(std::string_view localName, std::string_view namespaceURI,
                               std::string_view value) {
    if (namespaceURI.empty()) {
        SetAttribute(localName, value);
        return;
    }
    const TQName q(localName);
    if (q.Prefixed())
        throw EXmlError("XML: \"" + std::string(localName) + "\" is no local name");
    xmlNode* n = Checked(FNode);
    const std::string href(namespaceURI);
    // An attribute's namespace needs a prefix: the default namespace does not reach attributes.
    xmlNs* ns = xmlSearchNsByHref(n->doc, n, X(href));
    // A match without a prefix is the default namespace and counts as not found, so a prefixed
    // declaration is added for the same URI.
    if (!ns || !ns->prefix) {
        std::string prefix;
        // The empty prefix forces the first pass. With "ns1" already in scope the second pass
        // settles on "ns2", so no inherited prefix is shadowed.
        for (int i = 1; prefix.empty() || xmlSearchNs(n->doc, n, X(prefix)); ++i)
            prefix = "ns" + std::to_string(i);
        ns = xmlNewNs(n, X(href), X(prefix));
        if (!ns)
            throw EXmlError("XML: the namespace \"" + href + "\" cannot be declared");
    }
    if (!xmlSetNsProp(n, ns, X(q.Local), X(std::string(value))))
        throw EXmlError("XML: the attribute \"" + q.Local + "\" cannot be set");
}

void TXmlElement::AddText(std::string_view text) {
    xmlNode* n = Checked(FNode);
    // libxml2 takes the length as an int, so a longer text would be cut or turn negative in the
    // cast below.
    if (text.size() > size_t(INT32_MAX))
        throw EXmlError("XML: the text is too long");
    xmlNodeAddContentLen(n, reinterpret_cast<const xmlChar*>(text.data()), int(text.size()));
}

// TXmlBuilder

TXmlBuilder::TXmlBuilder() : FDoc(xmlNewDoc(BAD_CAST "1.0"), &xmlFreeDoc) {
    if (!FDoc)
        throw EXmlError("XML: the document cannot be made");
}

TXmlBuilder::~TXmlBuilder() = default;

TXmlElement TXmlBuilder::CreateRoot(std::string_view name) {
    const TQName q(name);
    xmlNode* root = NewRoot(q);
    // A root has no parent to carry the declaration, so "gml" is declared on the root itself. An
    // unprefixed root is in no namespace.
    if (q.Prefixed())
        Owned(root, [&] { xmlSetNs(root, Resolve(root, root, q.Prefix)); });
    return Install(root);
}

TXmlElement TXmlBuilder::CreateRoot(std::string_view name, std::string_view namespaceURI) {
    const TQName q(name);
    CheckPrefixedUri(q, namespaceURI);
    xmlNode* root = NewRoot(q);
    return Install(Owned(root, [&] { SetNamespace(root, nullptr, q, namespaceURI); }));
}

xmlNode* TXmlBuilder::NewRoot(const TQName& q) {
    // Checked before the element is made, so a refused second root leaves nothing to free.
    if (xmlDocGetRootElement(FDoc.get()))
        throw EXmlError("XML: the document has its root element already");
    xmlNode* root = NewElement(FDoc.get(), q);
    root->doc = FDoc.get();
    return root;
}

TXmlElement TXmlBuilder::Install(xmlNode* root) {
    xmlDocSetRootElement(FDoc.get(), root);
    return TXmlElement(root);
}

TXmlElement TXmlBuilder::Root() const {
    return TXmlElement(xmlDocGetRootElement(FDoc.get()));
}

std::string TXmlBuilder::SaveToMemory() const {
    return XmlDocumentText(FDoc.get());
}

void TXmlBuilder::SaveToFile(const std::string& fileName) const {
    WriteFileAtomic(fileName, [&](const TFileHandle& file) { WriteXmlDocument(FDoc.get(), file.Fd()); });
}

// The text of documents

std::string XmlDocumentText(xmlDoc* doc) {
    xmlChar* buf = nullptr;
    int len = 0;
    xmlDocDumpMemoryEnc(doc, &buf, &len, "UTF-8");
    if (!buf)
        throw EXmlError("XML: the document cannot be written");
    // The buffer comes from libxml2's allocator, hence the copy and xmlFree rather than delete.
    std::string text(reinterpret_cast<const char*>(buf), size_t(len));
    xmlFree(buf);
    return text;
}

void WriteXmlDocument(xmlDoc* doc, int fd) {
    struct TSink {
        int Fd;
        int Err = 0;
    } sink{fd};
    // Called from C code, so a failure is recorded in the sink and returned as -1 instead of
    // thrown.
    auto write = [](void* context, const char* buffer, int len) -> int {
        auto* s = static_cast<TSink*>(context);
        if (!WriteAll(s->Fd, buffer, size_t(len))) {
            // errno is kept at once, since later calls may overwrite it before the error is
            // reported.
            s->Err = errno;
            return -1;
        }
        return len;
    };
    // No close callback is given, so closing the context leaves fd open for its owner.
    xmlSaveCtxt* save = xmlSaveToIO(write, nullptr, &sink, "UTF-8", 0);
    if (!save)
        throw EXmlError("XML: the document cannot be written");
    // The result is held back rather than tested here, because the context must be closed on
    // failure too. The close comes first in the condition below, so it always runs, and sink.Err
    // is read only after the last write.
    const long saved = xmlSaveDoc(save, doc);
    // The context writes what it still holds when it closes.
    if (xmlSaveClose(save) < 0 || saved < 0 || sink.Err != 0)
        throw EXmlError("XML: the document cannot be written: " + OsErrorText(sink.Err));
}

} // namespace tarvo::platform

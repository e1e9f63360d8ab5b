#include "platform/soap/Registry.h"

#include <algorithm>
#include <stdexcept>

namespace tarvo::platform::soap {

TMemberAnnotation ParseAnnotation(std::string_view text) {
    TMemberAnnotation a;
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        a.ExtName = text;
        return a;
    }
    // Key="value" pairs separated by ", ".
    std::string_view rest = text.substr(1, text.size() - 2);
    while (!rest.empty()) {
        const size_t eq = rest.find("=\"");
        if (eq == std::string_view::npos)
            break;
        const size_t end = rest.find('"', eq + 2);
        if (end == std::string_view::npos)
            break;
        std::string_view key = rest.substr(0, eq);
        while (!key.empty() && (key.front() == ' ' || key.front() == ','))
            key.remove_prefix(1);
        const std::string value(rest.substr(eq + 2, end - eq - 2));
        if (key == "ArrayItemName")
            a.ArrayItemName = value;
        else if (key == "Namespace")
            a.Namespace = value;
        else if (key == "ExtName")
            a.ExtName = value;
        rest.remove_prefix(end + 1);
    }
    return a;
}

// The remotable types

void TRemotableTypeRegistry::Add(TRemRegEntry e) {
    std::lock_guard<std::mutex> l(FLock);
    // One entry per pair of type and name: a repeated registration changes nothing.
    const bool known = std::any_of(FTypes.begin(), FTypes.end(), [&](const TRemRegEntry& t) {
        return t.Type == e.Type && t.Name == e.Name;
    });
    if (!known)
        FTypes.push_back(std::move(e)), ++FChanges;
}

void TRemotableTypeRegistry::RegisterXSClass(const TTypeInfo& cls, std::string_view ns, std::string_view name,
                                             std::string_view extName, bool, TObjMultiOptions) {
    CheckMembers(cls);
    Add({&cls, std::string(ns), std::string(name), std::string(extName), true});
}

void TRemotableTypeRegistry::RegisterXSInfo(const TTypeInfo& type, std::string_view ns, std::string_view name,
                                            std::string_view extName) {
    Add({&type, std::string(ns), std::string(name), std::string(extName), false});
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TTypeInfo& type, std::string_view internal,
                                                      std::string_view external) {
    std::lock_guard<std::mutex> l(FLock);
    const bool known = std::any_of(FPropNames.begin(), FPropNames.end(), [&](const TPropName& p) {
        return p.Type == &type && p.Internal == internal;
    });
    if (!known)
        FPropNames.push_back({&type, std::string(internal), std::string(external)}), ++FChanges;
}

void TRemotableTypeRegistry::RegisterSerializeOptions(const TTypeInfo& cls, TSerializationOptions options) {
    std::lock_guard<std::mutex> l(FLock);
    const auto it =
        std::find_if(FOptions.begin(), FOptions.end(), [&](const TOptions& o) { return o.Type == &cls; });
    if (it == FOptions.end())
        FOptions.push_back({&cls, options}), ++FChanges;
}

std::optional<TRemRegEntry> TRemotableTypeRegistry::Find(const TTypeInfo& type) const {
    std::lock_guard<std::mutex> l(FLock);
    for (const TRemRegEntry& e : FTypes)
        if (e.Type == &type)
            return e;
    return std::nullopt;
}

std::optional<TRemRegEntry> TRemotableTypeRegistry::Find(std::string_view ns,
                                                         std::string_view xmlName) const {
    std::lock_guard<std::mutex> l(FLock);
    for (const TRemRegEntry& e : FTypes)
        if (e.Namespace == ns && e.XmlName() == xmlName)
            return e;
    return std::nullopt;
}

std::vector<TRemRegEntry> TRemotableTypeRegistry::FindAll(std::string_view ns, std::string_view xmlName) const {
    std::lock_guard<std::mutex> l(FLock);
    std::vector<TRemRegEntry> all;
    for (const TRemRegEntry& e : FTypes)
        if (e.Namespace == ns && e.XmlName() == xmlName)
            all.push_back(e);
    return all;
}

std::string TRemotableTypeRegistry::ExternalPropName(const TTypeInfo& type, std::string_view internal) const {
    std::lock_guard<std::mutex> l(FLock);
    for (const TPropName& p : FPropNames)
        if (p.Type == &type && p.Internal == internal)
            return p.External;
    return {};
}

std::string TRemotableTypeRegistry::InternalPropName(const TTypeInfo& type, std::string_view external) const {
    std::lock_guard<std::mutex> l(FLock);
    for (const TPropName& p : FPropNames)
        if (p.Type == &type && p.External == external)
            return p.Internal;
    return {};
}

TSerializationOptions TRemotableTypeRegistry::SerializeOptions(const TTypeInfo& cls) const {
    std::lock_guard<std::mutex> l(FLock);
    for (const TOptions& o : FOptions)
        if (o.Type == &cls)
            return o.Options;
    return 0;
}

std::vector<TRemRegEntry> TRemotableTypeRegistry::Entries() const {
    std::lock_guard<std::mutex> l(FLock);
    return FTypes;
}

void TRemotableTypeRegistry::Clear() {
    std::lock_guard<std::mutex> l(FLock);
    FTypes.clear();
    FPropNames.clear();
    FOptions.clear();
    ++FChanges;
}

uint64_t TRemotableTypeRegistry::Changes() const {
    std::lock_guard<std::mutex> l(FLock);
    return FChanges;
}

TRemotableTypeRegistry::TCounts TRemotableTypeRegistry::Counts() const {
    std::lock_guard<std::mutex> l(FLock);
    TCounts c;
    for (const TRemRegEntry& e : FTypes)
        ++(e.IsClass ? c.Classes : c.Infos);
    c.ExternalNames = FPropNames.size();
    c.SerializeOptions = FOptions.size();
    return c;
}

// The port types

TInvokableEntry* TInvokableClassRegistry::Entry(const TPortTypeInfo& port) {
    for (TInvokableEntry& e : FEntries)
        if (e.Port == &port)
            return &e;
    return nullptr;
}

void TInvokableClassRegistry::RegisterInterface(const TPortTypeInfo& port, std::string_view ns,
                                                std::string_view wsdlEncoding, std::string_view doc,
                                                std::string_view extName) {
    std::lock_guard<std::mutex> l(FLock);
    if (!Entry(port))
        FEntries.push_back({&port,
                            std::string(ns),
                            std::string(wsdlEncoding),
                            std::string(doc),
                            std::string(extName),
                            {},
                            {},
                            {}});
}

void TInvokableClassRegistry::RegisterAllSOAPActions(const TPortTypeInfo& port, std::string_view actions) {
    std::lock_guard<std::mutex> l(FLock);
    // Set once, as the port's namespace is: a later start under another base changes nothing.
    if (TInvokableEntry* e = Entry(port); e && e->AllSOAPActions.empty())
        e->AllSOAPActions = actions;
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const TPortTypeInfo& port, std::string_view pattern) {
    std::lock_guard<std::mutex> l(FLock);
    if (TInvokableEntry* e = Entry(port); e && e->DefaultSOAPAction.empty())
        e->DefaultSOAPAction = pattern;
}

void TInvokableClassRegistry::RegisterInvokeOptions(const TPortTypeInfo& port, TInvokeOption option) {
    std::lock_guard<std::mutex> l(FLock);
    if (TInvokableEntry* e = Entry(port);
        e && std::find(e->Options.begin(), e->Options.end(), option) == e->Options.end())
        e->Options.push_back(option);
}

std::optional<TInvokableEntry> TInvokableClassRegistry::Find(const TPortTypeInfo& port) const {
    std::lock_guard<std::mutex> l(FLock);
    for (const TInvokableEntry& e : FEntries)
        if (e.Port == &port)
            return e;
    return std::nullopt;
}

std::string TInvokableClassRegistry::SoapAction(const TPortTypeInfo& port, std::string_view operation) const {
    const std::optional<TInvokableEntry> e = Find(port);
    const auto& ops = port.Operations;
    const auto op =
        std::find_if(ops.begin(), ops.end(), [&](const TOperationInfo& o) { return o.Name == operation; });
    if (!e || op == ops.end())
        return {};
    if (!e->AllSOAPActions.empty()) {
        // "|a|b|c": the action at the operation's place.
        size_t at = 0;
        for (auto i = ops.begin(); i != op && at != std::string::npos; ++i)
            at = e->AllSOAPActions.find('|', at + 1);
        if (at == std::string::npos)
            return {};
        const size_t end = e->AllSOAPActions.find('|', at + 1);
        return e->AllSOAPActions.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }
    std::string action = e->DefaultSOAPAction;
    const std::string mark = "%operationName%";
    for (size_t at = action.find(mark); at != std::string::npos; at = action.find(mark, at + op->Name.size()))
        action.replace(at, mark.size(), op->Name);
    return action;
}

size_t TInvokableClassRegistry::Count() const {
    std::lock_guard<std::mutex> l(FLock);
    return FEntries.size();
}

void TInvokableClassRegistry::Clear() {
    std::lock_guard<std::mutex> l(FLock);
    FEntries.clear();
}

TRemotableTypeRegistry& RemClassRegistry() {
    static TRemotableTypeRegistry registry;
    return registry;
}

TInvokableClassRegistry& InvRegistry() {
    static TInvokableClassRegistry registry;
    return registry;
}

TPortTypeInfo PortTypeInfo(std::string name, std::span<const TOperationRow> operations) {
    TPortTypeInfo p{std::move(name), {}};
    p.Operations.reserve(operations.size());
    for (const TOperationRow& o : operations)
        p.Operations.push_back({o.Name, &o.Input(), &o.Output()});
    return p;
}

void RegisterPortType(const TPortTypeInfo& port, const std::string& ns, const std::string& base,
                      std::span<const char* const> actions, const char* pattern, const char* encoding,
                      const char* extName) {
    TInvokableClassRegistry& inv = InvRegistry();
    inv.RegisterInterface(port, ns, encoding ? encoding : "", {}, extName ? extName : "");
    if (!actions.empty()) {
        std::string all;
        for (const char* a : actions)
            all += "|" + base + a;
        inv.RegisterAllSOAPActions(port, all);
    }
    if (pattern)
        inv.RegisterDefaultSOAPAction(port, base + pattern);
    inv.RegisterInvokeOptions(port, ioDocument);
    inv.RegisterInvokeOptions(port, ioLiteral);
}

namespace {

// A member's annotation: [ArrayItemName="...", Namespace="...", ExtName="..."], the keys it has.
std::string Annotation(const TRegistrationRow& row, std::span<const std::string> namespaces) {
    std::string text;
    const auto pair = [&](const char* key, std::string_view value) {
        text += (text.empty() ? "[" : ", ") + std::string(key) + "=\"" + std::string(value) + "\"";
    };
    if (row.Item)
        pair("ArrayItemName", row.Item);
    if (row.Ns >= 0)
        pair("Namespace", namespaces[size_t(row.Ns)]);
    if (row.ExtName)
        pair("ExtName", row.ExtName);
    return text + "]";
}

} // namespace

void RegisterTypes(std::span<const std::string> namespaces, std::span<const TRegistrationRow> rows) {
    TRemotableTypeRegistry& r = RemClassRegistry();
    for (const TRegistrationRow& row : rows) {
        const bool typed = row.Kind == TRegistrationRow::XSClass || row.Kind == TRegistrationRow::XSInfo;
        if (row.Ns >= int64_t(namespaces.size()) || row.Ns < (typed ? 0 : -1))
            throw std::logic_error("SOAP: a registration of " + std::string(row.Name ? row.Name : "a type") +
                                   " names no namespace of its module");
        const TTypeInfo& type = row.Type();
        const std::string_view ext = row.ExtName ? row.ExtName : "";
        switch (row.Kind) {
        case TRegistrationRow::XSClass:
            r.RegisterXSClass(type, namespaces[size_t(row.Ns)], row.Name, ext);
            break;
        case TRegistrationRow::XSInfo:
            r.RegisterXSInfo(type, namespaces[size_t(row.Ns)], row.Name, ext);
            break;
        case TRegistrationRow::MemberName:
            r.RegisterExternalPropName(type, row.Name, Annotation(row, namespaces));
            break;
        case TRegistrationRow::LiteralName:
            r.RegisterExternalPropName(type, row.Name, ext);
            break;
        case TRegistrationRow::LiteralPart:
            r.RegisterSerializeOptions(type, xoLiteralParam);
            break;
        }
    }
}

void ResetRegistries() {
    RemClassRegistry().Clear();
    InvRegistry().Clear();
}

} // namespace tarvo::platform::soap

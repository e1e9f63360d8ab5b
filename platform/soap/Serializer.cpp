#include "platform/soap/Serializer.h"

#include "foundation/DSysUtil_Web.h" // Base64Encode
#include "platform/soap/Registry.h"
#include "platform/xml/Xml.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>

namespace tarvo::platform::soap {

namespace {

const TRemotableTypeRegistry& Reg() {
    return RemClassRegistry();
}

// The namespace of the class's elements: its registration's, else its nearest registered base's.
std::string NamespaceOf(const TTypeInfo& cls) {
    for (const TTypeInfo* t = &cls; t; t = t->Base)
        if (const auto e = Reg().Find(*t))
            return e->Namespace;
    return {};
}

std::string XmlNameOf(const TTypeInfo& type) {
    const auto e = Reg().Find(type);
    return e ? e->XmlName() : type.Name;
}

template <class T> T& As(void* field) {
    return *static_cast<T*>(field);
}

std::string Literal(const TTypeInfo& type, int32_t value) {
    if (value < 0 || size_t(value) >= type.Literals.size())
        throw ESoapError("SOAP: " + std::to_string(value) + " is no value of " + type.Name);
    const std::string& id = type.Literals[size_t(value)];
    const std::string external = Reg().ExternalPropName(type, id);
    return external.empty() ? id : external;
}

int32_t EnumValue(const TTypeInfo& type, std::string_view literal) {
    std::string id = Reg().InternalPropName(type, literal);
    if (id.empty())
        id = literal;
    for (size_t i = 0; i < type.Literals.size(); ++i)
        if (type.Literals[i] == id)
            return int32_t(i);
    throw ESoapError("SOAP: " + Quoted(literal) + " is no value of " + type.Name);
}

std::string DoubleText(double v) {
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// The text of a value other than a string without the blanks around it, as the schema types collapse it.
constexpr const char* XsiNs = "http://www.w3.org/2001/XMLSchema-instance";

std::string_view Collapsed(std::string_view text) {
    const size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    return text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
}

// A schema number: an optional sign ("+" too, which from_chars does not take) and digits; from_chars's
// words "inf" and "nan" are none.
template <class T> T Number(std::string_view text, const char* what) {
    const std::string_view t = text.starts_with('+') ? text.substr(1) : text;
    const std::string_view digits = !text.starts_with('+') && t.starts_with('-') ? t.substr(1) : t;
    T v{};
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.') ||
        r.ec != std::errc() || r.ptr != t.data() + t.size())
        throw ESoapError("SOAP: " + Quoted(text) + " is no " + what);
    return v;
}

// xs:base64Binary: groups of four digits (blanks between them), "=" only at the end of the last group.
void CheckBase64(std::string_view text) {
    size_t digits = 0, pad = 0;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const bool digit = std::isalnum(u) || c == '+' || c == '/';
        if ((c != '=' && !digit) || (digit && pad > 0))
            throw ESoapError("SOAP: the text is no base64Binary");
        ++(c == '=' ? pad : digits);
    }
    if ((digits + pad) % 4 != 0 || pad > 2)
        throw ESoapError("SOAP: the text is no base64Binary");
}

std::string ScalarText(const TTypeInfo& type, void* field) {
    switch (type.Kind) {
    case TXSKind::String:
        return As<std::string>(field);
    case TXSKind::Boolean:
        return As<bool>(field) ? "true" : "false";
    case TXSKind::Int32:
        return std::to_string(As<int32_t>(field));
    case TXSKind::Int64:
        return std::to_string(As<int64_t>(field));
    case TXSKind::UInt32:
        return std::to_string(As<uint32_t>(field));
    case TXSKind::Double:
        return DoubleText(As<double>(field));
    case TXSKind::Bytes: {
        const auto& b = As<std::vector<uint8_t>>(field);
        return Base64Encode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    }
    case TXSKind::Enum:
        return Literal(type, type.EnumBytes == 1 ? int32_t(As<uint8_t>(field)) : As<int32_t>(field));
    default:
        throw ESoapError("SOAP: " + type.Name + " is no scalar type");
    }
}

void SetScalar(const TTypeInfo& type, void* field, std::string_view text, const TDataContext& context) {
    if (type.Kind != TXSKind::String)
        text = Collapsed(text);
    switch (type.Kind) {
    case TXSKind::String:
        As<std::string>(field) = text;
        return;
    case TXSKind::Boolean:
        if (text != "true" && text != "false" && text != "1" && text != "0")
            throw ESoapError("SOAP: " + Quoted(text) + " is no boolean");
        As<bool>(field) = text == "true" || text == "1";
        return;
    case TXSKind::Int32:
        As<int32_t>(field) = Number<int32_t>(text, "int");
        return;
    case TXSKind::Int64:
        As<int64_t>(field) = Number<int64_t>(text, "long");
        return;
    case TXSKind::UInt32:
        As<uint32_t>(field) = Number<uint32_t>(text, "unsignedInt");
        return;
    case TXSKind::Double:
        As<double>(field) = text == "INF"    ? std::numeric_limits<double>::infinity()
                            : text == "-INF" ? -std::numeric_limits<double>::infinity()
                            : text == "NaN"  ? std::numeric_limits<double>::quiet_NaN()
                                             : Number<double>(text, "double");
        return;
    case TXSKind::Bytes: {
        if (text.size() / 4 * 3 > context.MaxBytes)
            throw ESoapError("SOAP: a byte array of the message is larger than " +
                             std::to_string(context.MaxBytes));
        CheckBase64(text);
        const std::string bytes = Base64Decode(text);
        As<std::vector<uint8_t>>(field).assign(bytes.begin(), bytes.end());
        return;
    }
    case TXSKind::Enum:
        if (type.EnumBytes == 1)
            As<uint8_t>(field) = uint8_t(EnumValue(type, text));
        else
            As<int32_t>(field) = EnumValue(type, text);
        return;
    default:
        throw ESoapError("SOAP: " + type.Name + " is no scalar type");
    }
}

void Fill(TXmlElement el, const TRemotable& o);

// A value as an element: an object over its members (an unset one as an empty element), a scalar as text.
// An object of a head element's member is the element of its own class, which stands in for the head.
void WriteValue(TXmlElement parent, const std::string& name, const std::string& ns, const TTypeInfo& type,
                void* field) {
    // An item that is an array itself is an element of its own items, each named by its class.
    if (type.Kind == TXSKind::Array) {
        TXmlElement list = parent.AddChild(name, ns);
        const TTypeInfo& item = *type.Item;
        for (size_t i = 0, n = type.Count(field); i < n; ++i)
            WriteValue(list, XmlNameOf(item), NamespaceOf(item), item, type.At(field, i));
        return;
    }
    if (type.Kind != TXSKind::Object) {
        parent.AddChild(name, ns).AddText(ScalarText(type, field));
        return;
    }
    const TRemotable* o = type.GetObject(field);
    if (o && type.Head && &o->Info() != &type) {
        const TTypeInfo& cls = o->Info();
        if (!cls.Element || !Reg().Find(cls))
            throw ESoapError("SOAP: " + cls.Name + " is no element that stands in for " + type.Name);
        Fill(parent.AddChild(XmlNameOf(cls), NamespaceOf(cls)), *o);
        return;
    }
    TXmlElement el = parent.AddChild(name, ns);
    if (o)
        Fill(el, *o);
}

// A member as the wire names it: its XML name and namespace (none for an unqualified attribute), the
// items' name of a wrapped list.
struct TFound {
    const TMemberInfo* Member;
    std::string Name, Namespace, Item;
};

void Collect(const TTypeInfo& cls, std::vector<TFound>& into) {
    if (cls.Base)
        Collect(*cls.Base, into);
    CheckMembers(cls);
    const std::string ns = NamespaceOf(cls);
    for (const TMemberInfo& m : cls.Members) {
        const TMemberAnnotation a = ParseAnnotation(Reg().ExternalPropName(cls, m.Name));
        const TTypeInfo& value = m.Type->Kind == TXSKind::Array ? *m.Type->Item : *m.Type;
        TFound f{&m, a.ExtName.empty() ? m.Name : a.ExtName, a.Namespace, {}};
        if (m.Options & moAttribute) {
            if (f.Namespace.empty() && (m.Options & moQualified))
                f.Namespace = ns;
        } else if (f.Namespace.empty() && !(m.Options & moUnqualified)) {
            f.Namespace = (m.Options & moReference) ? NamespaceOf(value) : ns;
        }
        if (m.Type->Kind == TXSKind::Array && !(m.Options & moUnbounded))
            f.Item = a.ArrayItemName.empty() ? XmlNameOf(value) : a.ArrayItemName;
        // A restriction declares an inherited member again: the new one takes the old one's place.
        const auto inherited =
            std::find_if(into.begin(), into.end(), [&](const TFound& x) { return x.Member->Name == m.Name; });
        if (inherited == into.end())
            into.push_back(std::move(f));
        else if (cls.Restriction)
            *inherited = std::move(f);
        else
            throw std::logic_error("SOAP: " + cls.Name + " declares the inherited member " + m.Name +
                                   " again without restricting its base");
    }
}

// The members of the class with their base's first, made once for each state of the registry.
std::shared_ptr<const std::vector<TFound>> MembersOf(const TTypeInfo& cls) {
    static std::mutex lock;
    static std::map<const TTypeInfo*, std::pair<uint64_t, std::shared_ptr<const std::vector<TFound>>>> made;
    const uint64_t changes = Reg().Changes();
    {
        std::lock_guard<std::mutex> l(lock);
        if (const auto it = made.find(&cls); it != made.end() && it->second.first == changes)
            return it->second.second;
    }
    auto members = std::make_shared<std::vector<TFound>>();
    Collect(cls, *members);
    std::lock_guard<std::mutex> l(lock);
    made[&cls] = {changes, members};
    return members;
}

void WriteMember(TXmlElement el, TRemotable& o, const TFound& f) {
    const TMemberInfo& m = *f.Member;
    if (const bool* flag = m.Flag(o); (m.Options & moOptional) && flag && !*flag)
        return;
    void* field = m.Field(o);
    if (m.Options & (moText | moAttribute)) {
        std::string text;
        if (m.Type->Kind != TXSKind::Object)
            text = ScalarText(*m.Type, field);
        else if (const auto* v = dynamic_cast<const TRemotableXS*>(m.Type->GetObject(field)))
            text = v->NativeToXS();
        else
            return; // an unset value has no attribute and no text
        if (m.Options & moText)
            el.AddText(text);
        else
            el.SetAttribute(f.Name, f.Namespace, text);
        return;
    }
    if (m.Type->Kind != TXSKind::Array) {
        WriteValue(el, f.Name, f.Namespace, *m.Type, field);
        return;
    }
    const TTypeInfo& item = *m.Type->Item;
    const size_t n = m.Type->Count(field);
    if (m.Options & moUnbounded) {
        for (size_t i = 0; i < n; ++i)
            WriteValue(el, f.Name, f.Namespace, item, m.Type->At(field, i));
        return;
    }
    TXmlElement list = el.AddChild(f.Name, f.Namespace);
    for (size_t i = 0; i < n; ++i)
        WriteValue(list, f.Item, f.Namespace, item, m.Type->At(field, i));
}

void Fill(TXmlElement el, const TRemotable& o) {
    if (const auto* xs = dynamic_cast<const TRemotableXS*>(&o)) {
        el.AddText(xs->NativeToXS());
        return;
    }
    for (const TFound& f : *MembersOf(o.Info()))
        WriteMember(el, const_cast<TRemotable&>(o), f);
}

// Reading

void Specified(TRemotable& o, const TMemberInfo& m) {
    if (bool* flag = m.Flag(o))
        *flag = true;
}

// False when the value is unset (nil or empty) and nothing was stored. An object is of the class made, when
// given (one that stands in for a head element), else of the type.
bool ReadValue(const TTypeInfo& type, void* field, const TXmlNode& node, const TDataContext& context,
               int32_t depth, const std::shared_ptr<const TDataContext>& shared,
               const TTypeInfo* list = nullptr, const TTypeInfo* made = nullptr);

// The class of the element that stands in for the head element: among the classes registered under the
// element's name (each module may declare its own of the same name) the concrete element whose type derives
// from the head's base; none when there is no such class.
const TTypeInfo* StandInClass(const std::vector<TRemRegEntry>& named, const TTypeInfo& head) {
    for (const TRemRegEntry& e : named)
        if (e.IsClass && e.Type != &head && e.Type->Element && !e.Type->Head && e.Type->IsA(*head.Base))
            return e.Type;
    return nullptr;
}

// The member of a head element that the element stands in for, with the element's class; none when the
// element's registered classes derive from no head's base.
std::pair<const TFound*, const TTypeInfo*> StandIn(const std::vector<TFound>& members, const TXmlNode& c) {
    const std::vector<TRemRegEntry> named = Reg().FindAll(c.NamespaceURI(), c.LocalName());
    if (named.empty())
        return {};
    for (const TFound& f : members) {
        const TTypeInfo& t = *f.Member->Type;
        const TTypeInfo& value = t.Kind == TXSKind::Array ? *t.Item : t;
        // A wrapped list holds its items inside its own element, never in place of it.
        if (f.Member->Options & (moAttribute | moText) || !value.Head ||
            (t.Kind == TXSKind::Array && !(f.Member->Options & moUnbounded)))
            continue;
        if (const TTypeInfo* made = StandInClass(named, value))
            return {&f, made};
    }
    return {};
}

void ReadObject(TRemotable& o, const TXmlNode& node, const TDataContext& context, int32_t depth,
                const std::shared_ptr<const TDataContext>& shared) {
    if (depth > context.MaxDepth)
        throw ESoapError("SOAP: the message nests deeper than " + std::to_string(context.MaxDepth) +
                         " levels");
    o.FDataContext = shared;
    if (auto* xs = dynamic_cast<TRemotableXS*>(&o)) {
        xs->XSToNative(Collapsed(node.Text()));
        return;
    }
    const auto found = MembersOf(o.Info());
    const std::vector<TFound>& members = *found;
    for (const TFound& f : members) {
        const TMemberInfo& m = *f.Member;
        if (m.Options & (moText | moAttribute)) {
            const bool isText = m.Options & moText;
            if (!isText && !node.HasAttribute(f.Name, f.Namespace))
                continue;
            const std::string text = isText ? node.Text() : node.Attribute(f.Name, f.Namespace);
            if (m.Type->Kind == TXSKind::Object) {
                // Empty content is an unset value, as it is for an element.
                if (isText && Collapsed(text).empty())
                    continue;
                std::unique_ptr<TRemotable> v = m.Type->New();
                auto* xs = dynamic_cast<TRemotableXS*>(v.get());
                if (!xs)
                    throw ESoapError(isText ? std::string("SOAP: the content holds no simple value")
                                            : "SOAP: the attribute " + f.Name + " holds no simple value");
                xs->XSToNative(Collapsed(text));
                m.Type->SetObject(m.Field(o), std::move(v));
            } else {
                SetScalar(*m.Type, m.Field(o), text, context);
            }
            Specified(o, m);
        }
    }
    for (TXmlNode c : node.ChildNodes()) {
        if (!c.IsElement())
            continue;
        const auto f = std::find_if(members.begin(), members.end(), [&](const TFound& x) {
            return !(x.Member->Options & (moAttribute | moText)) && x.Name == c.LocalName();
        });
        const auto [standIn, made] =
            f == members.end() ? StandIn(members, c) : std::pair<const TFound*, const TTypeInfo*>{};
        if (f == members.end() && !standIn)
            continue; // an element the class does not know
        const TMemberInfo& m = *(standIn ? standIn : &*f)->Member;
        void* field = m.Field(o);
        if (m.Type->Kind != TXSKind::Array) {
            if (!ReadValue(*m.Type, field, c, context, depth + 1, shared, nullptr, made))
                continue; // an unset value leaves the member absent
        } else if (m.Options & moUnbounded) {
            ReadValue(*m.Type->Item, field, c, context, depth + 1, shared, &*m.Type, made);
        } else {
            // A wrapped list of head items holds each under the name of the element standing in for it.
            const TTypeInfo& value = *m.Type->Item;
            for (TXmlNode item : c.ChildNodes()) {
                if (!item.IsElement())
                    continue;
                const TTypeInfo* made = value.Kind == TXSKind::Object && value.Head
                                            ? StandInClass(Reg().FindAll(item.NamespaceURI(), item.LocalName()), value)
                                            : nullptr;
                if (value.Kind == TXSKind::Object && value.Head && !made)
                    continue; // an element that stands in for no item
                ReadValue(value, field, item, context, depth + 2, shared, &*m.Type, made);
            }
        }
        Specified(o, m);
    }
}

// Reads into the field, or with a list type into a new item of the list in the field.
bool ReadValue(const TTypeInfo& type, void* field, const TXmlNode& node, const TDataContext& context,
               int32_t depth, const std::shared_ptr<const TDataContext>& shared, const TTypeInfo* list,
               const TTypeInfo* made) {
    const auto slot = [&] { return list ? list->Add(field) : field; };
    // A value marked nil stays unset, whatever its type, and adds no item to a list.
    const std::string nilText = node.Attribute("nil", XsiNs);
    if (const std::string_view nil = Collapsed(nilText); nil == "true" || nil == "1")
        return false;
    if (type.Kind == TXSKind::Array) {
        void* inner = slot();
        const TTypeInfo& value = *type.Item;
        const bool head = value.Kind == TXSKind::Object && value.Head;
        for (TXmlNode item : node.ChildNodes()) {
            if (!item.IsElement())
                continue;
            const TTypeInfo* made =
                head ? StandInClass(Reg().FindAll(item.NamespaceURI(), item.LocalName()), value) : nullptr;
            if (head ? !made : item.LocalName() != XmlNameOf(value) || item.NamespaceURI() != NamespaceOf(value))
                continue; // an element that is no item of the list
            ReadValue(value, inner, item, context, depth + 1, shared, &type, made);
        }
        return true;
    }
    if (type.Kind != TXSKind::Object) {
        SetScalar(type, slot(), node.Text(), context);
        return true;
    }
    std::unique_ptr<TRemotable> o = (made ? *made : type).New();
    // An unset value (an empty element, or one marked nil) stays unset and adds no item to a list.
    if (dynamic_cast<TRemotableXS*>(o.get()) && Collapsed(node.Text()).empty() &&
        node.ChildNodes().Count() == 0)
        return false;
    ReadObject(*o, node, context, depth, shared);
    type.SetObject(slot(), std::move(o));
    return true;
}

} // namespace

std::string Quoted(std::string_view text) {
    // The cut backs off to the start of a character.
    size_t most = std::min<size_t>(text.size(), 40);
    while (most < text.size() && most > 0 && (static_cast<unsigned char>(text[most]) & 0xc0) == 0x80)
        --most;
    std::string q = "\"";
    for (size_t i = 0; i < most; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02x", c);
            q += b;
        } else {
            q += char(c);
        }
    }
    return q + (text.size() > most ? "\"…" : "\"");
}

void ObjectToSOAP(const TRemotable& o, TXmlElement parent, std::string_view name, std::string_view ns) {
    Fill(parent.AddChild(name, ns), o);
}

void SOAPToObject(TRemotable& o, const TXmlNode& node, const TDataContext& context, int32_t depth) {
    ReadObject(o, node, context, depth, std::make_shared<const TDataContext>(context));
}

std::string MessageToXml(const TRemotable& message) {
    const auto e = Reg().Find(message.Info());
    if (!e)
        throw ESoapError("SOAP: " + message.Info().Name + " is not registered");
    TXmlBuilder b;
    Fill(b.CreateRoot(e->XmlName(), e->Namespace), message);
    return b.SaveToMemory();
}

namespace {

// The message of the class its root names, which must be the class given or derive from it; or, for a
// part, of the class given itself, whose registration the root must name.
std::unique_ptr<TRemotable> ReadMessage(std::string_view xml, const TTypeInfo* cls, bool part,
                                        const TDataContext& context) {
    TXmlDocument doc;
    doc.LoadFromMemory(xml);
    const TXmlNode root = doc.DocumentElement();
    // The root names the part: an element of the class (a fault, another message or an abstract head
    // element is none), or for a part the class as it is registered.
    const auto named = part ? Reg().Find(*cls) : Reg().Find(root.NamespaceURI(), root.LocalName());
    const bool fits = named && named->Type->New && !named->Type->Head &&
                      (part ? root.NamespaceURI() == named->Namespace && root.LocalName() == named->XmlName()
                            : named->Type->Element && (!cls || named->Type->IsA(*cls)));
    if (!fits)
        throw ESoapError("SOAP: the message " + Quoted(root.LocalName()) + " is no " +
                         (cls ? cls->Name : std::string("registered class")));
    std::unique_ptr<TRemotable> o = named->Type->New();
    SOAPToObject(*o, root, context);
    return o;
}

} // namespace

std::unique_ptr<TRemotable> MessageFromXml(std::string_view xml, const TTypeInfo& cls,
                                           const TDataContext& context) {
    return ReadMessage(xml, &cls, false, context);
}

std::unique_ptr<TRemotable> PartFromXml(std::string_view xml, const TTypeInfo& cls,
                                        const TDataContext& context) {
    return ReadMessage(xml, &cls, true, context);
}

std::unique_ptr<TRemotable> AnyMessageFromXml(std::string_view xml, const TDataContext& context) {
    return ReadMessage(xml, nullptr, false, context);
}

} // namespace tarvo::platform::soap

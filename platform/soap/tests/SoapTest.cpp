// The SOAP layer's registries and its serialiser over a small contract of the office's kind: the service
// state's messages, a server message with its text, decimal code and qualified level, an enumeration with
// literals that are no identifiers, wrapped and inline lists, optional members with presence flags.
#include "platform/soap/Registry.h"
#include "platform/soap/Serializer.h"
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

// The member tables take the offsets of the classes' fields, as the contract modules do.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace tarvo::platform::soap {
namespace {

// A placeholder of the office's base URI.
const std::string Base = "http://office.invalid";
// Built at run time from Base, which works because the objects of one source file are initialised
// in the order they are written. The message texts and expected names below use the same strings,
// so a changed version here moves both sides of a comparison together.
const std::string Common = Base + "/commonTypes/v2.9";
const std::string Types = Base + "/vyhledat/types/v2.9";
const std::string BaseTypes = Base + "/baseTypes/v2.9";

// An enumeration's information from its C++ type and the identifiers of its values.
template <class E> TTypeInfo EnumInfo(std::string name, std::initializer_list<const char*> identifiers) {
    // The qualified call reaches the layer's own EnumInfo, which this function of the same name
    // hides. The span only views the list's array, which lives until the end of the caller's full
    // expression.
    return soap::EnumInfo<E>(std::move(name), std::span(identifiers.begin(), identifiers.size()));
}

// The serialiser uses the value as an index into the list of identifiers, so the enumerators must
// run from 0 without gaps and in the order of that list: CHYBA is 2 and picks the third.
enum class ZpravaServeruTypeType : int32_t { INFORMACE, VAROVANI, CHYBA };
// These identifiers replace literals that C++ cannot spell. The last two get their wire text from
// the LiteralName rows in Register, while the first has no such row and goes out as it stands.
enum class StavType : int32_t { čeká, vytv____se, _1 };

const TTypeInfo& ZpravaServeruTypeTypeInfo() {
    // A function's static gives the description one address for the whole run. The registry is
    // asked by that object and the serialiser's member cache is keyed by its pointer, so a
    // description made anew at each call would not be recognised.
    static const TTypeInfo t =
        EnumInfo<ZpravaServeruTypeType>("ZpravaServeruTypeType", {"INFORMACE", "VAROVANI", "CHYBA"});
    return t;
}
const TTypeInfo& StavTypeInfo() {
    static const TTypeInfo t = EnumInfo<StavType>("StavType", {"čeká", "vytv____se", "_1"});
    return t;
}
const TTypeInfo& TextTypeInfo() {
    // The alias has a name of its own but still describes a std::string field, which the check of
    // members accepts for it as it does for the plain string.
    static const TTypeInfo t = AliasInfo("TextType", StringInfo());
    return t;
}

// Simple content with attributes: the object has no child elements. An unset Fkod drops its
// attribute, whereas Furoven has neither a pointer nor a flag to show absence, so its attribute is
// written even when nothing was assigned, then as INFORMACE.
class ZpravaServeruType : public TRemotableOf<ZpravaServeruType> {
public:
    static const TTypeInfo& TypeInfo() {
        using C = ZpravaServeruType;
        // A row gives the member's name, options, type description, C++ type of the field, its
        // offset and the offset of its presence flag, -1 for none. The C++ type must agree with
        // the description or CheckMembers raises an error. The attribute uroven is not marked
        // qualified here; its namespace comes from the MemberName row in Register.
        static constexpr TMemberRow members[] = {
            {"Text", moText, &TextTypeInfo, &typeid(std::string), offsetof(C, FText), -1},
            {"kod", moAttribute, &TXSDecimal::TypeInfo, &typeid(std::unique_ptr<TXSDecimal>),
             offsetof(C, Fkod), -1},
            {"uroven", moAttribute, &ZpravaServeruTypeTypeInfo, &typeid(ZpravaServeruTypeType),
             offsetof(C, Furoven), -1}};
        static const TTypeInfo t = ClassInfo("ZpravaServeruType", nullptr, ClassOps<C>, members);
        return t;
    }
    std::string FText;
    std::unique_ptr<TXSDecimal> Fkod;
    ZpravaServeruTypeType Furoven{};
};

const TTypeInfo& ResponseInfoTypeInfo() {
    // An array description may serve a wrapped or a repeated member; the member's options decide
    // which. Here the member vysledek lacks moUnbounded, so the items sit inside one element of
    // the member's name.
    static const TTypeInfo t = ArrayInfo("ResponseInfoType", ZpravaServeruType::TypeInfo(),
                                         ArrayOps<std::unique_ptr<ZpravaServeruType>>);
    return t;
}
const TTypeInfo& ArrayOfDoubleInfo() {
    static const TTypeInfo t = ArrayInfo("Array_Of_double", DoubleInfo(), ArrayOps<double>);
    return t;
}
const TTypeInfo& ArrayOfDecimalInfo() {
    // The operations must be made for the C++ type the vector holds, here a pointer to a decimal,
    // and must fit the item's description; ArrayInfo refuses a pair that does not match.
    static const TTypeInfo t =
        ArrayInfo("Array_Of_decimal", TXSDecimal::TypeInfo(), ArrayOps<std::unique_ptr<TXSDecimal>>);
    return t;
}

// One member for each way of being absent: a lowered flag for the single optional ones, an empty
// vector for the repeated ones, and an empty element for the required pocet.
class StavSluzbyType : public TRemotableOf<StavSluzbyType> {
public:
    static const TTypeInfo& TypeInfo() {
        using C = StavSluzbyType;
        using Decimal = std::unique_ptr<TXSDecimal>;
        // The repeated members body and ceny have no flag, because writing loops over the items
        // and an empty vector leaves no element behind. The order of the rows is the order on the
        // wire, which the test of written members compares.
        static constexpr TMemberRow members[] = {
            {"verze", moOptional, &StringInfo, &typeid(std::string), offsetof(C, Fverze),
             offsetof(C, Fverze_Specified)},
            {"cena", moOptional, &TXSDecimal::TypeInfo, &typeid(Decimal), offsetof(C, Fcena),
             offsetof(C, Fcena_Specified)},
            {"zpracovano", moOptional, &TXSDateTime::TypeInfo, &typeid(std::unique_ptr<TXSDateTime>),
             offsetof(C, Fzpracovano), offsetof(C, Fzpracovano_Specified)},
            {"stav", moOptional, &StavTypeInfo, &typeid(StavType), offsetof(C, Fstav),
             offsetof(C, Fstav_Specified)},
            {"body", moOptional | moUnbounded, &ArrayOfDoubleInfo, &typeid(std::vector<double>),
             offsetof(C, Fbody), -1},
            {"ceny", moOptional | moUnbounded, &ArrayOfDecimalInfo, &typeid(std::vector<Decimal>),
             offsetof(C, Fceny), -1},
            {"soubor", moOptional, &BytesInfo, &typeid(std::vector<uint8_t>), offsetof(C, Fsoubor),
             offsetof(C, Fsoubor_Specified)},
            {"pocet", 0, &TXSDecimal::TypeInfo, &typeid(Decimal), offsetof(C, Fpocet), -1}};
        static const TTypeInfo t = ClassInfo("StavSluzbyType", nullptr, ClassOps<C>, members);
        return t;
    }
    // The setters raise the presence flag along with the value. Assigning the field alone would
    // lose the value on writing, since an optional member with a lowered flag is skipped without a
    // look at its field.
    void Setverze(std::string v) { Fverze = std::move(v), Fverze_Specified = true; }
    void Setcena(std::unique_ptr<TXSDecimal> v) { Fcena = std::move(v), Fcena_Specified = true; }
    void Setstav(StavType v) { Fstav = v, Fstav_Specified = true; }
    std::string Fverze;
    bool Fverze_Specified = false;
    std::unique_ptr<TXSDecimal> Fcena;
    bool Fcena_Specified = false;
    std::unique_ptr<TXSDateTime> Fzpracovano;
    bool Fzpracovano_Specified = false;
    StavType Fstav{};
    bool Fstav_Specified = false;
    std::vector<double> Fbody;
    std::vector<std::unique_ptr<TXSDecimal>> Fceny;
    std::vector<uint8_t> Fsoubor;
    bool Fsoubor_Specified = false;
    std::unique_ptr<TXSDecimal> Fpocet; // required
};

// Both members are required, so an empty list still gives an empty vysledek element and an unset
// state an empty stavSluzby element.
class StavWSResponseType : public TRemotableOf<StavWSResponseType> {
public:
    static const TTypeInfo& TypeInfo() {
        using C = StavWSResponseType;
        static constexpr TMemberRow members[] = {
            {"vysledek", 0, &ResponseInfoTypeInfo, &typeid(std::vector<std::unique_ptr<ZpravaServeruType>>),
             offsetof(C, Fvysledek), -1},
            {"stavSluzby", 0, &StavSluzbyType::TypeInfo, &typeid(std::unique_ptr<StavSluzbyType>),
             offsetof(C, FstavSluzby), -1}};
        static const TTypeInfo t = ClassInfo("StavWSResponseType", nullptr, ClassOps<C>, members);
        return t;
    }
    std::vector<std::unique_ptr<ZpravaServeruType>> Fvysledek;
    std::unique_ptr<StavSluzbyType> FstavSluzby;
};

// Adds no members of its own. It is registered in another namespace than its base, yet the
// inherited members keep the base's, because each member takes the namespace of the class that
// declares it.
class StavWSResponseType2 : public TRemotableOf<StavWSResponseType2, StavWSResponseType> {
public:
    // Derived objects get this option too, since their construction runs this constructor. The
    // registry's option for the class is separate and is not passed on to derived classes.
    StavWSResponseType2() { FSerializationOptions = xoLiteralParam; }
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo t = ClassInfo("StavWSResponseType2", &StavWSResponseType::TypeInfo(),
                                             ClassOps<StavWSResponseType2>, {});
        return t;
    }
};

// The element kind lets this class be the root of a message. Its chain of bases reaches
// StavWSResponseType, so a reader who asks for that type accepts this element and gets an object
// of this class.
class StavWSResponse : public TRemotableOf<StavWSResponse, StavWSResponseType2> {
public:
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo t = ClassInfo("StavWSResponse", &StavWSResponseType2::TypeInfo(),
                                             ClassOps<StavWSResponse>, {}, TClassKind::Element);
        return t;
    }
};

class StavWSRequest : public TRemotableOf<StavWSRequest> {
public:
    StavWSRequest() { FSerializationOptions = xoLiteralParam; }
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo t =
            ClassInfo("StavWSRequest", nullptr, ClassOps<StavWSRequest>, {}, TClassKind::Element);
        return t;
    }
};

const TPortTypeInfo& Vyhledat() {
    // The place of an operation counts: the actions in Register are matched to these rows by
    // position. The second action ends in najdiListinu, not in the operation's name, so swapping
    // the rows would give both operations the wrong action.
    static constexpr TOperationRow operations[] = {
        {"stavWS", &StavWSRequest::TypeInfo, &StavWSResponse::TypeInfo},
        {"najdiListinuVeSbirceListin", &StavWSRequest::TypeInfo, &StavWSResponse::TypeInfo}};
    static const TPortTypeInfo p = PortTypeInfo("vyhledat", operations);
    return p;
}
const TPortTypeInfo& Ucet() {
    // This port type is registered with a pattern in place of a list, so its actions are made from
    // the operation's name and the order of rows has no effect on them.
    static constexpr TOperationRow operations[] = {
        {"zmenHeslo", &StavWSRequest::TypeInfo, &StavWSResponse::TypeInfo}};
    static const TPortTypeInfo p = PortTypeInfo("ucet", operations);
    return p;
}

// Shapes: a head element of the shape type, the square that stands in for it, another head of the type,
// another module's square of no shape registered first under the same name, and a drawing that holds a
// shape and a wrapped list of them.
class ShapeType : public TRemotableOf<ShapeType> {
public:
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo t = ClassInfo("ShapeType", nullptr, ClassOps<ShapeType>, {});
        return t;
    }
};
// Each pair of name and kind makes a C++ class with its own static description, so Shape, Curved
// and Square are distinct types to the registry although they share this code.
template <const char* Name, TClassKind Kind>
class ShapeElement : public TRemotableOf<ShapeElement<Name, Kind>, ShapeType> {
public:
    static const TTypeInfo& TypeInfo() {
        // The second argument of ClassOps is the base because the fields of Drawing hold a pointer
        // to ShapeType while their member type is Shape. That leaves room in the field for any
        // element derived from ShapeType.
        static const TTypeInfo t =
            ClassInfo(Name, &ShapeType::TypeInfo(), ClassOps<ShapeElement, ShapeType>, {}, Kind);
        return t;
    }
};
// Named arrays are needed, as a string literal cannot be a template argument for a pointer.
constexpr char ShapeName[] = "Shape", CurvedName[] = "Curved", SquareName[] = "Square";
using Shape = ShapeElement<ShapeName, TClassKind::Head>;
using Curved = ShapeElement<CurvedName, TClassKind::Head>;
using Square = ShapeElement<SquareName, TClassKind::Element>;
// Shares its XML name with the other square but has no base, so the test whether it derives from
// ShapeType fails and it cannot fill a shape's place.
class OtherSquare : public TRemotableOf<OtherSquare> {
public:
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo t =
            ClassInfo("Square", nullptr, ClassOps<OtherSquare>, {}, TClassKind::Element);
        return t;
    }
};
// The item type is the head element, so an item is written and read under the name of the class
// that stands in for it, not under Shape.
const TTypeInfo& ArrayOfShapeInfo() {
    static const TTypeInfo t =
        ArrayInfo("Array_Of_Shape", Shape::TypeInfo(), ArrayOps<std::unique_ptr<ShapeType>>);
    return t;
}
class Drawing : public TRemotableOf<Drawing> {
public:
    static const TTypeInfo& TypeInfo() {
        // moReference gives the member the namespace of the Shape class in place of Drawing's own.
        // The second member is a wrapped list: its element shapes stays, and only the items inside
        // it change names.
        static constexpr TMemberRow members[] = {
            {"Shape", moReference, &Shape::TypeInfo, &typeid(std::unique_ptr<ShapeType>),
             offsetof(Drawing, FShape), -1},
            {"shapes", 0, &ArrayOfShapeInfo, &typeid(std::vector<std::unique_ptr<ShapeType>>),
             offsetof(Drawing, Fshapes), -1}};
        static const TTypeInfo t =
            ClassInfo("Drawing", nullptr, ClassOps<Drawing>, members, TClassKind::Element);
        return t;
    }
    std::unique_ptr<ShapeType> FShape;
    std::vector<std::unique_ptr<ShapeType>> Fshapes;
};

// The contract registered once, as a module's start-up step does it, from its tables.
void Register() {
    static constexpr const char* actions[] = {"/vyhledat//stavWS", "/vyhledat//najdiListinu"};
    RegisterPortType(Vyhledat(), Base + "/vyhledat/v2.9", Base, actions, nullptr);
    // No list here: %operationName% is replaced when an action is asked for, so zmenHeslo gives
    // the base followed by /ucet/zmenHeslo.
    RegisterPortType(Ucet(), Base + "/ucet/v2.9", Base, {}, "/ucet/%operationName%");
    using R = TRegistrationRow;
    // Positions in the array of namespaces below. The two must be kept in the same order, and a
    // row that names no namespace uses -1, which the signed type allows.
    enum : int8_t { common, types, baseTypes, schema };
    const std::string namespaces[] = {Common, Types, BaseTypes, "http://www.w3.org/2001/XMLSchema"};
    // After the kind, type and namespace index come the registered name, its external name and the
    // name of a list's items. So the row for vysledek keeps the member's name and calls its items
    // zprava, and the row for uroven does nothing but put that attribute into baseTypes. The two
    // LiteralName rows translate in both directions, on writing and on reading.
    static constexpr TRegistrationRow rows[] = {
        {R::XSInfo, &TextTypeInfo, baseTypes, "TextType", nullptr, nullptr},
        {R::XSInfo, &ZpravaServeruTypeTypeInfo, baseTypes, "ZpravaServeruTypeType", nullptr, nullptr},
        {R::XSInfo, &StavTypeInfo, types, "StavType", nullptr, nullptr},
        {R::LiteralName, &StavTypeInfo, -1, "vytv____se", "vytváří se", nullptr},
        {R::LiteralName, &StavTypeInfo, -1, "_1", "1", nullptr},
        {R::XSClass, &ZpravaServeruType::TypeInfo, common, "ZpravaServeruType", nullptr, nullptr},
        {R::MemberName, &ZpravaServeruType::TypeInfo, baseTypes, "uroven", nullptr, nullptr},
        {R::XSInfo, &ResponseInfoTypeInfo, common, "ResponseInfoType", nullptr, nullptr},
        {R::XSInfo, &ArrayOfDoubleInfo, schema, "Array_Of_double", nullptr, nullptr},
        {R::XSClass, &StavSluzbyType::TypeInfo, common, "StavSluzbyType", nullptr, nullptr},
        {R::XSClass, &StavWSResponseType::TypeInfo, common, "StavWSResponseType", nullptr, nullptr},
        {R::MemberName, &StavWSResponseType::TypeInfo, -1, "vysledek", nullptr, "zprava"},
        {R::XSClass, &StavWSResponseType2::TypeInfo, types, "StavWSResponseType2", "StavWSResponseType",
         nullptr},
        {R::LiteralPart, &StavWSResponseType2::TypeInfo, -1, nullptr, nullptr, nullptr},
        {R::XSClass, &StavWSResponse::TypeInfo, types, "StavWSResponse", nullptr, nullptr},
        {R::XSClass, &StavWSRequest::TypeInfo, types, "StavWSRequest", nullptr, nullptr},
        {R::LiteralPart, &StavWSRequest::TypeInfo, -1, nullptr, nullptr, nullptr}};
    RegisterTypes(namespaces, rows);
}

// Another module's copy of a class.
const TTypeInfo& AnotherStavSluzby() {
    // The same name and operations as the original class but another address, which is what makes
    // it a different type to the registry. It has no members, so only the look-ups are of
    // interest.
    static const TTypeInfo t = ClassInfo("StavSluzbyType", nullptr, ClassOps<StavSluzbyType>, {});
    return t;
}

class Soap : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The registries are shared by the whole process
    // and nothing is taken out between tests, so the classes a test adds are still there for those
    // that follow.
    static void SetUpTestSuite() { Register(); }
};

std::unique_ptr<TXSDecimal> Decimal(const std::string& text) {
    // Going through the XML text checks the value and keeps its spelling: -12.50 is written again
    // with its last zero.
    auto d = std::make_unique<TXSDecimal>();
    d->XSToNative(text);
    return d;
}

// The document read back as nodes, for the checks of names and namespaces.
struct TRead {
    // The document stays a member, so the nodes a test takes from Root can be used as long as this
    // object is in scope.
    explicit TRead(const std::string& xml) { Doc.LoadFromMemory(xml); }
    TXmlNode Root() const { return Doc.DocumentElement(); }
    TXmlDocument Doc;
};

} // namespace

TEST_F(Soap, ARepeatedRegistrationChangesNothingAndLookUpsFindTheFirstInOrder) {
    // The fixture has already registered the contract once, so these counts include it, and a
    // second run must find all of its entries present.
    const auto before = RemClassRegistry().Counts();
    Register();
    const auto after = RemClassRegistry().Counts();
    EXPECT_EQ(after.Classes, before.Classes);
    EXPECT_EQ(after.Infos, before.Infos);
    EXPECT_EQ(after.ExternalNames, before.ExternalNames);
    EXPECT_EQ(after.SerializeOptions, before.SerializeOptions);
    // A second class of the same XML type (another module's copy) is kept, and found second.
    const TTypeInfo& copy = AnotherStavSluzby();
    RemClassRegistry().RegisterXSClass(copy, Common, "StavSluzbyType");
    // By name the first registration answers, by type each class finds its own. A copy from
    // another module therefore cannot change which class a message is read into.
    EXPECT_EQ(RemClassRegistry().Find(Common, "StavSluzbyType")->Type, &StavSluzbyType::TypeInfo());
    EXPECT_EQ(RemClassRegistry().Find(copy)->Namespace, Common);
    // The XML name of a suffixed class is its external name.
    EXPECT_EQ(RemClassRegistry().Find(Types, "StavWSResponseType")->Type, &StavWSResponseType2::TypeInfo());
    EXPECT_FALSE(RemClassRegistry().Find(Types, "StavWSResponseType2"));
    EXPECT_EQ(RemClassRegistry().SerializeOptions(StavWSResponseType2::TypeInfo()), xoLiteralParam);
    // The derived element has no LiteralPart row, and the look-up does not search its bases.
    EXPECT_EQ(RemClassRegistry().SerializeOptions(StavWSResponse::TypeInfo()), 0u);
}

TEST_F(Soap, TheActionsComeFromTheListByTheOperationsPlaceOrFromThePattern) {
    TInvokableClassRegistry& inv = InvRegistry();
    // A port registered again under another base keeps its first entry whole.
    inv.RegisterInterface(Ucet(), "http://jinde.invalid/ucet/v2.9");
    // These calls would change the actions checked below if a later registration could overwrite
    // an earlier one.
    inv.RegisterDefaultSOAPAction(Ucet(), "http://jinde.invalid/ucet/%operationName%");
    inv.RegisterAllSOAPActions(Vyhledat(), "|http://jinde.invalid/x");
    EXPECT_EQ(inv.SoapAction(Vyhledat(), "stavWS"), Base + "/vyhledat//stavWS");
    EXPECT_EQ(inv.SoapAction(Vyhledat(), "najdiListinuVeSbirceListin"), Base + "/vyhledat//najdiListinu");
    EXPECT_EQ(inv.SoapAction(Ucet(), "zmenHeslo"), Base + "/ucet/zmenHeslo");
    // An operation the port type does not declare gets an empty action; the pattern is not filled
    // in with just any name.
    EXPECT_EQ(inv.SoapAction(Ucet(), "jina"), "");
    EXPECT_EQ(inv.Find(Vyhledat())->Options, (std::vector<TInvokeOption>{ioDocument, ioLiteral}));
    EXPECT_EQ(inv.Find(Vyhledat())->Namespace, Base + "/vyhledat/v2.9");
}

TEST_F(Soap, AnEmptyRequestIsAnEmptyElementOfItsNamespace) {
    const TRead r(MessageToXml(StavWSRequest()));
    EXPECT_EQ(r.Root().LocalName(), "StavWSRequest");
    EXPECT_EQ(r.Root().NamespaceURI(), Types);
    // The class has no members, so the root is written without content and without blanks that
    // would count as child nodes.
    EXPECT_EQ(r.Root().ChildNodes().Count(), 0);
}

// Optional members are written once assigned, whatever the value; the list's items in order; the
// base's members in the base's namespace; the message's level attribute qualified, its code not.
TEST_F(Soap, MembersAreWrittenInOrderWithTheirFlagsNamesAndNamespaces) {
    StavWSResponse m;
    auto z = std::make_unique<ZpravaServeruType>();
    // The ampersand and the angle brackets would break the document if they were not escaped;
    // reading it back shows that the text survives whole.
    z->FText = "Vše v pořádku & <dobře>";
    z->Fkod = Decimal("0");
    z->Furoven = ZpravaServeruTypeType::VAROVANI;
    m.Fvysledek.push_back(std::move(z));
    m.FstavSluzby = std::make_unique<StavSluzbyType>();
    // An empty string that was assigned differs from one that was not: the raised flag makes this
    // an empty verze element.
    m.FstavSluzby->Setverze("");
    m.FstavSluzby->Setcena(Decimal("0"));
    m.FstavSluzby->Setstav(StavType::vytv____se);
    const std::string xml = MessageToXml(m);
    const TRead r(xml);
    const TXmlNode root = r.Root();
    EXPECT_EQ(root.LocalName(), "StavWSResponse");
    std::vector<std::string> names;
    for (TXmlNode c : root.ChildNodes())
        names.push_back(std::string(c.LocalName()) + "@" + std::string(c.NamespaceURI()));
    EXPECT_EQ(names, (std::vector<std::string>{"vysledek@" + Common, "stavSluzby@" + Common}));
    // The item's name comes from the registration of the member, not from the class
    // ZpravaServeruType; without that row this look-up would find no element.
    const TXmlNode zprava = root.FindNode("vysledek").ChildElements("zprava").at(0);
    EXPECT_EQ(zprava.Text(), "Vše v pořádku & <dobře>");
    EXPECT_EQ(zprava.Attribute("kod"), "0");
    EXPECT_TRUE(zprava.HasAttribute("uroven", BaseTypes)) << xml;
    EXPECT_EQ(zprava.Attribute("uroven", BaseTypes), "VAROVANI");
    // A qualified attribute is not found by its local name alone, so a reader that ignores the
    // namespace would miss it.
    EXPECT_FALSE(zprava.HasAttribute("uroven"));
    std::vector<std::string> stav;
    for (TXmlNode c : root.ChildElements("stavSluzby").at(0).ChildNodes())
        stav.push_back(std::string(c.LocalName()) + "=" + c.Text());
    // Following the rows: verze, cena and stav have raised flags; zpracovano and soubor do not;
    // body and ceny are empty vectors; pocet has no flag and a null pointer, so it still gets its
    // element.
    EXPECT_EQ(stav, (std::vector<std::string>{"verze=", "cena=0", "stav=vytváří se", "pocet="}))
        << "never set: omitted; required and unset: empty";
}

TEST_F(Soap, AMessageReadsBackWithItsLiteralsListsAndBytes) {
    StavWSResponse m;
    for (const auto& [text, level] :
         {std::pair{"a", ZpravaServeruTypeType::INFORMACE}, {"b", ZpravaServeruTypeType::CHYBA}}) {
        auto z = std::make_unique<ZpravaServeruType>();
        z->FText = text;
        z->Fkod = Decimal("-12.50");
        z->Furoven = level;
        m.Fvysledek.push_back(std::move(z));
    }
    m.FstavSluzby = std::make_unique<StavSluzbyType>();
    m.FstavSluzby->Setstav(StavType::_1);
    // Numbers are written in the shortest form that reads back to the same double, so 1e300 goes
    // out as 1e+300 and exact comparison is sound.
    m.FstavSluzby->Fbody = {1.5, -0.25, 1e300};
    // These four bytes become AP94gA==, six digits and two signs of padding, which makes two full
    // groups. The zero and the bytes above 127 show that the data is not handled as text.
    m.FstavSluzby->Fsoubor = {0, 255, 'x', 0x80};
    // There is no setter for this member, so the flag is raised by hand; otherwise the bytes would
    // be left out.
    m.FstavSluzby->Fsoubor_Specified = true;
    const std::string xml = MessageToXml(m);
    EXPECT_NE(xml.find(">1</"), std::string::npos) << "the literal \"1\" of _1: " << xml;
    // The class asked for is two levels above the one the root names. The object is made from the
    // root's class, which is why the cast below succeeds.
    const std::unique_ptr<TRemotable> o = MessageFromXml(xml, StavWSResponseType::TypeInfo());
    const auto* back = dynamic_cast<const StavWSResponse*>(o.get());
    ASSERT_NE(back, nullptr) << "the root names the element class";
    ASSERT_EQ(back->Fvysledek.size(), 2u);
    EXPECT_EQ(back->Fvysledek[1]->FText, "b");
    EXPECT_EQ(back->Fvysledek[1]->Furoven, ZpravaServeruTypeType::CHYBA);
    EXPECT_EQ(back->Fvysledek[0]->Fkod->NativeToXS(), "-12.50") << "the decimal's text kept";
    ASSERT_TRUE(back->FstavSluzby);
    EXPECT_EQ(back->FstavSluzby->Fstav, StavType::_1);
    EXPECT_TRUE(back->FstavSluzby->Fstav_Specified);
    EXPECT_FALSE(back->FstavSluzby->Fverze_Specified);
    EXPECT_EQ(back->FstavSluzby->Fbody, (std::vector<double>{1.5, -0.25, 1e300}));
    EXPECT_EQ(back->FstavSluzby->Fsoubor, (std::vector<uint8_t>{0, 255, 'x', 0x80}));
    EXPECT_FALSE(back->FstavSluzby->Fpocet) << "the empty element of an unset value";
    // Equal text also needs the presence flags to be restored, since a flag lost in reading would
    // drop its element here.
    EXPECT_EQ(MessageToXml(*back), xml) << "written back unchanged";
}

// A read element no member knows is passed over; a value that is none of its type, or a message nested
// past the limit, is refused.
TEST_F(Soap, ReadingSkipsUnknownElementsAndRefusesBadValuesAndDeepNesting) {
    // The inner default namespace covers whatever is put between the tags, so the short fragments
    // below are in the common namespace without saying so.
    const std::string open = "<StavWSResponse xmlns=\"" + Types + "\"><stavSluzby xmlns=\"" + Common + "\">";
    const auto read = [&](const std::string& inner, const TDataContext& c = {}) {
        return MessageFromXml(open + inner + "</stavSluzby></StavWSResponse>", StavWSResponse::TypeInfo(), c);
    };
    const auto o =
        read("<neznamy><x/></neznamy><verze>2.9</verze><ceny>1</ceny><ceny/><ceny xsi:nil=\"true\" "
             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/><ceny>2.5</ceny>");
    // The reference points into the object that o owns and is valid only as long as o is. The
    // static cast relies on the root having named StavWSResponse.
    const StavSluzbyType& stav = *static_cast<const StavWSResponse&>(*o).FstavSluzby;
    EXPECT_EQ(stav.Fverze, "2.9");
    // Unset items of values add nothing to a list, so it holds no empty slots.
    ASSERT_EQ(stav.Fceny.size(), 2u);
    EXPECT_EQ(stav.Fceny[1]->NativeToXS(), "2.5");
    // The numbers show where the reader is stricter than from_chars, which would take inf and nan;
    // the check for a leading digit or point stops them. In +-1 the plus is removed but the minus
    // after it is not accepted as a second sign, and a lone + leaves no digits.
    for (const std::string bad :
         {"<cena>1,5</cena>", "<stav>jiný</stav>", "<zpracovano>2024-13-01T00:00:00</zpracovano>",
          "<body>x</body>", "<body>inf</body>", "<body>nan</body>", "<body>+-1</body>", "<body>+</body>"})
        EXPECT_THROW(read(bad), ESoapError) << bad;
    // Values other than strings without their blanks, with a "+" sign; a nil value of any type is unset.
    const auto ok =
        read("<verze> a </verze><cena> +1.5 </cena><body> +2 </body><body>-0.5</body><body "
             "xsi:nil=\"true\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/><pocet>\n7\n</pocet>"
             "<stav xsi:nil=\"1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>");
    const StavSluzbyType& s = *static_cast<const StavWSResponse&>(*ok).FstavSluzby;
    EXPECT_FALSE(s.Fstav_Specified) << "a nil member stays absent";
    // A string keeps its blanks, while the decimal and the doubles beside it are read without
    // theirs.
    EXPECT_EQ(s.Fverze, " a ");
    // Three body elements give two items: the one marked nil returns before a slot is added to the
    // list.
    EXPECT_EQ(s.Fbody, (std::vector<double>{2, -0.5}));
    ASSERT_TRUE(s.Fpocet);
    EXPECT_EQ(s.Fpocet->NativeToXS(), "7");
    // A root that is not the part asked for (a fault, another message, a type that is no element, an
    // abstract head element) is no answer.
    for (const std::string& root :
         {std::string("<Fault xmlns=\"") + Types + "\"/>", "<StavWSRequest xmlns=\"" + Types + "\"/>",
          std::string("<StavWSResponse/>"), "<StavWSResponseType xmlns=\"" + Common + "\"/>"})
        EXPECT_THROW(MessageFromXml(root, StavWSResponseType::TypeInfo()), ESoapError) << root;
    // A part read by the class its operation declares: the root that the class is registered under, and
    // no other (its element, a class derived from it).
    EXPECT_TRUE(PartFromXml("<StavWSResponseType xmlns=\"" + Common + "\"/>", StavWSResponseType::TypeInfo()));
    // The first root is the most telling: that name is registered in the types namespace for a
    // class derived from the one asked for, yet a part must match the class's own registration in
    // both namespace and name.
    for (const std::string& root : {"<StavWSResponseType xmlns=\"" + Types + "\"/>",
                                    "<StavWSResponse xmlns=\"" + Types + "\"/>", std::string("<StavWSResponseType/>")})
        EXPECT_THROW(PartFromXml(root, StavWSResponseType::TypeInfo()), ESoapError) << root;
    // Nor is an abstract head element, though it is of the type asked for.
    RemClassRegistry().RegisterXSClass(Shape::TypeInfo(), Base + "/shapes", "Shape");
    // Shape is found by name and does derive from ShapeType, so its head mark alone is enough to
    // refuse it.
    EXPECT_THROW(MessageFromXml("<Shape xmlns=\"" + Base + "/shapes\"/>", ShapeType::TypeInfo()), ESoapError);
    TDataContext shallow;
    // The root is at depth 0, stavSluzby at 1 and cena at 2, which exceeds 1. The decimal counts
    // because it is read as an object; a plain string at the same place would not reach the check.
    shallow.MaxDepth = 1;
    EXPECT_THROW(read("<cena>1</cena>", shallow), ESoapError);
    EXPECT_NO_THROW(read("<cena>1</cena>"));
}

// An element stands in for a head by the class of its name that derives from the head's type, also where
// another module registered a class of that name first, in a member and in each item of a wrapped list;
// another head element stands in for none.
TEST_F(Soap, AnElementStandsInForAHeadByTheClassOfItsNameThatDerivesFromItsType) {
    const std::string ns = Base + "/shapes";
    TRemotableTypeRegistry& r = RemClassRegistry();
    // Registered before the right Square so that a plain look-up by name returns the wrong class.
    // Reading must go through all classes of that name and pass over this one, as it has no shape
    // base.
    r.RegisterXSClass(OtherSquare::TypeInfo(), ns, "Square");
    for (const TTypeInfo* t : {&ShapeType::TypeInfo(), &Shape::TypeInfo(), &Curved::TypeInfo(),
                               &Square::TypeInfo(), &Drawing::TypeInfo()})
        r.RegisterXSClass(*t, ns, t->Name);
    Drawing d;
    // The field's member type is Shape, but the object's own class decides the name written: the
    // element is Square, and no Shape element appears.
    d.FShape = std::make_unique<Square>();
    d.Fshapes.push_back(std::make_unique<Square>());
    d.Fshapes.push_back(std::make_unique<Square>());
    const std::string xml = MessageToXml(d);
    const auto o = MessageFromXml(xml, Drawing::TypeInfo());
    const auto& back = dynamic_cast<const Drawing&>(*o);
    EXPECT_TRUE(dynamic_cast<const Square*>(back.FShape.get())) << xml;
    ASSERT_EQ(back.Fshapes.size(), 2u) << xml;
    for (const auto& s : back.Fshapes)
        EXPECT_TRUE(dynamic_cast<const Square*>(s.get())) << xml;
    EXPECT_EQ(MessageToXml(back), xml);
    // Curved is registered and derives from ShapeType, but as a head it is ruled out. The element
    // is then treated like an unknown one: it is skipped without an error and the field stays
    // null.
    const auto head =
        MessageFromXml("<Drawing xmlns=\"" + ns + "\"><Curved/></Drawing>", Drawing::TypeInfo());
    EXPECT_FALSE(dynamic_cast<const Drawing&>(*head).FShape) << "a head element stands in for none";
}

// A member row's annotation holds the keys it has in their order, its namespace by the module's index.
TEST_F(Soap, AMemberRowsAnnotationHoldsItsKeysInOrder) {
    using R = TRegistrationRow;
    // Index 0 picks the only namespace given to RegisterTypes, while -1 and a null pointer leave
    // their keys out of the annotation altogether.
    static constexpr TRegistrationRow rows[] = {
        {R::MemberName, &AnotherStavSluzby, 0, "end_", "end", "Row"},
        {R::MemberName, &AnotherStavSluzby, -1, "type_", "type", nullptr}};
    const TTypeInfo& other = AnotherStavSluzby();
    const std::string namespaces[] = {BaseTypes};
    RegisterTypes(namespaces, rows);
    EXPECT_EQ(RemClassRegistry().ExternalPropName(other, "end_"),
              "[ArrayItemName=\"Row\", Namespace=\"" + BaseTypes + "\", ExtName=\"end\"]");
    EXPECT_EQ(RemClassRegistry().ExternalPropName(other, "type_"), "[ExtName=\"type\"]");
}

// A description whose field does not hold the described type's values is refused when its class is
// registered.
TEST_F(Soap, AFieldOfAnotherTypeIsRefusedWhenTheClassIsRegistered) {
    // The description is a local object that is only checked and not registered, since the
    // registry would otherwise be asked about an address that is gone after the call.
    const auto describe = [](const TTypeInfo& (*type)(), const std::type_info& field) {
        const TMemberRow row{"verze", 0, type, &field, offsetof(StavSluzbyType, Fverze), -1};
        const TTypeInfo t =
            ClassInfo("StavSluzbyType", nullptr, ClassOps<StavSluzbyType>, std::span(&row, 1));
        CheckMembers(t); // as registering it does
    };
    EXPECT_THROW(describe(&DoubleInfo, typeid(std::string)), std::logic_error);
    // Both fields are pointers to value classes, so a check for pointers alone would let this
    // pass; the exact C++ type has to match.
    EXPECT_THROW(describe(&TXSDateTime::TypeInfo, typeid(std::unique_ptr<TXSDecimal>)), std::logic_error);
    // For an array the mismatch is found while the description is built, before any class uses it.
    EXPECT_THROW(ArrayInfo("Array_Of_double", StringInfo(), ArrayOps<double>), std::logic_error);
    EXPECT_NO_THROW(describe(&TextTypeInfo, typeid(std::string)));
    // The members' offsets hold only where the remotable part starts the object.
    struct TFirst {
        virtual ~TFirst() = default;
        int32_t FValue = 0;
    };
    // TFirst comes first and has data of its own, so the remotable part starts further into the
    // object. Field offsets counted from that part would then hit the wrong memory, and ClassInfo
    // refuses the class outright.
    struct TLater : TFirst, TRemotableOf<TLater> {
        static const TTypeInfo& TypeInfo() { return StringInfo(); }
    };
    EXPECT_THROW(ClassInfo("TLater", nullptr, ClassOps<TLater>, {}), std::logic_error);
}

// A table's namespace index out of its module's namespaces is refused; a port type's own actions and its
// pattern are both registered.
TEST_F(Soap, ATablesRowsNameTheirModulesNamespaces) {
    using R = TRegistrationRow;
    const std::string namespaces[] = {BaseTypes};
    // The table has one namespace, so 1 is just past its end. The -1 is refused here because an
    // XSInfo row needs a namespace, although other kinds of row may go without.
    for (const int8_t ns : {int8_t(1), int8_t(-1)}) {
        const TRegistrationRow rows[] = {{R::XSInfo, &AnotherStavSluzby, ns, "Jiny", nullptr, nullptr}};
        EXPECT_THROW(RegisterTypes(namespaces, rows), std::logic_error) << int(ns);
    }
    // An index out of range is refused even in a row of a kind that is used without a namespace
    // elsewhere.
    const TRegistrationRow literal[] = {{R::LiteralName, &AnotherStavSluzby, 2, "a", "b", nullptr}};
    EXPECT_THROW(RegisterTypes(namespaces, literal), std::logic_error);
    static const TPortTypeInfo both = PortTypeInfo("both", {});
    static constexpr const char* actions[] = {"/a"};
    RegisterPortType(both, Base + "/both", Base, actions, "/b/%operationName%");
    // The stored list has a bar before the action and the base already added.
    EXPECT_EQ(InvRegistry().Find(both)->AllSOAPActions, "|" + Base + "/a");
    // The pattern is stored with its placeholder still in it; the operation's name is put in when
    // an action is looked up.
    EXPECT_EQ(InvRegistry().Find(both)->DefaultSOAPAction, Base + "/b/%operationName%");
}

namespace {

// A time table's entry: a time, a duration and a direction kept in one byte, and its restriction that
// redeclares the time as text.
enum class SmerType : uint8_t { plus, minus };
// The enumeration takes one byte, and the serialiser reads and writes it as one. Handling it as
// four bytes would overwrite what lies next to the field.
const TTypeInfo& SmerTypeInfo() {
    static constexpr const char* ids[] = {"plus", "minus"};
    static const TTypeInfo t = soap::EnumInfo<SmerType>("SmerType", ids);
    return t;
}
class ZaznamType : public TRemotableOf<ZaznamType> {
public:
    static const TTypeInfo& TypeInfo() {
        using C = ZaznamType;
        static constexpr TMemberRow members[] = {
            {"cas", 0, &TXSTime::TypeInfo, &typeid(std::unique_ptr<TXSTime>), offsetof(C, Fcas), -1},
            {"trvani", 0, &TXSDuration::TypeInfo, &typeid(std::unique_ptr<TXSDuration>), offsetof(C, Ftrvani),
             -1},
            {"smer", 0, &SmerTypeInfo, &typeid(SmerType), offsetof(C, Fsmer), -1}};
        static const TTypeInfo t =
            ClassInfo("ZaznamType", nullptr, ClassOps<C>, members, TClassKind::Element);
        return t;
    }
    std::unique_ptr<TXSTime> Fcas;
    std::unique_ptr<TXSDuration> Ftrvani;
    SmerType Fsmer{};
};
// An object has two fields for the time: the inherited Fcas and its own Fcas2. The redeclared row
// points at Fcas2, so a value put into Fcas through the base would not be written.
class TextovyZaznamType : public TRemotableOf<TextovyZaznamType, ZaznamType> {
public:
    static const TTypeInfo& TypeInfo() {
        using C = TextovyZaznamType;
        static constexpr TMemberRow members[] = {
            {"cas", 0, &StringInfo, &typeid(std::string), offsetof(C, Fcas2), -1}};
        // The derivation given last is what permits the second cas. While the members are
        // collected, the new row replaces the inherited one at its place, so the order stays cas,
        // trvani, smer.
        static const TTypeInfo t = ClassInfo("TextovyZaznamType", &ZaznamType::TypeInfo(), ClassOps<C>,
                                             members, TClassKind::Element, TDerivation::Restriction);
        return t;
    }
    std::string Fcas2;
};
// The same member declared again by an extension.
class ZdvojenyZaznamType : public TRemotableOf<ZdvojenyZaznamType, ZaznamType> {
public:
    static const TTypeInfo& TypeInfo() {
        using C = ZdvojenyZaznamType;
        static constexpr TMemberRow members[] = {
            {"cas", 0, &StringInfo, &typeid(std::string), offsetof(C, Fcas2), -1}};
        // The derivation is left out, so the class does not count as a restriction and the
        // repeated cas is an error once its members are collected.
        static const TTypeInfo t = ClassInfo("ZdvojenyZaznamType", &ZaznamType::TypeInfo(), ClassOps<C>,
                                             members, TClassKind::Element);
        return t;
    }
    std::string Fcas2;
};

} // namespace

// Times and durations in their schema forms, an enumeration of one byte, and a restriction's member that
// takes the place of the one it redeclares.
// Replies may be read on several threads at once; the value checks' patterns are shared by all.
TEST_F(Soap, ValueChecksGiveTheirAnswerOnEveryThread) {
    std::vector<std::thread> readers;
    // One counter for each thread, all made before the threads start. The vector does not grow and
    // no two threads touch the same element, so no lock is needed.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&wrong, t] {
            for (int i = 0; i < 2000; ++i) {
                // Threads with neighbouring numbers test opposite texts on the same turn, so an
                // answer mixed up between threads would show as a wrong count.
                const bool good = (i + t) % 2 == 0;
                try {
                    TXSTime().XSToNative(good ? "12:30:00" : "24:30:00");
                    // Reached only when the text was accepted, which counts as wrong for the bad
                    // one; the handler counts the refusal of the good one. Another kind of
                    // exception would leave the thread and end the process.
                    wrong[t] += !good;
                } catch (const ESoapError&) {
                    wrong[t] += good;
                }
            }
        });
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST_F(Soap, TimesDurationsByteEnumerationsAndRedeclaredMembersKeepTheirForms) {
    // Hour 24 passes only as midnight exactly, with any fraction being zero, and a time zone
    // reaches at most 14 hours, so 13:59 is accepted and 14:59 below is not.
    for (const char* ok : {"12:30:00", "23:59:59.5Z", "00:00:00+01:00", "24:00:00", "24:00:00.00",
                           "08:00:00-14:00", "08:00:00+13:59"})
        EXPECT_NO_THROW(TXSTime().XSToNative(ok)) << ok;
    for (const char* bad :
         {"12:30", "25:00:00", "24:30:00", "24:00:00.5", "12:30:00+15:00", "12:30:00+14:59", "T12:30:00"})
        EXPECT_THROW(TXSTime().XSToNative(bad), ESoapError) << bad;
    for (const char* ok : {"P1Y2M3DT4H5M6.5S", "-PT0S", "P3D", "PT1M", "PT.5S", "PT1.S"})
        EXPECT_NO_THROW(TXSDuration().XSToNative(ok)) << ok;
    // A duration needs at least one part, and one after the T if there is a T. Seconds belong
    // after it and days before it. A fraction may lack digits on one side of the point, as in the
    // accepted .5 and 1., but not on both.
    for (const char* bad : {"P", "PT", "P1YT", "1D", "P1S", "PT1D", "P-1D", "PT.S"})
        EXPECT_THROW(TXSDuration().XSToNative(bad), ESoapError) << bad;
    // An error quotes a long text only in part, its control characters escaped.
    try {
        TXSDuration().XSToNative(std::string("P\n") + std::string(100, 'x'));
        ADD_FAILURE();
    } catch (const ESoapError& e) {
        // The limit of 40 counts bytes of the source text: P, the line feed and 38 letters. The
        // escape takes four characters in the result but counts as one.
        EXPECT_EQ(std::string(e.what()), "SOAP: \"P\\x0a" + std::string(38, 'x') + "\"… is no duration");
    }
    // The first letter after the 39 takes two bytes, so a cut at 40 would split it. The cut moves
    // back to 39 and drops the letter whole.
    EXPECT_EQ(Quoted(std::string(39, 'a') + "čtvrt"), "\"" + std::string(39, 'a') + "\"…")
        << "a character is not cut";
    RemClassRegistry().RegisterXSClass(ZaznamType::TypeInfo(), Types, "Zaznam");
    RemClassRegistry().RegisterXSClass(TextovyZaznamType::TypeInfo(), Types, "TextovyZaznam");
    RemClassRegistry().RegisterXSInfo(SmerTypeInfo(), Types, "SmerType");
    // Only plus gets another literal; minus has none and is written by its identifier.
    RemClassRegistry().RegisterExternalPropName(SmerTypeInfo(), "plus", "+");
    ZaznamType z;
    z.Fcas = std::make_unique<TXSTime>();
    z.Fcas->XSToNative("08:15:00Z");
    z.Ftrvani = std::make_unique<TXSDuration>();
    z.Ftrvani->XSToNative("PT2H");
    z.Fsmer = SmerType::minus;
    const std::string xml = MessageToXml(z);
    const auto back = MessageFromXml(xml, ZaznamType::TypeInfo());
    const auto& r = static_cast<const ZaznamType&>(*back);
    EXPECT_EQ(r.Fcas->NativeToXS(), "08:15:00Z");
    EXPECT_EQ(r.Ftrvani->NativeToXS(), "PT2H");
    EXPECT_EQ(r.Fsmer, SmerType::minus);
    // The wire text + is turned back into the identifier plus before the values are searched. The
    // missing cas and trvani are no error: their fields simply stay null.
    EXPECT_EQ(static_cast<const ZaznamType&>(
                  *MessageFromXml("<Zaznam xmlns=\"" + Types + "\"><smer>+</smer></Zaznam>",
                                  ZaznamType::TypeInfo()))
                  .Fsmer,
              SmerType::plus);
    TextovyZaznamType t;
    t.Fcas2 = "ráno";
    t.Fsmer = SmerType::plus;
    const TRead read(MessageToXml(t));
    std::vector<std::string> names;
    for (const TXmlNode c : read.Root().ChildNodes())
        names.push_back(std::string(c.LocalName()) + "=" + std::string(c.Text()));
    // The order proves the replacement in place, since an appended member would come last. The
    // unset trvani is required and so appears as an empty element.
    EXPECT_EQ(names, (std::vector<std::string>{"cas=ráno", "trvani=", "smer=+"}))
        << "the redeclared member at its place, the inherited one gone";
    // Registering succeeds, because the check made then compares fields with their types and does
    // not look at the base's names. The error appears on first use, when the members of the whole
    // chain are put together.
    RemClassRegistry().RegisterXSClass(ZdvojenyZaznamType::TypeInfo(), Types, "ZdvojenyZaznam");
    EXPECT_THROW(MessageToXml(ZdvojenyZaznamType()), std::logic_error)
        << "only a restriction declares one again";
}

} // namespace tarvo::platform::soap

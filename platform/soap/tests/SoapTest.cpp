// The SOAP layer's registries and its serialiser over a small contract of the office's kind: the service
// state's messages, a server message with its text, decimal code and qualified level, an enumeration with
// literals that are no identifiers, wrapped and inline lists, optional members with presence flags.
#include "platform/soap/Registry.h"
#include "platform/soap/Serializer.h"
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo::platform::soap {
namespace {

// A placeholder of the office's base URI.
const std::string Base = "http://office.invalid";
const std::string Common = Base + "/commonTypes/v2.9";
const std::string Types = Base + "/vyhledat/types/v2.9";
const std::string BaseTypes = Base + "/baseTypes/v2.9";

enum class ZpravaServeruTypeType : int32_t { INFORMACE, VAROVANI, CHYBA };
enum class StavType : int32_t { čeká, vytv____se, _1 };

const TTypeInfo& ZpravaServeruTypeTypeInfo() {
    static const TTypeInfo t =
        EnumInfo<ZpravaServeruTypeType>("ZpravaServeruTypeType", {"INFORMACE", "VAROVANI", "CHYBA"});
    return t;
}
const TTypeInfo& StavTypeInfo() {
    static const TTypeInfo t = EnumInfo<StavType>("StavType", {"čeká", "vytv____se", "_1"});
    return t;
}
const TTypeInfo& TextTypeInfo() {
    static const TTypeInfo t = AliasInfo("TextType", StringInfo());
    return t;
}

class ZpravaServeruType : public TRemotableOf<ZpravaServeruType> {
public:
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo t = ClassInfo<ZpravaServeruType>(
            "ZpravaServeruType", nullptr,
            {Member<&ZpravaServeruType::FText>("Text", TextTypeInfo(), moText),
             Member<&ZpravaServeruType::Fkod>("kod", TXSDecimal::TypeInfo(), moAttribute),
             Member<&ZpravaServeruType::Furoven>("uroven", ZpravaServeruTypeTypeInfo(), moAttribute)});
        return t;
    }
    std::string FText;
    std::unique_ptr<TXSDecimal> Fkod;
    ZpravaServeruTypeType Furoven{};
};

const TTypeInfo& ResponseInfoTypeInfo() {
    static const TTypeInfo t =
        ArrayInfo<std::unique_ptr<ZpravaServeruType>>("ResponseInfoType", ZpravaServeruType::TypeInfo());
    return t;
}
const TTypeInfo& ArrayOfDoubleInfo() {
    static const TTypeInfo t = ArrayInfo<double>("Array_Of_double", DoubleInfo());
    return t;
}
const TTypeInfo& ArrayOfDecimalInfo() {
    static const TTypeInfo t = ArrayInfo<std::unique_ptr<TXSDecimal>>("Array_Of_decimal", TXSDecimal::TypeInfo());
    return t;
}

class StavSluzbyType : public TRemotableOf<StavSluzbyType> {
public:
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo t = ClassInfo<StavSluzbyType>(
            "StavSluzbyType", nullptr,
            {Member<&StavSluzbyType::Fverze, &StavSluzbyType::Fverze_Specified>("verze", StringInfo(),
                                                                                moOptional),
             Member<&StavSluzbyType::Fcena, &StavSluzbyType::Fcena_Specified>("cena", TXSDecimal::TypeInfo(),
                                                                              moOptional),
             Member<&StavSluzbyType::Fzpracovano, &StavSluzbyType::Fzpracovano_Specified>(
                 "zpracovano", TXSDateTime::TypeInfo(), moOptional),
             Member<&StavSluzbyType::Fstav, &StavSluzbyType::Fstav_Specified>("stav", StavTypeInfo(),
                                                                              moOptional),
             Member<&StavSluzbyType::Fbody>("body", ArrayOfDoubleInfo(), moOptional | moUnbounded),
             Member<&StavSluzbyType::Fceny>("ceny", ArrayOfDecimalInfo(), moOptional | moUnbounded),
             Member<&StavSluzbyType::Fsoubor, &StavSluzbyType::Fsoubor_Specified>("soubor", BytesInfo(),
                                                                                  moOptional),
             Member<&StavSluzbyType::Fpocet>("pocet", TXSDecimal::TypeInfo())});
        return t;
    }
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

class StavWSResponseType : public TRemotableOf<StavWSResponseType> {
public:
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo t = ClassInfo<StavWSResponseType>(
            "StavWSResponseType", nullptr,
            {Member<&StavWSResponseType::Fvysledek>("vysledek", ResponseInfoTypeInfo()),
             Member<&StavWSResponseType::FstavSluzby>("stavSluzby", StavSluzbyType::TypeInfo())});
        return t;
    }
    std::vector<std::unique_ptr<ZpravaServeruType>> Fvysledek;
    std::unique_ptr<StavSluzbyType> FstavSluzby;
};

class StavWSResponseType2 : public TRemotableOf<StavWSResponseType2, StavWSResponseType> {
public:
    StavWSResponseType2() { FSerializationOptions = xoLiteralParam; }
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo t =
            ClassInfo<StavWSResponseType2>("StavWSResponseType2", &StavWSResponseType::TypeInfo(), {});
        return t;
    }
};

class StavWSResponse : public TRemotableOf<StavWSResponse, StavWSResponseType2> {
public:
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo t =
            ClassInfo<StavWSResponse>("StavWSResponse", &StavWSResponseType2::TypeInfo(), {});
        return t;
    }
};

class StavWSRequest : public TRemotableOf<StavWSRequest> {
public:
    StavWSRequest() { FSerializationOptions = xoLiteralParam; }
    static const TTypeInfo& TypeInfo() {
        static const TTypeInfo t = ClassInfo<StavWSRequest>("StavWSRequest", nullptr, {});
        return t;
    }
};

const TPortTypeInfo& Vyhledat() {
    static const TPortTypeInfo p{
        "vyhledat",
        {{"stavWS", &StavWSRequest::TypeInfo(), &StavWSResponse::TypeInfo()},
         {"najdiListinuVeSbirceListin", &StavWSRequest::TypeInfo(), &StavWSResponse::TypeInfo()}}};
    return p;
}
const TPortTypeInfo& Ucet() {
    static const TPortTypeInfo p{"ucet",
                                 {{"zmenHeslo", &StavWSRequest::TypeInfo(), &StavWSResponse::TypeInfo()}}};
    return p;
}

// The contract registered once, as a module's start-up step does it.
void Register() {
    TInvokableClassRegistry& inv = InvRegistry();
    inv.RegisterInterface(Vyhledat(), Base + "/vyhledat/v2.9");
    inv.RegisterAllSOAPActions(Vyhledat(),
                               "|" + Base + "/vyhledat//stavWS|" + Base + "/vyhledat//najdiListinu");
    inv.RegisterInvokeOptions(Vyhledat(), ioDocument);
    inv.RegisterInvokeOptions(Vyhledat(), ioLiteral);
    inv.RegisterInterface(Ucet(), Base + "/ucet/v2.9");
    inv.RegisterDefaultSOAPAction(Ucet(), Base + "/ucet/%operationName%");
    TRemotableTypeRegistry& r = RemClassRegistry();
    r.RegisterXSInfo(TextTypeInfo(), BaseTypes, "TextType");
    r.RegisterXSInfo(ZpravaServeruTypeTypeInfo(), BaseTypes, "ZpravaServeruTypeType");
    r.RegisterXSInfo(StavTypeInfo(), Types, "StavType");
    r.RegisterExternalPropName(StavTypeInfo(), "vytv____se", "vytváří se");
    r.RegisterExternalPropName(StavTypeInfo(), "_1", "1");
    r.RegisterXSClass(ZpravaServeruType::TypeInfo(), Common, "ZpravaServeruType");
    r.RegisterExternalPropName(ZpravaServeruType::TypeInfo(), "uroven", "[Namespace=\"" + BaseTypes + "\"]");
    r.RegisterXSInfo(ResponseInfoTypeInfo(), Common, "ResponseInfoType");
    r.RegisterXSInfo(ArrayOfDoubleInfo(), "http://www.w3.org/2001/XMLSchema", "Array_Of_double");
    r.RegisterXSClass(StavSluzbyType::TypeInfo(), Common, "StavSluzbyType");
    r.RegisterXSClass(StavWSResponseType::TypeInfo(), Common, "StavWSResponseType");
    r.RegisterExternalPropName(StavWSResponseType::TypeInfo(), "vysledek", "[ArrayItemName=\"zprava\"]");
    r.RegisterXSClass(StavWSResponseType2::TypeInfo(), Types, "StavWSResponseType2", "StavWSResponseType");
    r.RegisterSerializeOptions(StavWSResponseType2::TypeInfo(), xoLiteralParam);
    r.RegisterXSClass(StavWSResponse::TypeInfo(), Types, "StavWSResponse");
    r.RegisterXSClass(StavWSRequest::TypeInfo(), Types, "StavWSRequest");
    r.RegisterSerializeOptions(StavWSRequest::TypeInfo(), xoLiteralParam);
}

class Soap : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Register(); }
};

std::unique_ptr<TXSDecimal> Decimal(const std::string& text) {
    auto d = std::make_unique<TXSDecimal>();
    d->XSToNative(text);
    return d;
}

// The document read back as nodes, for the checks of names and namespaces.
struct TRead {
    explicit TRead(const std::string& xml) { Doc.LoadFromMemory(xml); }
    TXmlNode Root() const { return Doc.DocumentElement(); }
    TXmlDocument Doc;
};

} // namespace

TEST_F(Soap, ARepeatedRegistrationChangesNothingAndLookUpsFindTheFirstInOrder) {
    const auto before = RemClassRegistry().Counts();
    Register();
    const auto after = RemClassRegistry().Counts();
    EXPECT_EQ(after.Classes, before.Classes);
    EXPECT_EQ(after.Infos, before.Infos);
    EXPECT_EQ(after.ExternalNames, before.ExternalNames);
    EXPECT_EQ(after.SerializeOptions, before.SerializeOptions);
    // A second class of the same XML type (another module's copy) is kept, and found second.
    static const TTypeInfo copy = ClassInfo<StavSluzbyType>("StavSluzbyType", nullptr, {});
    RemClassRegistry().RegisterXSClass(copy, Common, "StavSluzbyType");
    EXPECT_EQ(RemClassRegistry().Find(Common, "StavSluzbyType")->Type, &StavSluzbyType::TypeInfo());
    EXPECT_EQ(RemClassRegistry().Find(copy)->Namespace, Common);
    // The XML name of a suffixed class is its external name.
    EXPECT_EQ(RemClassRegistry().Find(Types, "StavWSResponseType")->Type, &StavWSResponseType2::TypeInfo());
    EXPECT_FALSE(RemClassRegistry().Find(Types, "StavWSResponseType2"));
    EXPECT_EQ(RemClassRegistry().SerializeOptions(StavWSResponseType2::TypeInfo()), xoLiteralParam);
    EXPECT_EQ(RemClassRegistry().SerializeOptions(StavWSResponse::TypeInfo()), 0u);
}

TEST_F(Soap, TheActionsComeFromTheListByTheOperationsPlaceOrFromThePattern) {
    TInvokableClassRegistry& inv = InvRegistry();
    // A port registered again under another base keeps its first entry whole.
    inv.RegisterInterface(Ucet(), "http://jinde.invalid/ucet/v2.9");
    inv.RegisterDefaultSOAPAction(Ucet(), "http://jinde.invalid/ucet/%operationName%");
    inv.RegisterAllSOAPActions(Vyhledat(), "|http://jinde.invalid/x");
    EXPECT_EQ(inv.SoapAction(Vyhledat(), "stavWS"), Base + "/vyhledat//stavWS");
    EXPECT_EQ(inv.SoapAction(Vyhledat(), "najdiListinuVeSbirceListin"), Base + "/vyhledat//najdiListinu");
    EXPECT_EQ(inv.SoapAction(Ucet(), "zmenHeslo"), Base + "/ucet/zmenHeslo");
    EXPECT_EQ(inv.SoapAction(Ucet(), "jina"), "");
    EXPECT_EQ(inv.Find(Vyhledat())->Options, (std::vector<TInvokeOption>{ioDocument, ioLiteral}));
    EXPECT_EQ(inv.Find(Vyhledat())->Namespace, Base + "/vyhledat/v2.9");
}

TEST_F(Soap, AnEmptyRequestIsAnEmptyElementOfItsNamespace) {
    const TRead r(MessageToXml(StavWSRequest()));
    EXPECT_EQ(r.Root().LocalName(), "StavWSRequest");
    EXPECT_EQ(r.Root().NamespaceURI(), Types);
    EXPECT_EQ(r.Root().ChildNodes().Count(), 0);
}

// Optional members are written once assigned, whatever the value; the list's items in order; the
// base's members in the base's namespace; the message's level attribute qualified, its code not.
TEST_F(Soap, MembersAreWrittenInOrderWithTheirFlagsNamesAndNamespaces) {
    StavWSResponse m;
    auto z = std::make_unique<ZpravaServeruType>();
    z->FText = "Vše v pořádku & <dobře>";
    z->Fkod = Decimal("0");
    z->Furoven = ZpravaServeruTypeType::VAROVANI;
    m.Fvysledek.push_back(std::move(z));
    m.FstavSluzby = std::make_unique<StavSluzbyType>();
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
    const TXmlNode zprava = root.FindNode("vysledek").ChildElements("zprava").at(0);
    EXPECT_EQ(zprava.Text(), "Vše v pořádku & <dobře>");
    EXPECT_EQ(zprava.Attribute("kod"), "0");
    EXPECT_TRUE(zprava.HasAttribute("uroven", BaseTypes)) << xml;
    EXPECT_EQ(zprava.Attribute("uroven", BaseTypes), "VAROVANI");
    EXPECT_FALSE(zprava.HasAttribute("uroven"));
    std::vector<std::string> stav;
    for (TXmlNode c : root.ChildElements("stavSluzby").at(0).ChildNodes())
        stav.push_back(std::string(c.LocalName()) + "=" + c.Text());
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
    m.FstavSluzby->Fbody = {1.5, -0.25, 1e300};
    m.FstavSluzby->Fsoubor = {0, 255, 'x', 0x80};
    m.FstavSluzby->Fsoubor_Specified = true;
    const std::string xml = MessageToXml(m);
    EXPECT_NE(xml.find(">1</"), std::string::npos) << "the literal \"1\" of _1: " << xml;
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
    EXPECT_EQ(MessageToXml(*back), xml) << "written back unchanged";
}

// A read element no member knows is passed over; a value that is none of its type, or a message nested
// past the limit, is refused.
TEST_F(Soap, ReadingSkipsUnknownElementsAndRefusesBadValuesAndDeepNesting) {
    const std::string open = "<StavWSResponse xmlns=\"" + Types + "\"><stavSluzby xmlns=\"" + Common + "\">";
    const auto read = [&](const std::string& inner, const TDataContext& c = {}) {
        return MessageFromXml(open + inner + "</stavSluzby></StavWSResponse>", StavWSResponse::TypeInfo(), c);
    };
    const auto o = read("<neznamy><x/></neznamy><verze>2.9</verze><ceny>1</ceny><ceny/><ceny xsi:nil=\"true\" "
                        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/><ceny>2.5</ceny>");
    const StavSluzbyType& stav = *static_cast<const StavWSResponse&>(*o).FstavSluzby;
    EXPECT_EQ(stav.Fverze, "2.9");
    // Unset items of values add nothing to a list, so it holds no empty slots.
    ASSERT_EQ(stav.Fceny.size(), 2u);
    EXPECT_EQ(stav.Fceny[1]->NativeToXS(), "2.5");
    for (const std::string bad : {"<cena>1,5</cena>", "<stav>jiný</stav>",
                                  "<zpracovano>2024-13-01T00:00:00</zpracovano>", "<body>x</body>",
                                  "<body>inf</body>", "<body>nan</body>", "<body>+-1</body>", "<body>+</body>"})
        EXPECT_THROW(read(bad), ESoapError) << bad;
    // Values other than strings without their blanks, with a "+" sign; a nil value of any type is unset.
    const auto ok = read("<verze> a </verze><cena> +1.5 </cena><body> +2 </body><body>-0.5</body><body "
                         "xsi:nil=\"true\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/><pocet>\n7\n</pocet>"
                         "<stav xsi:nil=\"1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>");
    const StavSluzbyType& s = *static_cast<const StavWSResponse&>(*ok).FstavSluzby;
    EXPECT_FALSE(s.Fstav_Specified) << "a nil member stays absent";
    EXPECT_EQ(s.Fverze, " a ");
    EXPECT_EQ(s.Fbody, (std::vector<double>{2, -0.5}));
    ASSERT_TRUE(s.Fpocet);
    EXPECT_EQ(s.Fpocet->NativeToXS(), "7");
    // A root that is not the part asked for (a fault, another message) is no answer.
    for (const std::string& root :
         {std::string("<Fault xmlns=\"") + Types + "\"/>", "<StavWSRequest xmlns=\"" + Types + "\"/>",
          std::string("<StavWSResponse/>")})
        EXPECT_THROW(MessageFromXml(root, StavWSResponseType::TypeInfo()), ESoapError) << root;
    TDataContext shallow;
    shallow.MaxDepth = 1;
    EXPECT_THROW(read("<cena>1</cena>", shallow), ESoapError);
    EXPECT_NO_THROW(read("<cena>1</cena>"));
}

// A description whose field does not hold the described type's values is refused when it is made.
TEST_F(Soap, AFieldOfAnotherTypeIsRefusedWhenTheDescriptionIsMade) {
    EXPECT_THROW(Member<&StavSluzbyType::Fverze>("verze", DoubleInfo()), std::logic_error);
    EXPECT_THROW(Member<&StavSluzbyType::Fcena>("cena", TXSDateTime::TypeInfo()), std::logic_error);
    EXPECT_THROW(ArrayInfo<double>("Array_Of_double", StringInfo()), std::logic_error);
    EXPECT_NO_THROW(Member<&StavSluzbyType::Fverze>("verze", TextTypeInfo()));
}

} // namespace tarvo::platform::soap

#include "readers/XmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "readers/ElementTree.h"
#include "tests/readers/TreeText.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace {

std::string ParsedTree(const char16_t* text) {
    CXmlDocument doc;
    EXPECT_EQ(doc.Parse(text), 1);
    return TreeText(doc.m_Root);
}

struct StructureCase {
    const char16_t* text;
    const char* tree;
};

class XmlStructure : public testing::TestWithParam<StructureCase> {};

TEST_P(XmlStructure, BuildsTheTree) { EXPECT_EQ(ParsedTree(GetParam().text), GetParam().tree); }

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlStructure,
    testing::Values(
        // The declaration leaves no trace; the first tag is the root.
        StructureCase{u"<?xml version=\"1.0\"?><root a=\"1\"><page name=\"x\"/></root>",
                      "root{a=1}(page{name=x})"},
        StructureCase{u"<root/>", "root"},
        // Closing tags are not matched: </c> closes b.
        StructureCase{u"<a><b></c>text</a>", "a=\"text\"(b)"},
        // A second top-level element becomes a child of the root, and the
        // root's value is the (empty) run before it.
        StructureCase{u"<a>1</a><b>2</b>", "a(b=\"2\")"},
        // The value is the last text run inside the element.
        StructureCase{u"<a>x<b>y</b>z</a>", "a=\"z\"(b=\"y\")"},
        StructureCase{u"<a>x<b/></a>", "a(b)"},
        StructureCase{u"<a> \t spaced \r\n</a>", "a=\"spaced\""},
        // A closing tag at root level changes nothing; open elements stay.
        StructureCase{u"</x><a><b><c>", "a(b(c))"},
        StructureCase{u"<a>tail after", "a"},
        StructureCase{u"<a><b", "a"},
        // Only a space splits the name from the attributes.
        StructureCase{u"<r><page\tname=\"x\"/><page\nname=\"y\"/></r>",
                      "r(page\tname=\"x\" page\nname=\"y\")"},
        // Characters after a skipped tag are dropped, not glued to the next name.
        StructureCase{u"<?xml version=\"1.0\"?>\n<site><!-- note -->\n  <page/></site>",
                      "site(page)"},
        // A skipped tag after text leaves the element's value empty.
        StructureCase{u"<a>x<!--c--></a>", "a"},
        StructureCase{u"<a><![CDATA[raw]]></a>", "a"},
        // A '>' outside a tag is a tag of its own with an empty name.
        StructureCase{u"<a>1 > 2</a>", "a(=\"1  2\")"},
        // A '<' inside a tag empties the value again and is not content.
        StructureCase{u"<a>v<b <c>", "a(b)"},
        // Tags without a name before the first named one reach the root.
        StructureCase{u"< x=\"1\"><a y=\"2\"><b/>", "a{x=1,y=2}(b)"},
        // "</>" is self-closing: an element without a name.
        StructureCase{u"<a></>", "a()"}));

TEST(XmlDocument, TagWithSecondOpeningBracketKeepsTheRestAsContent) {
    CXmlDocument doc;
    doc.Parse(u"<r><b x=\"1\" <c y=\"2\"/></r>");
    const CXmlElement& b = *doc.m_Root.m_Children.at(0);
    EXPECT_EQ(b.m_strName, u"b");
    EXPECT_EQ(b.m_strAttributes, u"x=\"1\" c y=\"2\"");
    EXPECT_EQ(b.GetAttribute(u"x"), u"1");
    EXPECT_EQ(b.GetAttribute(u"c y"), u"2");
    EXPECT_TRUE(b.m_Children.empty());  // self-closing
}

TEST(XmlDocument, CursorAndParentsFollowTheTags) {
    CXmlDocument doc;
    doc.Parse(u"<root/>");
    EXPECT_EQ(doc.m_pCurrent, &doc.m_Root);

    doc.Parse(u"<r><a><b>");
    const CXmlElement& a = *doc.m_Root.m_Children.at(0);
    const CXmlElement& b = *a.m_Children.at(0);
    EXPECT_EQ(a.m_pParent, &doc.m_Root);
    EXPECT_EQ(b.m_pParent, &a);
    EXPECT_EQ(doc.m_pCurrent, &b);
    EXPECT_EQ(doc.m_Root.m_pParent, nullptr);
}

TEST(XmlDocument, ParseReplacesThePreviousTreeAndKeepsTheText) {
    CXmlDocument doc;
    doc.Parse(u"<a x=\"1\">v<b/></a>");
    doc.Parse(u"<c/>");
    EXPECT_EQ(TreeText(doc.m_Root), "c");
    EXPECT_TRUE(doc.m_Root.m_strAttributes.empty());
    EXPECT_EQ(doc.m_strText, u"<c/>");
    doc.Parse(u"");
    EXPECT_EQ(TreeText(doc.m_Root), "");
}

TEST(XmlDocument, ParsesItsOwnTextAgain) {
    CXmlDocument doc;
    doc.Parse(u"<a x=\"1\">v<b>long enough for the heap</b></a>");
    doc.Parse(doc.m_strText);
    EXPECT_EQ(TreeText(doc.m_Root), "a{x=1}(b=\"long enough for the heap\")");
}

// The content of a tag that holds a second '<' is kept beside the tree; a
// parse of it reads it before the tree and its storage go.
TEST(XmlDocument, ParsesTextKeptBesideItsTree) {
    CXmlDocument doc;
    doc.Parse(u"<r><b x=\"1\" <c y=\"2\"/></r>");
    doc.Parse(doc.m_Root.m_Children.at(0)->m_strAttributes);
    EXPECT_EQ(doc.m_strText, u"x=\"1\" c y=\"2\"");
    EXPECT_EQ(TreeText(doc.m_Root), "");
}

// Elements made outside a parse live on the heap: a parse refills or frees
// them beside the document's own.
TEST(XmlDocument, ElementsAddedByHandAreRefilledAndFreed) {
    CXmlDocument doc;
    doc.Parse(u"<r><a/></r>");
    CXmlElement& added = *readers::AppendChild(doc.m_Root);
    readers::AppendChild(added)->m_strName = u"a name too long to be kept in place";
    readers::AppendChild(*readers::AppendChild(added));
    doc.Parse(u"<r><a/><b><c/><d/><e/></b><f x=\"1\"/></r>");
    EXPECT_EQ(TreeText(doc.m_Root), "r(a b(c d e) f{x=1})");
    readers::AppendChild(doc.m_Root)->m_strName = u"kept";
    doc.Parse(u"<s/>");
    EXPECT_EQ(TreeText(doc.m_Root), "s");
}

TEST(XmlDocument, ReparsingGivesTheTreeOfAFreshDocument) {
    const char16_t* const texts[] = {
        u"<r><a x=\"1\" y=\"2\">v<c/></a><b/><d n=\"long value here\"/></r>",
        u"<r><a y=\"3\"/><b z=\"4\" x=\"5\">w</b></r>",
        u"<r><a y=\"3\" y=\"6\"/><b>w<e/></b><c/><c/></r>",
        u"<s/>",
        u"<r><a x=\"1\" y=\"2\">v<c/></a><b/><d n=\"long value here\"/></r>",
    };
    CXmlDocument reused;
    for (const char16_t* text : texts) {
        SCOPED_TRACE(platform::ToUtf8(text));
        reused.Parse(text);
        CXmlDocument fresh;
        fresh.Parse(text);
        EXPECT_EQ(TreeText(reused.m_Root), TreeText(fresh.m_Root));
        EXPECT_EQ(reused.m_Root.m_Children.size(), fresh.m_Root.m_Children.size());
        for (size_t i = 0; i < fresh.m_Root.m_Children.size(); ++i) {
            EXPECT_EQ(reused.m_Root.m_Children[i]->m_strAttributes, fresh.m_Root.m_Children[i]->m_strAttributes);
            EXPECT_EQ(reused.m_Root.m_Children[i]->m_pParent, &reused.m_Root);
            EXPECT_EQ(reused.m_Root.m_Children[i]->m_posChild, CXmlElement::npos);
        }
    }
}

struct AttributeCase {
    const char16_t* attributes;
    const char* tree;  // of <e ATTRIBUTES/>
};

class XmlAttributes : public testing::TestWithParam<AttributeCase> {};

TEST_P(XmlAttributes, AreReadRaw) {
    const std::u16string text = u"<e " + std::u16string(GetParam().attributes) + u"/>";
    EXPECT_EQ(ParsedTree(text.c_str()), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlAttributes,
    testing::Values(AttributeCase{u"title=\"a=b\"", "e{title=a=b}"},
                    AttributeCase{u"x=\"1\" x=\"2\"", "e{x=2}"},
                    AttributeCase{u"n = \"v\"", "e{n=v}"},
                    AttributeCase{u"alt=\"\" b=\"2\"", "e{alt=,b=2}"},
                    AttributeCase{u"a=\"&amp;&#65;\"", "e{a=&amp;&#65;}"},
                    // Single quotes do not delimit: the next double-quoted text is taken.
                    AttributeCase{u"a='1' b=\"2\"", "e{a=2}"},
                    // No opening quote at all: an empty value.
                    AttributeCase{u"a=1", "e{a=}"},
                    // No closing quote: the value runs to the end.
                    AttributeCase{u"a=\"1 b=2", "e{a=1 b=2}"},
                    // Text without '=' adds nothing, or joins the next name.
                    AttributeCase{u"flag", "e"},
                    AttributeCase{u"flag b=\"2\"", "e{flag b=2}"}));

TEST(XmlElement, AttributeTextIsTrimmedAndNamesAreCaseSensitive) {
    CXmlDocument doc;
    doc.Parse(u"<e   name=\"x\"  />");
    EXPECT_EQ(doc.m_Root.m_strName, u"e");
    EXPECT_EQ(doc.m_Root.m_strAttributes, u"name=\"x\"");
    EXPECT_EQ(doc.m_Root.GetAttribute(u"name"), u"x");
    EXPECT_EQ(doc.m_Root.GetAttribute(u"Name"), u"");
    EXPECT_EQ(doc.m_Root.GetAttribute(u"missing"), u"");
}

// GetAttribute reads the attribute text until the attributes are walked;
// either way the last value of a name counts.
TEST(XmlElement, GetAttributeGivesTheLastValueBeforeAndAfterAWalk) {
    CXmlDocument doc;
    doc.Parse(u"<r><e b=\"1\" a=\"2\" b=\"3\" c/></r>");
    const CXmlElement& e = *doc.m_Root.m_Children.at(0);
    EXPECT_EQ(e.GetAttribute(u"b"), u"3");
    EXPECT_EQ(e.GetAttribute(u"c"), u"");
    EXPECT_EQ(e.m_Attributes.size(), 2u);
    EXPECT_EQ(TreeText(e), "e{a=2,b=3}");
    EXPECT_EQ(e.GetAttribute(u"b"), u"3");
    EXPECT_EQ(e.GetAttribute(u"a"), u"2");
    EXPECT_EQ(e.GetAttribute(u"c"), u"");
}

TEST(XmlElement, ManyAttributesAreWalkedInNameOrderWithTheirLastValues) {
    CString tag = u"<e";
    for (const char16_t* value : {u"old", u"new"})
        for (int i = 39; i >= 0; --i)
            tag += u" n" + platform::ToString(100 + i) + u"=\"" + value + platform::ToString(i) + u"\"";
    std::string expected = "e{";
    for (int i = 0; i < 40; ++i) expected += "n" + std::to_string(100 + i) + "=new" + std::to_string(i) + ",";
    expected.back() = '}';
    // The root gathers its attributes while the parse runs; a child's are
    // split when walked.
    for (const bool child : {false, true}) {
        CXmlDocument doc;
        doc.Parse((child ? u"<r>" : u"") + tag + u"/>");
        const CXmlElement& e = child ? *doc.m_Root.m_Children.at(0) : doc.m_Root;
        EXPECT_EQ(e.GetAttribute(u"n107"), u"new7") << child;
        EXPECT_EQ(TreeText(e), expected) << child;
        EXPECT_EQ(e.GetAttribute(u"n139"), u"new39") << child;
    }
}

struct ValueCase {
    const char16_t* raw;
    const char16_t* decoded;
};

class XmlValue : public testing::TestWithParam<ValueCase> {};

TEST_P(XmlValue, DecodesReferences) {
    CXmlElement e;
    e.m_strValue = GetParam().raw;
    EXPECT_EQ(e.GetValue(), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlValue,
    testing::Values(ValueCase{u"Tom &amp; Jerry", u"Tom & Jerry"},
                    ValueCase{u"&LT;b&GT;", u"<b>"},
                    ValueCase{u"&quot;&Apos;&nbsp;", u"\"' "},
                    ValueCase{u"&#65;&#66;", u"AB"},
                    ValueCase{u"&#x41;z", u"z"},   // no decimal number: dropped
                    ValueCase{u"&#65abc;z", u"Az"},  // runs to the next ';'
                    ValueCase{u"&#65601;", u"A"},    // low 16 bits
                    ValueCase{u"&#8364;", u"\u20AC"},
                    ValueCase{u"&#65", u"A"},        // no ';': the rest is consumed
                    ValueCase{u"a&#x41 rest", u"a"},
                    ValueCase{u"a & b", u"a & b"},
                    ValueCase{u"&amp", u"&amp"},
                    ValueCase{u"x&", u"x"},
                    ValueCase{u"x&#", u"x"},
                    ValueCase{u"&nbsp;", u" "},
                    ValueCase{u"", u""}));

TEST(XmlDocument, ChildCursorLivesInEachElement) {
    CXmlDocument doc;
    doc.Parse(u"<r><a><x/><y/></a><b/><c><z/></c></r>");
    std::string walk;
    for (CXmlElement* child = doc.GetFirstChild(&doc.m_Root); child;
         child = doc.GetNextChild(&doc.m_Root)) {
        walk += platform::ToUtf8(child->m_strName) + '[';
        for (CXmlElement* g = doc.GetFirstChild(child); g; g = doc.GetNextChild(child))
            walk += platform::ToUtf8(g->m_strName);
        walk += ']';
    }
    EXPECT_EQ(walk, "a[xy]b[]c[z]");
    EXPECT_EQ(doc.m_Root.m_posChild, CXmlElement::npos);
    EXPECT_EQ(doc.GetNextChild(&doc.m_Root), nullptr);

    // GetFirstChild starts over and leaves the cursor at the second child.
    EXPECT_EQ(doc.GetFirstChild(&doc.m_Root)->m_strName, u"a");
    EXPECT_EQ(doc.m_Root.m_posChild, 1u);
    EXPECT_EQ(doc.GetNextChild(&doc.m_Root)->m_strName, u"b");
}

TEST(XmlDocument, ChildCursorAtTheEdges) {
    CXmlDocument doc;
    CXmlElement fresh;
    EXPECT_EQ(doc.GetNextChild(&fresh), nullptr);
    EXPECT_EQ(doc.GetFirstChild(&fresh), nullptr);
    EXPECT_EQ(fresh.m_posChild, CXmlElement::npos);

    doc.Parse(u"<r><only/></r>");
    EXPECT_EQ(doc.GetFirstChild(&doc.m_Root)->m_strName, u"only");
    EXPECT_EQ(doc.m_Root.m_posChild, CXmlElement::npos);
    EXPECT_EQ(doc.GetNextChild(&doc.m_Root), nullptr);
}

class XmlLoad : public testing::Test {
protected:
    int Load(const CString& path) { return doc.Load(path, platform::kMaxSvgFontBytes); }
    CXmlDocument doc;
};

TEST_F(XmlLoad, RemovesLineBreaksAndTabsEverywhere) {
    const CString path =
        WriteTempFile("breaks.xml", "<site>\r\n\t<page\r\nname=\"x\"/>\r\n\t<p t=\"a\tb\r\nc\">te\txt</p>\r\n</site>");
    EXPECT_EQ(Load(path), 1);
    EXPECT_EQ(TreeText(doc.m_Root), "site(pagename=\"x\" p{t=abc}=\"text\")");
    EXPECT_EQ(doc.m_strText, u"<site><pagename=\"x\"/><p t=\"abc\">text</p></site>");
}

TEST_F(XmlLoad, ReadsUtf8OrWindows1252AndStopsAtZero) {
    EXPECT_EQ(Load(WriteTempFile("utf8.xml", "<a t=\"caf\xC3\xA9 \xE2\x82\xAC\"/>")), 1);
    EXPECT_EQ(doc.m_Root.GetAttribute(u"t"), u"caf\u00E9 \u20AC");

    EXPECT_EQ(Load(WriteTempFile("cp1252.xml", "<a t=\"caf\xE9 \x80\"/>")), 1);
    EXPECT_EQ(doc.m_Root.GetAttribute(u"t"), u"caf\u00E9 \u20AC");

    EXPECT_EQ(Load(WriteTempFile("zero.xml", std::string("<a><b/>\0<c/></a>", 16))), 1);
    EXPECT_EQ(TreeText(doc.m_Root), "a(b)");
}

// Only a regular file is read, and only up to the limit: a FIFO would wait
// for a writer and /dev/zero never ends.
TEST_F(XmlLoad, UnreadableFileKeepsThePreviousTree) {
    const support::TempFolder folder;
    support::MakeFifo(folder / "fifo.svg");
    std::filesystem::create_symlink("/dev/zero", folder / "zero.svg");
    const CString big = WriteTempFile("limit.xml", "<big/>");
    doc.Parse(u"<kept><child/></kept>");
    for (const std::string& path : {folder / "none.svg", folder.path(), folder / "fifo.svg", folder / "zero.svg"}) {
        EXPECT_EQ(Load(platform::FromUtf8(path)), 0) << path;
        EXPECT_EQ(TreeText(doc.m_Root), "kept(child)") << path;
    }
    EXPECT_EQ(doc.Load(big, 5), 0);
    EXPECT_EQ(TreeText(doc.m_Root), "kept(child)");
    EXPECT_EQ(doc.Load(big, 6), 1);
    EXPECT_EQ(TreeText(doc.m_Root), "big");
}

constexpr size_t kDeep = 1'000'000;

TEST(XmlDeep, MillionLevelsParseAndAreFreedWithoutRecursion) {
    {
        CXmlDocument doc;
        doc.Parse(Repeat(u"<a>", kDeep));
        EXPECT_EQ(ChainDepth(doc.m_Root), kDeep - 1);
        // Parsing again refills the deep tree's elements ...
        doc.Parse(Repeat(u"<a>", kDeep) + Repeat(u"</a>", kDeep));
        EXPECT_EQ(ChainDepth(doc.m_Root), kDeep - 1);
        EXPECT_EQ(doc.m_pCurrent, &doc.m_Root);
        // ... or frees those that a smaller tree does not take.
        doc.Parse(u"<b><c/></b>");
        EXPECT_EQ(TreeText(doc.m_Root), "b(c)");
        doc.Parse(Repeat(u"<a>", kDeep));
    }  // and the destructor frees the second one

    // A hand-built chain whose parent links were never set is freed as well.
    CXmlElement top;
    CXmlElement* p = &top;
    for (size_t i = 0; i < kDeep; ++i)
        p = p->m_Children.emplace_back(std::make_unique<CXmlElement>()).get();
    top.Clear();
    EXPECT_TRUE(top.m_Children.empty());
}

}  // namespace

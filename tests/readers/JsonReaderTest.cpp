/*
 * Checks how JSON text becomes a CXmlDocument tree, at three levels: the flat token list of
 * TokenizeJson, the tree left by ParseJson, and files read through LoadJson. Most cases compare a
 * result code and the TreeText of m_Root, so one string covers names, values and nesting. The
 * codes are 0, -3 for text that ends inside an open object or array, and -2 for the other
 * failures, unreadable files included. After a failure the tree is expected to be empty, whatever
 * it held before.
 */
#include "readers/JsonReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "readers/XmlDocument.h"
#include "tests/readers/TreeText.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace {

struct ResultCase {
    const char16_t* text;
    int result;
};

class JsonResult : public testing::TestWithParam<ResultCase> {};

// The document first gets a tree of its own, so a failed parse that left it alone would show as
// old(child). The texts that succeed here hold no finished member or item, so their tree is the
// bare root.
TEST_P(JsonResult, IsReportedAndAnErrorLeavesNoTree) {
    CXmlDocument doc;
    doc.Parse(u"<old><child/></old>");
    EXPECT_EQ(doc.ParseJson(GetParam().text), GetParam().result);
    EXPECT_EQ(TreeText(doc.m_Root), GetParam().result == 0 ? "JSON" : "");
}

// {"a":1 stops with the object open and gives -3, while {"a":1] closes it with the wrong bracket
// and gives -2. An unfinished string is no error by itself, but in {"a":"x the object around it is
// still open, hence -3.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonResult,
    testing::Values(ResultCase{u"", 0},
                    ResultCase{u"  \r\n\t", 0},
                    ResultCase{u"\"abc", 0},  // an unfinished string ends the text
                    ResultCase{u"{}", 0},
                    ResultCase{u"{\"a\":1", -3},
                    ResultCase{u"[[1]", -3},
                    ResultCase{u"{\"a\":\"x", -3},
                    ResultCase{u"{\"a\":1]", -2},
                    ResultCase{u"]", -2},
                    ResultCase{u"[1]]", -2},
                    ResultCase{u"[}", -2},
                    ResultCase{u"{\"a\":[1,2}", -2},
                    ResultCase{u"{\"a\":\"x\\qy\"}", -2},
                    ResultCase{u"{\"a\":\"\\u12G4\"}", -2},
                    ResultCase{u"{\"a\":\u00e9}", -2},  // non-ASCII primitive
                    ResultCase{u"{\"a\":\x01}", -2},    // control character in a primitive
                    // A key without a value lies past the last token.
                    ResultCase{u"{\"a\"}", -2},
                    ResultCase{u"{\"a\":1,\"b\"}", -2},
                    ResultCase{u"{a:1}", -2}));

struct ShapeCase {
    const char16_t* text;
    const char* tree;
};

class JsonShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(JsonShape, BecomesTheTree) {
    CXmlDocument doc;
    ASSERT_EQ(doc.ParseJson(GetParam().text), 0);
    EXPECT_EQ(TreeText(doc.m_Root), GetParam().tree);
}

// The outermost object or array becomes the root itself, and items without a key are named
// unknown, so [[1]] gives two nested elements below the root. Blanks around a key go when its
// value is an array, as in " k ", and stay for a plain value, as in " m ".
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonShape,
    testing::Values(
        ShapeCase{u"{\"icons\":{\"e84d\":{\"name\":\"3d Rotation\"},\"eb3b\":{\"name\":\"Ac Unit\"}}}",
                  "JSON(icons(e84d(name=\"3d Rotation\") eb3b(name=\"Ac Unit\")))"},
        // An array member puts its items under the object's own element.
        ShapeCase{u"{\"tags\":[\"a\",\"b\"]}", "JSON(tags=\"a\" tags=\"b\")"},
        ShapeCase{u"{\" k \":[1], \" m \":2}", "JSON(k=\"1\"  m =\"2\")"},
        ShapeCase{u"[1,2]", "JSON(unknown=\"1\" unknown=\"2\")"},
        ShapeCase{u"[[1]]", "JSON(unknown(unknown=\"1\"))"},
        ShapeCase{u"[{\"a\":[1]}]", "JSON(unknown(a=\"1\"))"},
        ShapeCase{u"{\"a\":{\"b\":true}}", "JSON(a(b=\"true\"))"},
        ShapeCase{u"{\"a\":null,\"b\":-1.5e3,\"c\":{}}", "JSON(a=\"null\" b=\"-1.5e3\" c)"},
        // Only the first top-level value is converted.
        ShapeCase{u"{\"a\":\"b\"} {\"c\":\"d\"}", "JSON(a=\"b\")"},
        ShapeCase{u"\"x\"", "JSON=\"x\""},
        // Escapes stay as written; non-ASCII is fine inside strings.
        ShapeCase{u"{\"a\":\"\\u00e9\\n\"}", "JSON(a=\"\\u00e9\\n\")"},
        ShapeCase{u"{\"a\":\"\u00e9\"}", "JSON(a=\"\u00e9\")"},
        // A slash comments out the rest of the line.
        ShapeCase{u"// comment\n{\"a\":1}", "JSON(a=\"1\")"},
        ShapeCase{u"/ comment\r{\"a\":1} / {\"b\":2}", "JSON(a=\"1\")"},
        // Commas and colons are not checked; a string that received a value names.
        ShapeCase{u"[1 2,,3]", "JSON(unknown=\"1\" unknown=\"2\" unknown=\"3\")"},
        ShapeCase{u"{\"a\":\"b\":\"c\"}", "JSON(b)"}));

TEST(JsonTokenizer, RecordsKindExtentCountAndParent) {
    const CStringView text = u"{\"a\":[1,\"x\"],b:2}";
    std::vector<CJsonToken> tokens;
    ASSERT_EQ(readers::TokenizeJson(text, tokens), 0);
    struct Expected {
        int type, start, end, count, parent;
    };
    // Ends lie one past the last character. The array's extent takes in its brackets, 5 to 12,
    // while a string's leaves out the quotes, so "x" is 9 to 10. Parents are indexes into the
    // token list: the array's parent is token 1, the key a, whose count of 1 stands for that
    // value.
    const Expected expected[] = {
        {CJsonToken::Object, 0, 17, 2, -1},    {CJsonToken::String, 2, 3, 1, 0},
        {CJsonToken::Array, 5, 12, 2, 1},      {CJsonToken::Primitive, 6, 7, 0, 2},
        {CJsonToken::String, 9, 10, 0, 2},     {CJsonToken::Primitive, 13, 16, 0, 0},
    };
    ASSERT_EQ(tokens.size(), std::size(expected));
    for (size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tokens[i].m_nType, expected[i].type);
        EXPECT_EQ(tokens[i].m_nStart, expected[i].start);
        EXPECT_EQ(tokens[i].m_nEnd, expected[i].end);
        EXPECT_EQ(tokens[i].m_nCount, expected[i].count);
        EXPECT_EQ(tokens[i].m_nParent, expected[i].parent);
    }
    // A colon does not end a primitive: "b:2" is one token.
    EXPECT_EQ(text.substr(13, 3), u"b:2");
}

TEST(JsonTokenizer, StopsAtTheFirstZeroCharacter) {
    std::vector<CJsonToken> tokens;
    // The explicit length of 6 keeps the zero and the two brackets after it in the view; if they
    // were read, the surplus brackets would give -2.
    EXPECT_EQ(readers::TokenizeJson(CStringView(u"[1]\0]]", 6), tokens), 0);
    EXPECT_EQ(tokens.size(), 2u);
}

// ParseJson is handed text owned by the tree it replaces, so it has to be done with that text, or
// hold a copy, before the old elements go. This must hold for a parse that fails, too.
TEST(JsonReader, TextMayLieInTheTreeItReplaces) {
    CXmlDocument doc;
    doc.Parse(u"<r>[1,2]</r>");  // a short value, stored inside the root itself
    ASSERT_EQ(doc.ParseJson(doc.m_Root.m_strValue), 0);
    EXPECT_EQ(TreeText(doc.m_Root), "JSON(unknown=\"1\" unknown=\"2\")");

    doc.Parse(u"<r><v>{\"key\":\"a value long enough for the heap\"}</v></r>");
    ASSERT_EQ(doc.ParseJson(doc.m_Root.m_Children.at(0)->m_strValue), 0);
    EXPECT_EQ(TreeText(doc.m_Root), "JSON(key=\"a value long enough for the heap\")");
    EXPECT_EQ(doc.m_Root.m_Children.at(0)->m_pParent, &doc.m_Root);

    doc.Parse(u"<r>{\"a\":1]</r>");
    EXPECT_EQ(doc.ParseJson(doc.m_Root.m_strValue), -2);
    EXPECT_EQ(TreeText(doc.m_Root), "");
}

class JsonLoad : public testing::Test {
protected:
    int Load(const CString& path) { return doc.LoadJson(path, platform::kMaxMapFileBytes); }
    CXmlDocument doc;
};

// A slash comment ends at the line break, so loading must keep it: without the \r\n the whole
// object would belong to the comment.
TEST_F(JsonLoad, KeepsLineBreaksForCommentsAndReadsBothEncodings) {
    EXPECT_EQ(Load(WriteTempFile("utf8.json",
                         "// map\r\n{\"icons\":{\"e900\":{\"name\":\"Caf\xC3\xA9\"}}}")),
              0);
    EXPECT_EQ(TreeText(doc.m_Root), "JSON(icons(e900(name=\"Caf\u00E9\")))");

    // A lone 0x80 is not valid UTF-8, so these bytes are read as Windows-1252, where 0x80 is the
    // euro sign.
    EXPECT_EQ(Load(WriteTempFile("cp1252.ijmap", "{\"a\":\"\x80\xE9\"}")), 0);
    EXPECT_EQ(TreeText(doc.m_Root), "JSON(a=\"\u20AC\u00E9\")");

    EXPECT_EQ(Load(WriteTempFile("zero.json", std::string("{\"a\":1}\0]", 9))), 0);
    EXPECT_EQ(TreeText(doc.m_Root), "JSON(a=\"1\")");
}

TEST_F(JsonLoad, UnreadableFileIsAnErrorWithAnEmptyTree) {
    const support::TempFolder folder;
    support::MakeFifo(folder / "fifo.json");
    std::filesystem::create_symlink("/dev/zero", folder / "zero.json");
    for (const std::string& path : {folder / "none.json", folder / "fifo.json", folder / "zero.json"}) {
        // Parsed anew for each path, because the failure before has emptied the tree and a later
        // one that left it alone would go unnoticed.
        doc.Parse(u"<old/>");
        EXPECT_EQ(Load(platform::FromUtf8(path)), -2) << path;
        EXPECT_EQ(TreeText(doc.m_Root), "") << path;
    }
    // The file has 7 bytes and the limit is inclusive: 7 still loads, 6 is refused.
    const CString map = WriteTempFile("limit.json", "{\"a\":1}");
    EXPECT_EQ(doc.LoadJson(map, 7), 0);
    EXPECT_EQ(doc.LoadJson(map, 6), -2);
    EXPECT_EQ(TreeText(doc.m_Root), "");
    EXPECT_EQ(Load(WriteTempFile("bad.json", "{\"a\":1")), -3);
}

constexpr size_t kDeep = 1'000'000;

TEST(JsonDeep, MillionNestedArraysAndObjects) {
    CXmlDocument doc;
    ASSERT_EQ(doc.ParseJson(Repeat(u"[", kDeep) + u"7" + Repeat(u"]", kDeep)), 0);
    // The outermost array is the root, the other 999,999 give one element each, and the 7 adds the
    // last level. The walk below is a loop because the recursive TreeText would go a million calls
    // deep.
    EXPECT_EQ(ChainDepth(doc.m_Root), kDeep);
    const CXmlElement* p = &doc.m_Root;
    while (!p->m_Children.empty()) p = p->m_Children.front().get();
    EXPECT_EQ(p->m_strName, u"unknown");
    EXPECT_EQ(p->m_strValue, u"7");

    ASSERT_EQ(doc.ParseJson(Repeat(u"{\"a\":", kDeep) + u"1" + Repeat(u"}", kDeep)), 0);
    EXPECT_EQ(ChainDepth(doc.m_Root), kDeep);
    p = &doc.m_Root;
    while (!p->m_Children.empty()) p = p->m_Children.front().get();
    EXPECT_EQ(p->m_strName, u"a");
    EXPECT_EQ(p->m_strValue, u"1");
}

TEST(JsonDeep, ErrorsAtTheBottomOfAMillionLevels) {
    CXmlDocument doc;
    EXPECT_EQ(doc.ParseJson(Repeat(u"[", kDeep)), -3);
    // Only the innermost object lacks a value for its key, so the error turns up under all million
    // levels.
    EXPECT_EQ(doc.ParseJson(Repeat(u"{\"a\":", kDeep) + u"{\"a\"}" + Repeat(u"}", kDeep)), -2);
    EXPECT_EQ(TreeText(doc.m_Root), "");
    EXPECT_EQ(doc.ParseJson(Repeat(u"[", kDeep) + Repeat(u"]", kDeep + 1)), -2);
}

}  // namespace

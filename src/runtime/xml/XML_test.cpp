/*
 * Feeds small documents to XML::parse and checks the tree or the error that comes back. Two tests
 * compare the names, attributes and texts of readable input, one walks a table of broken
 * documents, and one nests elements 100000 deep. The tests share no state, so their order does not
 * matter.
 */
#include "runtime/xml/XML.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(XML, ReadsElementsAttributesAndTrimmedDecodedTexts)
{
    XmlElement root = XML::parse(
        "<?xml version=\"1.0\"?>\n<!-- table -->\n<root lang=\"fr\">\n"
        "  <entry><key> A_KEY </key><translation>\n  Fish &amp; chips &#233;&#x263A; </translation></entry>\n"
        "  <entry><key>B</key><translation><![CDATA[<b>bold</b>]]></translation></entry>\n"
        "</root>");
    EXPECT_EQ(root.name, "root");
    ASSERT_NE(root.attribute("lang"), nullptr);
    EXPECT_EQ(*root.attribute("lang"), "fr");
    auto entries = root.childrenNamed("entry");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->childrenNamed("key")[0]->text, "A_KEY");
    EXPECT_EQ(entries[0]->childrenNamed("translation")[0]->text, "Fish & chips \u00e9\u263a");
    EXPECT_EQ(entries[1]->childrenNamed("translation")[0]->text, "<b>bold</b>");
}

TEST(XML, ExpandsNoDeclaredEntity)
{
    XmlElement root = XML::parse("<!DOCTYPE r [<!ENTITY big \"xxxxxxxx\">]><r>&big;</r>");
    EXPECT_EQ(root.text, "&big;");
}

TEST(XML, MalformedDocumentsNameLineAndColumn)
{
    struct Case {
        const char* name;
        const char* text;
        int line;
    };
    for (const Case& c : {Case {"empty", "", 1}, Case {"unclosed", "<a>\n<b>\n</a>", 3},
             Case {"two roots", "<a/>\n<b/>", 2}, Case {"text only", "hello", 1}}) {
        try {
            XML::parse(c.text);
            ADD_FAILURE() << c.name << " parsed";
        } catch (const XMLError& e) {
            EXPECT_EQ(e.line(), c.line) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos) << c.name;
        }
    }
}

TEST(XML, DeepNestingDoesNotExhaustTheStack)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    for (int i = 0; i < 100000; ++i)
        text += "</a>";
    XmlElement root = XML::parse(text);
    // The tree is also destroyed at this depth when the test ends, so releasing it must cope with
    // the nesting too.
    EXPECT_EQ(root.children.size(), 1u);
}

} // namespace
} // namespace rt

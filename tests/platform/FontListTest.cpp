/*
 * Registers fixture fonts with the process and checks how the list of installed faces describes
 * them, and which family is matched to a requested name. The list has one entry per face, so a
 * family with two styles appears twice. Registration must come before any query, which is why each
 * test asserts it first.
 */
#include "platform/FontList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/FixtureFonts.h"

namespace {

// Compares the family name exactly; the result is empty when no such face is installed.
std::vector<platform::FontFace> FacesOf(const CString& family) {
    std::vector<platform::FontFace> found;
    for (platform::FontFace& face : platform::InstalledFontFaces())
        if (face.family == family) found.push_back(std::move(face));
    return found;
}

TEST(FontList, RegisteredFacesComeWithFormatCharacterMapAndStyle) {
    ASSERT_TRUE(fixture_fonts::Register());
    const struct {
        CString family;
        CStringView format;
        bool symbol;
        int weight;
        bool italic;
    } cases[] = {
        {fixture_fonts::kSymbol, u"TrueType", true, 400, false},
        {fixture_fonts::kBitmap, u"BDF", false, 400, false},
    };
    for (const auto& c : cases) {
        const auto faces = FacesOf(c.family);
        // Stops the test unless there is exactly one face, since faces[0] is read next.
        ASSERT_EQ(faces.size(), 1u) << platform::ToUtf8(c.family);
        EXPECT_EQ(faces[0].format, c.format) << platform::ToUtf8(c.family);
        EXPECT_EQ(faces[0].symbol, c.symbol) << platform::ToUtf8(c.family);
        EXPECT_EQ(faces[0].weight, c.weight) << platform::ToUtf8(c.family);
        EXPECT_EQ(faces[0].italic, c.italic) << platform::ToUtf8(c.family);
    }

    // Both faces of one family, each with its own weight and slant.
    auto sans = FacesOf(fixture_fonts::kSans);
    ASSERT_EQ(sans.size(), 2u);
    // The order of faces within a family is not relied on: the upright one is moved to the front.
    if (sans[0].italic) std::swap(sans[0], sans[1]);
    EXPECT_EQ(sans[0].format, u"TrueType");
    EXPECT_FALSE(sans[0].symbol);
    EXPECT_EQ(sans[0].weight, 400);
    EXPECT_FALSE(sans[0].italic);
    EXPECT_EQ(sans[1].weight, 700);
    EXPECT_TRUE(sans[1].italic);
}

// What the Style page shows for a font that is not installed.
TEST(FontList, AFaceNameIsDrawnWithItselfOrAnInstalledSubstitute) {
    ASSERT_TRUE(fixture_fonts::Register());
    EXPECT_EQ(platform::ToUtf8(platform::MatchedFontFamily(fixture_fonts::kSans)), platform::ToUtf8(fixture_fonts::kSans));
    const CString substitute = platform::MatchedFontFamily(u"No Such Face Glidebar");
    ASSERT_FALSE(substitute.empty());
    // The substitute must itself be in the list, not merely be some other name.
    EXPECT_FALSE(FacesOf(substitute).empty()) << platform::ToUtf8(substitute);
}

}  // namespace

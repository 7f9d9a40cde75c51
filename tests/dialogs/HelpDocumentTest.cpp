/*
 * Checks how HelpDocumentPath derives a guide's path from a module's path, using a table of pairs
 * compared as UTF-8.
 */
#include "dialogs/HelpDocument.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpDocument, EveryModuleExtensionBecomesPdfInOrder) {
    const struct {
        CStringView module;
        CStringView guide;
    } cases[] = {
        {u"/opt/glidebar/Glidebar.tlx64", u"/opt/glidebar/Glidebar.pdf"},  // ".tlx64" first, so not ".pdf64"
        {u"/opt/glidebar/Glidebar.tlx", u"/opt/glidebar/Glidebar.pdf"},
        {u"/opt/glidebar/Glidebar.utlx", u"/opt/glidebar/Glidebar.pdf"},
        {u"/home/a.tlx/Glidebar.tlx64", u"/home/a.pdf/Glidebar.pdf"},  // every occurrence
        {u"/opt/glidebar/Glidebar.TLX64", u"/opt/glidebar/Glidebar.TLX64"},  // case counts
        {u"/opt/glidebar/Glidebar.so", u"/opt/glidebar/Glidebar.so"},
    };
    for (const auto& c : cases) {
        // The module path is appended to a failure because three rows expect the same guide, so
        // the compared values alone would not tell which row broke.
        EXPECT_EQ(platform::ToUtf8(HelpDocumentPath(c.module)), platform::ToUtf8(c.guide)) << platform::ToUtf8(c.module);
    }
}

}  // namespace

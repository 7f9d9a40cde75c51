#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

namespace {

std::string Hex(const std::string& bytes) {
    std::string text;
    for (unsigned char b : bytes) {
        if (!text.empty()) text += ' ';
        text += platform::HexDigit(b >> 4);
        text += platform::HexDigit(b);
    }
    return text;
}

CArchiveException::Cause CauseOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CArchiveException& error) {
        return error.m_cause;
    }
    ADD_FAILURE() << "no archive exception";
    return CArchiveException::readFailed;
}

TEST(Archive, IntegersAreLittleEndian) {
    CArchive ar;
    ar << int32_t(100) << int32_t(-2) << uint32_t(0xFF000000);
    EXPECT_EQ(Hex(ar.Bytes()), "64 00 00 00 fe ff ff ff 00 00 00 ff");
    CArchive in(ar.Bytes());
    int32_t a = 0, b = 0;
    uint32_t c = 0;
    in >> a >> b >> c;
    EXPECT_EQ(a, 100);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0xFF000000u);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Archive, CountForms) {
    const struct {
        uint64_t count;
        const char* bytes;
    } cases[] = {
        {0, "00 00"},
        {0xFFFE, "fe ff"},
        {0xFFFF, "ff ff ff ff 00 00"},
        {0xFFFFFFFE, "ff ff fe ff ff ff"},
        {0xFFFFFFFF, "ff ff ff ff ff ff ff ff ff ff 00 00 00 00"},
        {0x123456789A, "ff ff ff ff ff ff 9a 78 56 34 12 00 00 00"},
    };
    for (const auto& c : cases) {
        CArchive ar;
        ar.WriteCount(c.count);
        EXPECT_EQ(Hex(ar.Bytes()), c.bytes) << c.count;
        EXPECT_EQ(CArchive::StoredCountSize(c.count), ar.Bytes().size()) << c.count;
        CArchive in(ar.Bytes());
        EXPECT_EQ(in.ReadCount(), c.count);
    }
}

TEST(Archive, WideStringForms) {
    const struct {
        size_t length;
        const char* header;
    } cases[] = {
        {0, "ff fe ff 00"},
        {5, "ff fe ff 05"},
        {0xFE, "ff fe ff fe"},
        {0xFF, "ff fe ff ff ff 00"},
        {300, "ff fe ff ff 2c 01"},
        {0xFFFD, "ff fe ff ff fd ff"},
        {0xFFFE, "ff fe ff ff ff ff fe ff 00 00"},
        {0xFFFF, "ff fe ff ff ff ff ff ff 00 00"},
        {0x10000, "ff fe ff ff ff ff 00 00 01 00"},
    };
    for (const auto& c : cases) {
        CString text(c.length, u'x');
        if (c.length > 0) text[0] = u'\u20AC';
        CArchive ar;
        ar << text;
        const std::string header = c.header;
        const size_t headerSize = (header.size() + 1) / 3;
        ASSERT_EQ(ar.Bytes().size(), headerSize + 2 * c.length) << c.length;
        EXPECT_EQ(CArchive::StoredSize(text), ar.Bytes().size()) << c.length;
        EXPECT_EQ(Hex(ar.Bytes().substr(0, headerSize)), header);
        if (c.length > 0) {
            EXPECT_EQ(Hex(ar.Bytes().substr(headerSize, 4)), c.length > 1 ? "ac 20 78 00" : "ac 20");
        }
        CArchive in(ar.Bytes());
        CString back;
        in >> back;
        EXPECT_EQ(back, text);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(Archive, SingleByteStringsAreWindows1252) {
    // A 1-byte length, then a 2-byte one (FF, then 0x0104).
    std::string bytes = std::string("\x04" "Caf\xe9", 5) + "\xff\x04\x01" + std::string(0x104, '\x80');
    CArchive in(bytes);
    CString first, second;
    in >> first >> second;
    EXPECT_EQ(first, u"Caf\u00e9");
    EXPECT_EQ(second, CString(0x104, u'\u20AC'));
    EXPECT_EQ(in.Remaining(), 0u);
}

// Length forms that the writer never produces but a stream may hold: after
// the wide marker FF FE FF, a length byte FF announces a fresh 2-byte length,
// taken as a length even when it is FE FF again; FF FF widens it to 4 bytes
// and FF FF FF FF to 8, in the wide and the single-byte form alike.
TEST(Archive, StringLengthFormsAreReadAsTheyCome) {
    const std::string max4(4, '\xff');
    const std::string eight3 = std::string("\x03", 1) + std::string(7, '\0');
    const struct {
        std::string header;
        size_t length;
        bool wide;
    } cases[] = {
        {"\xff\xfe\xff\xfe", 0xFE, true},
        {"\xff\xfe\xff\xff\xfe\xff", 0xFFFE, true},
        {"\xff\xfe\xff\xff\xfd\xff", 0xFFFD, true},
        {std::string("\xff\xfe\xff\xff\x03\x00", 6), 3, true},
        {std::string("\xff\xfe\xff\xff\xff\xff\x03\x00\x00\x00", 10), 3, true},
        {"\xff\xfe\xff\xff\xff\xff" + max4 + eight3, 3, true},
        {"\xfe", 0xFE, false},
        {std::string("\xff\x03\x00", 3), 3, false},
        {"\xff\xfd\xff", 0xFFFD, false},
        {std::string("\xff\xff\xff\x03\x00\x00\x00", 7), 3, false},
        {std::string("\xff\xff\xff\xff\xff\x00\x00", 7), 0xFFFF, false},
        {"\xff\xff\xff" + max4 + eight3, 3, false},
    };
    for (const auto& c : cases) {
        // Text of the announced length, then one byte that must stay unread.
        std::string text;
        for (size_t i = 0; i < c.length; ++i) text += c.wide ? std::string("\xac\x20") : std::string("\xe9");
        const CString expected(c.length, c.wide ? u'\u20AC' : u'\u00e9');
        CArchive in(c.header + text + "!");
        CString back;
        in >> back;
        EXPECT_EQ(back, expected) << Hex(c.header);
        EXPECT_EQ(in.Remaining(), 1u) << Hex(c.header);
    }
}

TEST(Archive, ShortStreamsRaiseEndOfFileAndKeepTheTarget) {
    const std::string cases[] = {
        "",                                   // no length at all
        "\x05" "abc",                         // single-byte text cut short
        "\xff\xfe\xff\x02" "a",               // wide text cut short
        "\xff\xfe\xff\xff\x2c",               // length cut short
    };
    for (const std::string& bytes : cases) {
        CArchive in(bytes);
        CString text = u"before";
        EXPECT_EQ(CauseOf([&] { in >> text; }), CArchiveException::endOfFile) << Hex(bytes);
        EXPECT_EQ(text, u"before");
    }
    CArchive in(std::string("\x01\x02\x03", 3));
    int32_t value = 7;
    EXPECT_EQ(CauseOf([&] { in >> value; }), CArchiveException::endOfFile);
    EXPECT_EQ(value, 7);
}

TEST(Archive, HugeLengthsAreRefusedBeforeAllocating) {
    const std::string max8(8, '\xff');
    const std::string strings[] = {
        "\xff\xfe\xff\xff\xff\xff\xff\xff\xff\xff" + max8,  // wide, 2^64 - 1 units
        "\xff\xff\xff\xfe\xff\xff\xff" "abc",               // single-byte, 4 G bytes
        "\xff\xfe\xff\xff\xff\xff\x00\x00\x00\x80" "abcd",  // wide, 2 G units
    };
    for (const std::string& bytes : strings) {
        CArchive in(bytes);
        CString text;
        EXPECT_EQ(CauseOf([&] { in >> text; }), CArchiveException::endOfFile) << Hex(bytes);
    }
}

// Room set aside ahead is no part of the stream: the bytes and the file are
// what was written, within the room, past it, or after a look at the bytes.
TEST(Archive, ReservedRoomIsNoPartOfTheStream) {
    CArchive ar;
    ar.Reserve(6);
    EXPECT_EQ(ar.Bytes(), "");
    ar << uint32_t(0x04030201);
    EXPECT_EQ(Hex(ar.Bytes()), "01 02 03 04");
    ar << CString(u"ab");
    ar.Reserve(100);
    ar << int32_t(-1);
    EXPECT_EQ(Hex(ar.Bytes()), "01 02 03 04 ff fe ff 02 61 00 62 00 ff ff ff ff");

    const support::TempFolder folder;
    {
        CArchive file(platform::FromUtf8(folder / "element.glb"), CArchive::store);
        file.Reserve(64);
        file << CString(u"x");
        file.Close();
    }
    EXPECT_EQ(support::ReadFile(folder / "element.glb"), std::string("\xff\xfe\xff\x01x\0", 6));
}

TEST(Archive, WrongModeIsAnError) {
    CArchive loading(std::string("\0\0\0\0", 4));
    EXPECT_EQ(CauseOf([&] { loading << int32_t(1); }), CArchiveException::wrongMode);
    CArchive storing;
    int32_t value = 0;
    EXPECT_EQ(CauseOf([&] { storing >> value; }), CArchiveException::wrongMode);
    // Room to store into would be read as zeros after the loaded bytes.
    EXPECT_EQ(CauseOf([&] { loading.Reserve(4); }), CArchiveException::wrongMode);
    loading >> value;
    EXPECT_EQ(CauseOf([&] { loading >> value; }), CArchiveException::endOfFile);
}

TEST(Archive, FileArchivesWriteWholeOnCloseOnly) {
    const support::TempFolder folder;
    const CString path = platform::FromUtf8(folder / "element.glb");
    {
        CArchive ar(path, CArchive::store);
        ar << CString(u"kept");
        ar.Close();
        ar.Close();
    }
    {
        CArchive ar(path, CArchive::load);
        CString text;
        ar >> text;
        EXPECT_EQ(text, u"kept");
    }
    {
        // An archive abandoned without Close() (after an error) leaves the
        // file as it was.
        CArchive ar(path, CArchive::store);
        ar << CString(u"lost");
    }
    EXPECT_EQ(support::ReadFile(folder / "element.glb"), std::string("\xff\xfe\xff\x04k\0e\0p\0t\0", 12));

    EXPECT_EQ(CauseOf([&] { CArchive ar(platform::FromUtf8(folder / "missing"), CArchive::load); }),
              CArchiveException::readFailed);
    CArchive unwritable(platform::FromUtf8(folder / "no/such/folder"), CArchive::store);
    EXPECT_EQ(CauseOf([&] { unwritable.Close(); }), CArchiveException::writeFailed);
    CArchive unnamed(CString(), CArchive::store);
    EXPECT_EQ(CauseOf([&] { unnamed.Close(); }), CArchiveException::writeFailed);
}

}  // namespace

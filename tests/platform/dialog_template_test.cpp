// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog template reader: hand-built template bytes read back, alignment, and malformed input.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace talvenor {
namespace {

// Writes template bytes the way the standard layout lays them out (little-endian).
class TemplateBytes {
  public:
    std::vector<uint8_t> bytes;

    // Low byte first: 0x1234 is stored as 34 12. Every other writer except the filler goes through
    // here, so the size stays even.
    void U16(uint16_t n) {
        bytes.push_back(uint8_t(n));
        bytes.push_back(uint8_t(n >> 8));
    }
    void U32(uint32_t n) {
        U16(uint16_t(n));
        U16(uint16_t(n >> 16));
    }
    // Writes code units, not characters, so one above U+FFFF takes two. An empty string is a
    // single zero word, which is how Header marks the menu and window class as absent.
    void Utf16(const std::u16string& s) {
        for (char16_t c : s) U16(c);
        U16(0);
    }
    // Pads to a multiple of four counted from the start of the template. Sizes are even, so the
    // filler is either nothing or two bytes, and nPadded goes up once per gap, not once per byte.
    void Align4() {
        if (bytes.size() % 4) ++nPadded;
        while (bytes.size() % 4) bytes.push_back(0xAB);  // filler the reader must skip
    }
    // The fixed part is 18 bytes: style, extended style, item count, then x, y, cx and cy, with x
    // and y left at 0. The menu, class and title strings follow. A font block, when the style asks
    // for one, is the caller's to add before the first item.
    void Header(uint32_t nStyle, uint16_t nItems, int16_t cx, int16_t cy,
                const std::u16string& title) {
        U32(nStyle);
        U32(0);
        U16(nItems);
        U16(0);
        U16(0);
        U16(uint16_t(cx));
        U16(uint16_t(cy));
        Utf16(u"");
        Utf16(u"");
        Utf16(title);
    }
    // Aligns first, so callers can append items back to back. Coordinates keep their bit pattern
    // through the cast. Only the creation count is written, and no creation bytes follow it.
    void Item(uint32_t nStyle, int16_t x, int16_t y, int16_t cx, int16_t cy, uint16_t nId,
              const std::u16string& cls, const std::u16string& text, uint16_t nCreation = 0) {
        Align4();
        U32(nStyle);
        U32(0);
        for (int16_t v : {x, y, cx, cy}) U16(uint16_t(v));
        U16(nId);
        Utf16(cls);
        Utf16(text);
        U16(nCreation);
    }
    int nPadded = 0;  // items that needed filler before them
};

// A header and two items whose string lengths leave each item behind two filler bytes.
TemplateBytes TwoItems() {
    // The header takes 18 + 2 + 2 + 12 = 34 bytes, so the first item starts at 36. That item is 18
    // + 14 + 12 + 2 = 46 bytes and ends at 82, so the second starts at 84. Changing a string's
    // length can remove a gap.
    TemplateBytes t;
    t.Header(kWsPopup | kWsCaption, 2, 296, 150, u"About");
    t.Item(kWsChild | kWsVisible | kSsCenter, 38, 14, 220, 36, 2501, u"STATIC", u"Pick:");
    t.Item(kWsChild | kWsVisible | kBsDefPushButton | kWsTabStop, 12, 110, 62, 28, 101, u"BUTTON",
           u"&Queen");
    return t;
}

// Parses a copy in a buffer of exactly n bytes so that any read past the end is caught.
bool ParsePrefix(const std::vector<uint8_t>& bytes, size_t n, DialogLayout& out) {
    // n must not exceed bytes.size(). An empty prefix still gets a real pointer, which keeps it
    // apart from the null case. The copy is freed on return and callers read the layout
    // afterwards, so the layout must own its strings.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[n ? n : 1]);
    std::copy(bytes.begin(), bytes.begin() + n, copy.get());
    return ParseDialogTemplate(copy.get(), n, out);
}

TEST(DialogTemplate, ReadsHeaderAndAlignedItems) {
    const TemplateBytes t = TwoItems();
    // Guards the test data itself: without filler before the items, the checks below would pass
    // even in a reader that never aligned.
    ASSERT_EQ(t.nPadded, 2);  // both items sit behind filler bytes

    DialogLayout layout;
    ASSERT_TRUE(ParsePrefix(t.bytes, t.bytes.size(), layout));
    EXPECT_EQ(layout.nStyle, kWsPopup | kWsCaption);
    EXPECT_EQ(layout.cx, 296);
    EXPECT_EQ(layout.cy, 150);
    EXPECT_EQ(layout.title, "About");
    ASSERT_EQ(layout.items.size(), 2u);

    const DialogItemLayout& label = layout.items[0];
    EXPECT_EQ(label.nStyle, kWsChild | kWsVisible | kSsCenter);
    EXPECT_EQ(label.x, 38);
    EXPECT_EQ(label.y, 14);
    EXPECT_EQ(label.cx, 220);
    EXPECT_EQ(label.cy, 36);
    EXPECT_EQ(label.nId, 2501);
    EXPECT_EQ(label.className, "STATIC");
    EXPECT_EQ(label.text, "Pick:");

    const DialogItemLayout& button = layout.items[1];
    // The low four bits hold the button type; the mask drops the child, visible and tab stop flags
    // stored in the same word.
    EXPECT_EQ(button.nStyle & 0xF, kBsDefPushButton);
    EXPECT_EQ(button.nId, 101);
    EXPECT_EQ(button.className, "BUTTON");
    EXPECT_EQ(button.text, "&Queen");
}

TEST(DialogTemplate, EveryTruncationFails) {
    const TemplateBytes t = TwoItems();
    // Stops one short of the full size, which must parse. The longest prefix lacks just the high
    // byte of the last item's creation count, so even that trailing word has to be complete.
    for (size_t n = 0; n < t.bytes.size(); ++n) {
        DialogLayout layout;
        EXPECT_FALSE(ParsePrefix(t.bytes, n, layout)) << "prefix of " << n << " bytes";
    }
}

TEST(DialogTemplate, NullBytesFail) {
    DialogLayout layout;
    // A length of 64 would hold a whole header, so the refusal has to come from the null pointer
    // and not from the size.
    EXPECT_FALSE(ParseDialogTemplate(nullptr, 64, layout));
}

struct VariantCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    TemplateBytes (*build)();
    bool bParses;
    std::string title;      // expected when it parses
    std::string itemClass;  // expected class of the only item
    std::string itemText;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogTemplateVariant : public testing::TestWithParam<VariantCase> {};

TEST_P(DialogTemplateVariant, Reads) {
    const VariantCase& c = GetParam();
    const TemplateBytes t = c.build();
    DialogLayout layout;
    ASSERT_EQ(ParsePrefix(t.bytes, t.bytes.size(), layout), c.bParses);
    if (!c.bParses) return;
    EXPECT_EQ(layout.title, c.title);
    ASSERT_EQ(layout.items.size(), 1u);
    EXPECT_EQ(layout.items[0].className, c.itemClass);
    EXPECT_EQ(layout.items[0].text, c.itemText);
    // Each variant that parses gives its item the id 7, so a reader that lost its place among the
    // fields before it shows up here.
    EXPECT_EQ(layout.items[0].nId, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogTemplateVariant,
    testing::Values(VariantCase{"FontBlockSkipped",
                                [] {
                                    TemplateBytes t;
                                    t.Header(kWsPopup | kDsSetFont, 1, 10, 10, u"Abc");
                                    // With kDsSetFont set, a point size and a face name follow the
                                    // title. The title ends at byte 30 and the font block at 60,
                                    // where the item starts. A reader that ignored the block would
                                    // align 30 to 32 and take the face name for an item.
                                    t.U16(8);
                                    t.Utf16(u"MS Sans Serif");
                                    t.Item(kWsChild, 0, 0, 1, 1, 7, u"static", u"x");
                                    return t;
                                },
                                true, "Abc", "static", "x"},
                    VariantCase{"NonAsciiToUtf8",
                                [] {
                                    TemplateBytes t;
                                    // The last character is a surrogate pair, D83D DE00, and has
                                    // to become one four-byte UTF-8 sequence, not two three-byte
                                    // ones.
                                    t.Header(kWsPopup, 1, 10, 10, u"K\u00f6nig \U0001F600");
                                    t.Item(kWsChild, 0, 0, 1, 1, 7, u"STATIC", u"\u00e9t\u00e9");
                                    return t;
                                },
                                true, "K\xc3\xb6nig \xf0\x9f\x98\x80", "STATIC",
                                "\xc3\xa9t\xc3\xa9"},
                    VariantCase{"OrdinalClassNamed",
                                [] {
                                    TemplateBytes t;
                                    t.Header(kWsPopup, 1, 10, 10, u"");
                                    t.Align4();
                                    // Written field by field because Item can only write the class
                                    // as a string.
                                    t.U32(kWsChild);
                                    t.U32(0);
                                    for (int i = 0; i < 4; ++i) t.U16(1);
                                    t.U16(7);
                                    // 0xFFFF in place of a string says that a class ordinal
                                    // follows, with no terminator after it. Ordinal 0x0080 is the
                                    // button class, so the reader must report "BUTTON" and go on
                                    // to the text directly.
                                    t.U16(0xFFFF);
                                    t.U16(0x0080);
                                    t.Utf16(u"&OK");
                                    t.U16(0);
                                    return t;
                                },
                                true, "", "BUTTON", "&OK"},
                    VariantCase{"CreationDataRejected",
                                [] {
                                    TemplateBytes t;
                                    t.Header(kWsPopup, 1, 10, 10, u"");
                                    t.Item(kWsChild, 0, 0, 1, 1, 7, u"STATIC", u"", 4);
                                    return t;
                                },
                                false, "", "", ""},
                    VariantCase{"MoreItemsCountedThanWritten",
                                [] {
                                    TemplateBytes t;
                                    // The count promises two items but the bytes end after one.
                                    // The whole parse must fail rather than return the single
                                    // item.
                                    t.Header(kWsPopup, 2, 10, 10, u"");
                                    t.Item(kWsChild, 0, 0, 1, 1, 7, u"STATIC", u"");
                                    return t;
                                },
                                false, "", "", ""},
                    VariantCase{"UnterminatedTitle",
                                [] {
                                    TemplateBytes t;
                                    t.Header(kWsPopup, 0, 10, 10, u"");
                                    // Swaps the title's terminator for a letter, so the title runs
                                    // up to the last byte. The item count is 0, which leaves the
                                    // missing terminator as the one reason to fail.
                                    t.bytes.resize(t.bytes.size() - 2);
                                    t.U16('A');
                                    return t;
                                },
                                false, "", "", ""}),
    [](const testing::TestParamInfo<VariantCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvenor

// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a standard in-memory dialog template back into a DialogLayout, and names its control
// classes.
#include <string>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/dialog.h"

namespace talvenor {

namespace {

// A bounds-checked cursor over the template bytes; every read fails once the bytes run out.
class Reader {
  public:
    // Only the pointer is kept, so the caller's bytes must outlive the Reader.
    Reader(const uint8_t* pBytes, size_t nSize) : pBytes(pBytes), nSize(nSize) {}

    size_t Offset() const { return nPos; }

    // nPos never passes nSize, since every step forward is checked first, so the subtraction
    // cannot wrap. A failed read leaves both the cursor and n as they were.
    bool U16(uint16_t& n) {
        if (nSize - nPos < 2) return false;
        // Low byte first, put together byte by byte so that neither alignment nor the host's byte
        // order matters: 0x34 0x12 gives 0x1234.
        n = uint16_t(pBytes[nPos] | pBytes[nPos + 1] << 8);
        nPos += 2;
        return true;
    }
    bool I16(int16_t& n) {
        uint16_t u = 0;
        if (!U16(u)) return false;
        // The same 16 bits taken as signed: 0xFFFF becomes -1.
        n = int16_t(u);
        return true;
    }
    bool U32(uint32_t& n) {
        uint16_t lo = 0, hi = 0;
        if (!U16(lo) || !U16(hi)) return false;
        // The low word comes first: 0x0040 then 0x8000 gives 0x80000040.
        n = uint32_t(hi) << 16 | lo;
        return true;
    }
    // A zero-terminated UTF-16 string, converted to UTF-8 (unpaired surrogates become U+FFFD).
    bool String(std::string& out) {
        // On failure out keeps whatever was converted before the bytes ran out, so it counts only
        // when true is returned.
        out.clear();
        for (;;) {
            uint16_t c = 0;
            if (!U16(c)) return false;
            if (c == 0) return true;
            uint32_t cp = c;
            if (c >= 0xD800 && c <= 0xDBFF) {
                uint16_t c2 = 0;
                // The unit after a high surrogate is put back unless it completes the pair. It may
                // be an ordinary character or the terminating zero, and swallowing that zero would
                // run the string on into the next field.
                const size_t nSaved = nPos;
                if (U16(c2) && c2 >= 0xDC00 && c2 <= 0xDFFF) {
                    // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    cp = 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (c2 - 0xDC00);
                } else {
                    nPos = nSaved;
                    cp = 0xFFFD;
                }
            } else if (c >= 0xDC00 && c <= 0xDFFF) {
                cp = 0xFFFD;
            }
            AppendUtf8(out, cp);
        }
    }
    // A string or, after a 0xFFFF marker, a 16-bit ordinal (predefined class atoms are named).
    bool StringOrOrdinal(std::string& out) {
        uint16_t c = 0;
        const size_t nSaved = nPos;
        if (!U16(c)) return false;
        if (c != 0xFFFF) {
            // The unit just read is the string's first character, or its terminator when the
            // string is empty, so String must see it again.
            nPos = nSaved;
            return String(out);
        }
        uint16_t nOrdinal = 0;
        if (!U16(nOrdinal)) return false;
        // Naming the ordinals lets ControlClassOf compare one form only, whichever way the
        // template wrote the class.
        switch (nOrdinal) {
            case 0x0080:
                out = "BUTTON";
                break;
            case 0x0081:
                out = "EDIT";
                break;
            case 0x0082:
                out = "STATIC";
                break;
            case 0x0083:
                out = "LISTBOX";
                break;
            case 0x0084:
                out = "SCROLLBAR";
                break;
            case 0x0085:
                out = "COMBOBOX";
                break;
            default:
                // An ordinal outside the list stays recognisable as text: 5 becomes "#5".
                out = "#" + std::to_string(nOrdinal);
                break;
        }
        return true;
    }
    // Rounds the offset from the template's start, not the memory address: 13 moves to 16, while
    // 16 stays. Padding that would reach past the end fails.
    bool AlignTo4() {
        const size_t nNext = (nPos + 3) & ~size_t(3);
        if (nNext > nSize) return false;
        nPos = nNext;
        return true;
    }

  private:
    // Callers pass no surrogates and nothing above 0x10FFFF, so four bytes suffice. For example,
    // 0xE9 becomes 0xC3 0xA9.
    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | cp >> 6);
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | cp >> 12);
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | cp >> 18);
            out += char(0x80 | (cp >> 12 & 0x3F));
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    const uint8_t* pBytes;
    size_t nSize;
    size_t nPos = 0;
};

struct ClassName {
    const char* pszName;
    ControlClass kind;
};

constexpr ClassName kClassNames[] = {
    {"button", ControlClass::Button},
    {"static", ControlClass::Static},
    {"combobox", ControlClass::ComboBox},
};

}  // namespace

ControlClass ControlClassOf(std::string_view className) {
    for (const ClassName& c : kClassNames)
        if (EqualsIgnoringAsciiCase(className, c.pszName)) return c.kind;
    return ControlClass::Unknown;
}

bool ParseDialogTemplate(const uint8_t* pBytes, size_t nSize, DialogLayout& out) {
    // Clears results of an earlier call even when this one fails. A failure further on can leave
    // out partly filled.
    out = DialogLayout{};
    if (pBytes == nullptr) return false;
    Reader in(pBytes, nSize);

    uint32_t nExStyle = 0;
    uint16_t nItems = 0;
    std::string menu, windowClass;
    // The reads run left to right and stop at the first failure, so their order is the template's
    // byte layout. The extended style, menu and window class are dropped, but must be read to
    // reach the title.
    if (!in.U32(out.nStyle) || !in.U32(nExStyle) || !in.U16(nItems) || !in.I16(out.x) ||
        !in.I16(out.y) || !in.I16(out.cx) || !in.I16(out.cy) || !in.StringOrOrdinal(menu) ||
        !in.StringOrOrdinal(windowClass) || !in.String(out.title)) {
        return false;
    }
    // The font fields are present only with this style bit. Their values are not kept, yet leaving
    // them unread would shift every item after them.
    if (out.nStyle & kDsSetFont) {
        uint16_t nPointSize = 0;
        std::string face;
        if (!in.U16(nPointSize) || !in.String(face)) return false;
    }

    // The count has 16 bits, so a malformed template can reserve at most 65535 items.
    out.items.reserve(nItems);
    for (uint16_t i = 0; i < nItems; ++i) {
        DialogItemLayout item;
        uint32_t nItemExStyle = 0;
        uint16_t nCreationData = 0;
        // Strings can end on any even offset, while each item starts on a multiple of four.
        // Aligning before an item rather than after it lets a template end right at its last item.
        if (!in.AlignTo4() || !in.U32(item.nStyle) || !in.U32(nItemExStyle) || !in.I16(item.x) ||
            !in.I16(item.y) || !in.I16(item.cx) || !in.I16(item.cy) || !in.U16(item.nId) ||
            !in.StringOrOrdinal(item.className) || !in.StringOrOrdinal(item.text) ||
            !in.U16(nCreationData)) {
            return false;
        }
        // Creation data is never written by the program; anything else is not a template of ours.
        if (nCreationData != 0) return false;
        out.items.push_back(std::move(item));
    }
    return true;
}

}  // namespace talvenor

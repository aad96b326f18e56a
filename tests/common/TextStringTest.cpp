/*
 * Checks how TextString separates the null text from an owned empty one, and covers copying and
 * self-assignment, range and substring clamping, byte-wise case folding and searching,
 * concatenation, comparison, and the 511-character limit of format. Most checks are tables run in
 * a loop. Each result is read through str, which shows the null text as "<null>" so it cannot be
 * mistaken for an empty string.
 */
#include "TextString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string str(const TextString& t) { return t.text() ? t.text() : "<null>"; }

TEST(TextString, NullAndOwnedEmptyAreDistinctStatesOfLengthZero) {
    // Both have length zero, but copying keeps the difference, and emptyString() gives the null
    // form.
    TextString null(nullptr), empty("");
    EXPECT_EQ(null.text(), nullptr);
    ASSERT_NE(empty.text(), nullptr);
    EXPECT_STREQ(empty.text(), "");
    EXPECT_EQ(null.length(), 0);
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(TextString(null).text(), nullptr);
    EXPECT_NE(TextString(empty).text(), nullptr);
    EXPECT_EQ(emptyString().text(), nullptr);
}

TEST(TextString, SetAcceptsItsOwnTextAndCopiesDeeply) {
    TextString s("abcdef");
    // The argument points into s's own buffer, so set must read it before it releases the old
    // text.
    s.set(s.text() + 2);
    EXPECT_EQ(str(s), "cdef");
    s = s;
    EXPECT_EQ(str(s), "cdef");
    // The copy owns its buffer, so upper-casing it leaves s unchanged.
    TextString copy = s;
    copy.toUpper();
    EXPECT_EQ(str(s), "cdef");
    EXPECT_EQ(str(copy), "CDEF");
}

TEST(TextString, AssignRangeMayComeFromItsOwnText) {
    TextString s("hello world");
    // The range comes from s's own text: offsets 6 to 11 of "hello world" give "world". An empty
    // range or a null start gives the null text, not an empty string.
    s.assignRange(s.text() + 6, s.text() + 11);
    EXPECT_EQ(str(s), "world");
    s.assignRange(s.text() + 2, s.text() + 2);
    EXPECT_EQ(s.text(), nullptr);
    s.assignRange(nullptr, "x");
    EXPECT_EQ(s.text(), nullptr);
}

TEST(TextString, FillAndDropFirst) {
    TextString s;
    s.fill(3, 'z');
    EXPECT_EQ(str(s), "zzz");
    s.fill(0, 'z');
    EXPECT_EQ(s.text(), nullptr);
    TextString t("abc");
    // Zero and negative counts drop nothing. Dropping at least the whole length, as 3 from "bc"
    // does, leaves the null text.
    t.dropFirst(0);
    t.dropFirst(-2);
    EXPECT_EQ(str(t), "abc");
    t.dropFirst(1);
    EXPECT_EQ(str(t), "bc");
    t.dropFirst(3);
    EXPECT_EQ(t.text(), nullptr);
}

TEST(TextString, ToUpperFoldsOnlyAsciiLetters) {
    // The bytes 0xDF, 0xE9 and 0xFF stay as they are, only a to z change, and the length stays 6.
    TextString s("a\xDF\xE9z\xFF!");
    s.toUpper();
    EXPECT_EQ(str(s), "A\xDF\xE9Z\xFF!");
    EXPECT_EQ(s.length(), 6);
    TextString null;
    null.toUpper();
    EXPECT_EQ(null.text(), nullptr);
}

TEST(TextString, Find) {
    struct Case {
        const char* text;
        const char* needle;
        bool ignoreCase;
        int expected;
    } cases[] = {
        {"abc", "", false, 0},     {"", "", false, -1},     {nullptr, "a", false, -1},
        {"abc", "B", false, -1},   {"abc", "B", true, 1},   {"abc", "abcd", false, -1},
        {"aaab", "aab", false, 1}, {"xAbAB", "ab", true, 1}, {"a\xE9", "\xC9", true, -1},
    };
    // An empty needle is found at 0 in a non-empty text but not in an empty one. ignoreCase folds
    // only ASCII, so 0xE9 never matches 0xC9. "aab" in "aaab" is found at 1 after a false start at
    // 0.
    for (const Case& c : cases)
        EXPECT_EQ(TextString(c.text).find(c.needle, c.ignoreCase), c.expected)
            << c.text << " / " << c.needle;
}

TEST(TextString, CharacterSetsTreatHighBytesLikeAnyOther) {
    // The literal is split because b is a hex digit and "\x80b" would form a single escape. The
    // bytes are a, 0x80, b, 0xFF, b, so the last of b or 0x80 sits at 4.
    TextString s("a\x80" "b\xFF" "b");
    EXPECT_EQ(s.findFirstOf("\xFF"), 3);
    EXPECT_EQ(s.findLastOf("b\x80"), 4);
    EXPECT_EQ(s.findFirstOf(""), -1);
    EXPECT_EQ(TextString().findLastOf("a"), -1);
    s.replaceChars("\x80\xFF", '_');
    EXPECT_EQ(str(s), "a_b_b");
}

TEST(TextString, StartsWithAndEndsWith) {
    EXPECT_TRUE(TextString().startsWith("", false));
    EXPECT_FALSE(TextString("ab").startsWith("abc", false));
    EXPECT_TRUE(TextString("Path").startsWith("PA", true));
    EXPECT_FALSE(TextString("abc").endsWith("ABC", false));
    EXPECT_TRUE(TextString("abc").endsWith("ABC", true));
    EXPECT_TRUE(TextString("run.BAT").endsWith(".bat", true));
}

TEST(TextString, SubstringClampsEveryRange) {
    struct Case {
        const char* text;
        int from, to;
        const char* expected; // nullptr: the null text
    } cases[] = {
        {"a", 1, 0, nullptr}, {"ab", 1, 1, ""},  {"abc", 0, -1, "abc"}, {"abc", 1, 99, "bc"},
        {"abc", 3, 1, nullptr}, {"abc", 2, 1, nullptr}, {"abc", -5, 2, "ab"}, {nullptr, 0, -1, nullptr},
    };
    // A to of -1 means the end, from is clamped at 0 and to at the length. from equal to to inside
    // the text gives "", while from past to gives the null text. The source stays unchanged in
    // every case.
    for (const Case& c : cases) {
        TextString source(c.text);
        TextString result = source.substring(c.from, c.to);
        if (c.expected)
            EXPECT_EQ(str(result), c.expected) << c.text << " " << c.from << ".." << c.to;
        else
            EXPECT_EQ(result.text(), nullptr) << c.text << " " << c.from << ".." << c.to;
        EXPECT_EQ(str(source), c.text ? c.text : "<null>");
    }
}

TEST(TextString, Concatenation) {
    // The join gives the null text when both sides have length zero, even if one side was owned
    // empty. A null C string on the left acts like an empty one.
    EXPECT_EQ(str("" + TextString("x")), "x");
    EXPECT_EQ((TextString() + TextString()).text(), nullptr);
    EXPECT_EQ(str(TextString("abc") + TextString("")), "abc");
    EXPECT_EQ(str(TextString("abc") + TextString()), "abc");
    EXPECT_EQ(str(TextString("") + TextString()), "<null>");
    EXPECT_EQ(str(TextString("ab") + TextString("cd")), "abcd");
    EXPECT_EQ(str(static_cast<const char*>(nullptr) + TextString("q")), "q");
}

TEST(TextString, CompareN) {
    // A count of 0 compares whole strings, and a null pointer equals "". Results are exactly -1 or
    // 1, and bytes compare unsigned, so 0xE9 sorts after a.
    EXPECT_EQ(compareN("ab", "abc", 2), 0);
    EXPECT_NE(compareN("ab", "abc", 3), 0);
    EXPECT_NE(compareN("ab", "abc", 0), 0);
    EXPECT_EQ(compareN(nullptr, "", 5), 0);
    EXPECT_EQ(compareN(nullptr, "", 0), 0);
    EXPECT_EQ(compareNoCaseN("Path", "PATH", 0), 0);
    EXPECT_EQ(compareN("a", "b", 0), -1);
    EXPECT_EQ(compareN("\xE9", "a", 0), 1);
}

TEST(TextString, FormatIsCutAt511Characters) {
    EXPECT_EQ(str(TextString::format("%d = %s", 5, "x")), "5 = x");
    EXPECT_EQ(str(TextString::format("%.1f", 2.25)), "2.2");
    // The 601-character result is cut to its first 511 characters, so the trailing ! is lost.
    const std::string longText(600, 'q');
    TextString cut = TextString::format("%s!", longText.c_str());
    EXPECT_EQ(cut.length(), 511);
    EXPECT_EQ(str(cut), longText.substr(0, 511));
}

} // namespace

/*
 * Checks TextString's extra operations and the FILE wrappers against fixed cases. The string cases
 * pin the difference between a null text and an empty one, the -1 returned by failed searches, and
 * how out-of-range positions are treated. They also cover byte-exact character sets, bounded
 * formatting and path-name edits. The wrapper cases pin what each call returns on a null handle or
 * path, and that asking for a file's length leaves the read position where it was. str prints a
 * null text as <null>, so expectations can tell the two empty states apart.
 */
#include "StringExtras.h"
#include "FileWrappers.h"
#include "TestFiles.h"
#include "TextString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string str(const TextString& t) {
    return t.text() ? t.text() : "<null>";
}

// isEmpty is true for both states, but == tells them apart. dataSize counts the terminator, so it
// is 4 for abc and 0 for null.
TEST(TextStringExtras, EqualityTellsTheTwoEmptyStatesApart) {
    const TextString null, empty(""), other("");
    EXPECT_TRUE(null.isEmpty());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(null == empty);
    EXPECT_TRUE(null != empty);
    EXPECT_TRUE(empty == other);
    EXPECT_TRUE(null == TextString());
    EXPECT_EQ(null.dataSize(), 0);
    EXPECT_EQ(TextString("abc").dataSize(), 4);
}

// Truncating to a negative length or to the current length changes nothing, while truncating to 0
// leaves an empty, non-null text. Appending to a null text gives a copy, and swap exchanges
// contents.
TEST(TextStringExtras, TruncateAppendSwap) {
    TextString s("abc");
    s.truncate(-1);
    s.truncate(3);
    EXPECT_EQ(str(s), "abc");
    s.truncate(0);
    EXPECT_EQ(str(s), "");
    TextString a("ab"), b;
    a.append(TextString("cd"));
    EXPECT_EQ(str(a), "abcd");
    b.append(a);
    EXPECT_EQ(str(b), "abcd");
    a.swap(s);
    EXPECT_EQ(str(a), "");
    EXPECT_EQ(str(s), "abcd");
    EXPECT_EQ(s.charAt(1), 'b');
}

// Failed searches return -1, and so do an empty needle and a negative start. A partial match does
// not skip ahead: in aaab, aab is found at 1. The last argument folds case.
TEST(TextStringExtras, Searches) {
    EXPECT_EQ(TextString("xab").findFrom("ab", 0, false), 1);
    EXPECT_EQ(TextString("aaab").findFrom("aab", 0, false), 1);
    EXPECT_EQ(TextString("xab").findFrom("ab", 2, false), -1);
    EXPECT_EQ(TextString("xAB").findFrom("ab", 0, true), 1);
    EXPECT_EQ(TextString("xab").findFrom("", 0, false), -1);
    EXPECT_EQ(TextString("xab").findFrom("ab", -1, false), -1);
    EXPECT_EQ(TextString("abca").reverseFind("a", false), 3);
    EXPECT_EQ(TextString("ab").reverseFind("ab", false), 0);
    // Given 3, reverseFindBefore finds the a at 3, and it treats 9 as the end; given 0 it finds
    // nothing, though an a sits at 0.
    EXPECT_EQ(TextString("abca").reverseFindBefore("a", 2, false), 0);
    EXPECT_EQ(TextString("abca").reverseFindBefore("a", 3, false), 3);
    EXPECT_EQ(TextString("abca").reverseFindBefore("a", 9, false), 3);
    EXPECT_EQ(TextString("abca").reverseFindBefore("a", 0, false), -1);
}

// On success, start is just after the opener and end is at the closer: 2 and 5 here. The incoming
// end limits the search, so with end 5 the closer at 5 is not found. A missing opener sets start
// to -1.
TEST(TextStringExtras, FindBetween) {
    const TextString s("x[abc]y");
    int start = 0, end = 100;
    EXPECT_TRUE(s.findBetween("[", "]", start, end, false));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    start = 0;
    end = 5;
    EXPECT_FALSE(s.findBetween("[", "]", start, end, false));
    start = 0;
    end = 100;
    EXPECT_FALSE(s.findBetween("<", "]", start, end, false));
    EXPECT_EQ(start, -1);
}

// Case and the two separators are folded. An empty prefix matches, and a prefix longer than the
// text does not.
TEST(TextStringExtras, StartsWithPathFoldsCaseAndSeparators) {
    EXPECT_TRUE(TextString("C:/Users/Public/x").startsWithPath("c:\\users\\public"));
    EXPECT_TRUE(TextString("abc").startsWithPath(""));
    EXPECT_FALSE(TextString("ab").startsWithPath("abc"));
    EXPECT_FALSE(TextString("C:/Users").startsWithPath("C:/Usr"));
}

// Bytes above 0x7F count as set members like any others. The Before searches exclude the given
// position, so the E9 at 1 is found before 4 but not before 1. A negative start and a position
// past the end give -1.
TEST(TextStringExtras, CharacterSetsTakeEveryByteValue) {
    const TextString high("a\xE9"
                          "b\xFF");
    EXPECT_EQ(high.findFirstOfFrom("\xFF", 0), 3);
    EXPECT_EQ(high.findLastOfBefore("\xE9", 4), 1);
    EXPECT_EQ(high.findLastOfBefore("\xE9", 1), -1);
    EXPECT_EQ(high.findFirstNotOf("a\xE9"), 2);
    EXPECT_EQ(high.findLastNotOf("\xFF"), 2);
    EXPECT_EQ(high.findFirstNotOfFrom("b\xFF", 2), -1);
    EXPECT_EQ(high.findLastNotOfBefore("\xE9", 2), 0);
    EXPECT_EQ(high.findFirstOfFrom("a", -1), -1);
    EXPECT_EQ(high.findLastOfBefore("a", 5), -1);

    TextString s = high;
    s.removeChars("\xE9\xFF");
    EXPECT_EQ(str(s), "ab");
    s = high;
    s.keepChars("\xE9\xFF");
    EXPECT_EQ(str(s), "\xE9\xFF");
    s = high;
    s.replaceCharsNotIn("ab", '_');
    EXPECT_EQ(str(s), "a_b_");
    // On a null text the three set edits do nothing, and the text stays null.
    TextString null;
    null.removeChars("a");
    null.keepChars("a");
    null.replaceCharsNotIn("a", '_');
    EXPECT_EQ(null.text(), nullptr);
}

// toInt takes an optional sign and the leading digits, and stops at the first other character. It
// gives 0 for a leading space or for null, and it wraps: 4294967297 is 2^32 + 1, so the result is
// 1.
TEST(TextStringExtras, NumbersAndTriStates) {
    EXPECT_EQ(TextString("-12ab").toInt(), -12);
    EXPECT_EQ(TextString("+7").toInt(), 7);
    EXPECT_EQ(TextString(" 7").toInt(), 0);
    EXPECT_EQ(TextString().toInt(), 0);
    EXPECT_EQ(TextString("4294967297").toInt(), 1); // wraps in 32 bits
    EXPECT_EQ(str(TextString::fromInt(-42)), "-42");

    // parseTriStateBool folds case and gives 1 or 0 for the words it knows. Anything else gives
    // -1, including a known word with a trailing space, the empty text and null.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"YES", 1}, {"#F", 0}, {"yes ", -1}, {"0", 0},      {"true", 1},
                 {"#t", 1},  {"no", 0}, {"", -1},     {nullptr, -1}, {"False", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(parseTriStateBool(c.text), c.expected) << (c.text ? c.text : "null");
}

// formatInPlace cuts its result to 511 characters, and formatToBuffer cuts to one less than the
// buffer size, 7 here, leaving room for the terminator.
TEST(TextStringExtras, FormattingStaysInsideItsBuffers) {
    TextString s;
    s.formatInPlace("%s=%d", "n", 5);
    EXPECT_EQ(str(s), "n=5");
    const std::string longText(2000, 'x');
    s.formatInPlace("%s", longText.c_str());
    EXPECT_EQ(s.length(), 511);

    char buffer[8];
    formatToBuffer(buffer, sizeof buffer, "%s", "abcdefghijk");
    EXPECT_STREQ(buffer, "abcdefg");
    formatToBuffer(buffer, sizeof buffer, "%.1f", 2.25);
    EXPECT_STREQ(buffer, "2.2");

    // Counts below 1000 print plainly. From 1000 they get one decimal with k, and from a million
    // one decimal with m: 12345 gives 12.3k.
    struct Count {
        int n;
        const char* text;
    } counts[] = {{999, "999"}, {1000, "1.0k"}, {12345, "12.3k"}, {1234567, "1.2m"}, {0, "0"}};
    for (const Count& c : counts) {
        s.formatCount(c.n);
        EXPECT_EQ(str(s), c.text);
    }

    // Durations show hours with two-digit minutes and seconds, or only the largest unit; anything
    // under a second gives an empty text.
    struct Duration {
        int ms;
        bool largestOnly;
        const char* text;
    } durations[] = {
        {3723000, false, "1h02m03s"}, {3723000, true, "1h"}, {61000, false, "1m01s"},
        {5000, false, "5s"},          {999, false, ""},      {36000000, false, "10h00m00s"}};
    for (const Duration& d : durations) {
        s.formatDuration(d.ms, d.largestOnly);
        EXPECT_EQ(str(s), d.text) << d.ms;
    }
    // A whole day, 86400000 ms, leaves the text as it was.
    s = "kept";
    s.formatDuration(86400000, false);
    EXPECT_EQ(str(s), "kept");
}

// fileBaseName drops the folder, with either separator, and only the last extension; dots in
// folder names are ignored. A trailing separator, a name that is all extension, or null gives
// null.
TEST(TextStringExtras, PathNames) {
    EXPECT_EQ(str(TextString("C:\\dir.x\\file.tar.gz").fileBaseName()), "file.tar");
    EXPECT_EQ(str(TextString("dir/name").fileBaseName()), "name");
    EXPECT_EQ(str(TextString("dir/").fileBaseName()), "<null>");
    EXPECT_EQ(str(TextString(".hidden").fileBaseName()), "<null>");
    EXPECT_EQ(str(TextString().fileBaseName()), "<null>");

    // stripPathPrefix removes a file: or File: prefix or a !: prefix, and one trailing separator.
    struct Strip {
        const char* in;
        const char* out;
    } strips[] = {{"file:C:/path/", "C:/path"}, {"!:dir\\", "dir"}, {"File:x", "x"}, {"x", "x"}};
    for (const Strip& c : strips) {
        TextString s(c.in);
        s.stripPathPrefix();
        EXPECT_EQ(str(s), c.out);
    }

    // incrementTrailingNumber carries through the digits before the extension or at the end (99 to
    // 100, a19 to a20). Where there are no digits it adds 1 before any extension, and a dot in the
    // folder part is not taken as one.
    struct Increment {
        const char* in;
        const char* out;
    } increments[] = {{"99.txt", "100.txt"},
                      {"", "1"},
                      {"file.txt", "file1.txt"},
                      {"file9.txt", "file10.txt"},
                      {"name", "name1"},
                      {"a19.txt", "a20.txt"},
                      {"a5", "a6"},
                      {"d.x/f", "d.x/f1"}};
    for (const Increment& c : increments) {
        TextString s(c.in);
        s.incrementTrailingNumber();
        EXPECT_EQ(str(s), c.out);
    }
    // A null text becomes 1, like the empty one.
    TextString null;
    null.incrementTrailingNumber();
    EXPECT_EQ(str(null), "1");
}

// On a null handle, close returns -1 and the other calls return 0; a null or empty path opens
// nothing.
TEST(FileWrappers, AcceptANullHandleAndKeepThePosition) {
    EXPECT_EQ(openFile(TextString(), "rb"), nullptr);
    EXPECT_EQ(openFile("", "rb"), nullptr);
    char byte = 0;
    EXPECT_EQ(closeFile(nullptr), -1);
    EXPECT_EQ(readBytes(nullptr, &byte, 1), 0u);
    EXPECT_EQ(writeBytes(nullptr, &byte, 1), 0u);
    EXPECT_EQ(fileLength(nullptr), 0);

    const std::string path = makeScratchFolder("wrappers") + "f.bin";
    writeBytes(path, "0123456789");
    FILE* f = openFile(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char two[2];
    EXPECT_EQ(readBytes(f, two, 2), 2u);
    // fileLength reports the whole length, 10, without moving the position, so the next read still
    // gets 23.
    EXPECT_EQ(fileLength(f), 10);
    EXPECT_EQ(readBytes(f, two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "23");
    EXPECT_EQ(closeFile(f), 0);
}

} // namespace

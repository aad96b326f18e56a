// The keyword-file parser on real files, in every build.
#include "InfoFileParser.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the setters were given, in order: "KEYWORD=value".
struct Calls {
    std::vector<std::string> seen;
};

// There is one setter per keyword, told apart by Id. It records "KEYWORD=value" in the Calls it is
// given and returns at once on a null target.
template <int Id> void note(const char* value, void* target) {
    if (!target)
        return;
    static const char* const names[] = {"NAME", "EXTENSION", "FLIP_X", "FLIP_XY"};
    static_cast<Calls*>(target)->seen.push_back(std::string(names[Id]) + "=" + value);
}

class KeywordFile : public ::testing::Test {
  protected:
    // Each test writes its own file in a fresh scratch folder.
    std::string file = makeScratchFolder("keyword-file") + "Qev_Info.txt";
    InfoFileParser parser;

    void SetUp() override {
        parser.add("NAME", note<0>);
        parser.add("EXTENSION", note<1>);
        // The shorter keyword first, so the longer one is tried before it.
        parser.add("NORMAL_MAP_FLIP_X", note<2>);
        parser.add("NORMAL_MAP_FLIP_XY", note<3>);
    }
    std::vector<std::string> parse(const std::string& bytes) {
        writeBytes(file, bytes);
        Calls calls;
        // Every parse of a written file is expected to succeed, and the calls come back in the
        // order the setters ran.
        EXPECT_TRUE(parser.parse(file.c_str(), &calls));
        return calls.seen;
    }
    using Seen = std::vector<std::string>;
};

TEST_F(KeywordFile, KeywordsMatchIgnoringCaseAndGetTheRestOfTheLine) {
    // Leading blanks, a separating '=' or ':' and trailing blanks are dropped. A keyword matches
    // as a prefix, so "NAMES x" gives NAME the value "S x". A lone keyword ending the data gets an
    // empty value, yet keywords followed only by separators set nothing.
    EXPECT_EQ(parse("  name : Maya  \n"), Seen{"NAME=Maya"});
    EXPECT_EQ(parse("\tNAME\t=\t: Maya 2024\t\n"), Seen{"NAME=Maya 2024"});
    EXPECT_EQ(parse("NAMES x"), Seen{"NAME=S x"});
    EXPECT_EQ(parse("EXTENSION"), Seen{"EXTENSION="});
    EXPECT_EQ(parse("EXTENSION =\nEXTENSION:\t "), Seen{});
    // A partial keyword, a ';' line, a keyword after other words and an unknown word all set
    // nothing.
    EXPECT_EQ(parse("NAM\n; NAME x\n  comment NAME x\nunknown\n"), Seen{});
}

TEST_F(KeywordFile, NewestKeywordIsTriedFirst) {
    // FLIP_XY was added last, so it is tried before FLIP_X, which would otherwise match its prefix
    // and get the value "Y TRUE".
    EXPECT_EQ(parse("NORMAL_MAP_FLIP_XY TRUE"), Seen{"FLIP_XY=TRUE"});
    EXPECT_EQ(parse("NORMAL_MAP_FLIP_X TRUE"), Seen{"FLIP_X=TRUE"});
}

TEST_F(KeywordFile, LineEndsOfEveryKindReadAlikeAndTheLastLineWins) {
    const Seen expected{"NAME=A", "EXTENSION=.ma", "NAME=B"};
    for (const char* end : {"\r\n", "\n", "\r", "\n\r\n\n"}) {
        const std::string e = end;
        // Empty lines and a final line end change nothing. NAME is set twice, and the later value
        // comes last.
        EXPECT_EQ(parse("NAME A" + e + "EXTENSION .ma" + e + e + "NAME B"), expected) << e.size();
        EXPECT_EQ(parse("NAME A" + e + "EXTENSION .ma" + e + "NAME B" + e), expected) << e.size();
    }
}

TEST_F(KeywordFile, ANulByteEndsTheData) {
    // The length 26 keeps the NUL inside the string. The parser stops there, so "ME B" and
    // EXTENSION are never read.
    EXPECT_EQ(parse(std::string("NAME A\nNA\0ME B\nEXTENSION x", 26)), Seen{"NAME=A"});
}

TEST_F(KeywordFile, MissingOrEmptyFilesSetNothing) {
    Calls calls;
    writeBytes(file, "");
    // An empty file, a missing file and an empty path all return false without calling a setter.
    EXPECT_FALSE(parser.parse(file.c_str(), &calls));
    EXPECT_FALSE(parser.parse((file + ".missing").c_str(), &calls));
    EXPECT_FALSE(parser.parse("", &calls));
    EXPECT_TRUE(calls.seen.empty());
    // A setter given no target does nothing.
    writeBytes(file, "NAME x");
    // The parse still succeeds with a null target; note simply ignores it.
    EXPECT_TRUE(parser.parse(file.c_str(), nullptr));
}

TEST(StripInfoQuotes, DropsALeadingQuoteAndThenATrailingOne) {
    struct Case {
        const char* value;
        const char* expected; // nullptr: the null text
    } cases[] = {
        {"\"abc\"", "abc"}, {"\"", nullptr},    {"\"\"", nullptr},
        {"", nullptr},      {"abc\"", "abc\""}, {"\"abc", "abc"},
        {"a\"b", "a\"b"},   {"\"\"\"", "\""},   {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // A trailing quote is dropped only after a leading one, so "abc\"" stays whole. A result
        // with nothing left is the null text.
        const TextString result = stripInfoQuotes(c.value);
        if (c.expected)
            EXPECT_STREQ(result.text(), c.expected) << c.value;
        else
            EXPECT_EQ(result.text(), nullptr) << (c.value ? c.value : "(null)");
    }
}

} // namespace

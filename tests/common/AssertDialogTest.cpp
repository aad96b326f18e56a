/*
 * Tests the assertion report through a replaceable presenter. The fixture installs a scripted
 * presenter that records each box and replays queued button answers. It clears the ignore list
 * before and after each test, so that a Cancel in one test cannot silence a check in another, and
 * it restores the earlier presenter when the test ends.
 */
#include "AssertDialog.h"
#include "scene/QevMesh.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// A presenter that records each box and answers with scripted buttons.
struct Script {
    std::vector<std::string> texts;
    std::vector<std::string> titles;
    std::deque<AssertButton> answers;
};
// The presenter is a plain function pointer, so it reaches the fixture's Script only through this
// global; it is null outside a test.
Script* script = nullptr;

AssertButton scripted(const char* text, const char* title) {
    script->texts.push_back(text);
    script->titles.push_back(title);
    // With no answer queued the reply is Continue, which neither silences the check nor stops.
    if (script->answers.empty())
        return AssertButton::Continue;
    const AssertButton answer = script->answers.front();
    script->answers.pop_front();
    return answer;
}

class AssertDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        clearAssertIgnoreList();
        script = &seen;
        // The earlier presenter is kept so that TearDown can put it back.
        previous = setAssertPresenter(scripted);
    }
    void TearDown() override {
        setAssertPresenter(previous);
        clearAssertIgnoreList();
        script = nullptr;
    }
    Script seen;
    AssertPresenter previous = nullptr;
};

TEST_F(AssertDialog, ShowsTheFailedCheckWithFileLineAndInstructions) {
    assertFailed("nv<=nvMax", "src/mesh.cpp", 42);
    ASSERT_EQ(seen.texts.size(), 1u);
    EXPECT_EQ(seen.titles[0], "Assert!!!");
    EXPECT_EQ(seen.texts[0],
              "An assert occured in [file: src/mesh.cpp] - [line: 42]\n\nnv<=nvMax\n\n"
              "Click on \"Cancel\" to ignore the assert and never ask again this assert\n"
              "Click on \"Try again\" to debug the assert\n"
              "Click on \"Continue\" to ignore the assert this time only");
}

TEST_F(AssertDialog, CancelSilencesTheMessageIgnoringCaseOtherButtonsDoNot) {
    seen.answers = {AssertButton::Continue, AssertButton::TryAgain, AssertButton::Cancel};
    assertFailed("a<b", "f.cpp", 1);
    assertFailed("a<b", "f.cpp", 1);
    // After this Cancel the same text stays silent from another file and line and in other letter
    // case, so the count stays at 3.
    assertFailed("a<b", "f.cpp", 1); // cancelled here
    assertFailed("a<b", "g.cpp", 9);
    assertFailed("A<B", "f.cpp", 1);
    EXPECT_EQ(seen.texts.size(), 3u);
    // Only a different text shows again, which brings the count to 4.
    assertFailed("other", "f.cpp", 1);
    EXPECT_EQ(seen.texts.size(), 4u);
}

TEST_F(AssertDialog, ANullMessageShowsPlaceholderAndCancelSilencesNullAndEmpty) {
    seen.answers = {AssertButton::Cancel};
    assertFailed(nullptr, "f.cpp", 3);
    ASSERT_EQ(seen.texts.size(), 1u);
    EXPECT_NE(seen.texts[0].find("\n\n<no message>\n\n"), std::string::npos);
    // Cancelling the null message also silences the empty one: both count as the same text.
    assertFailed(nullptr, "f.cpp", 3);
    assertFailed("", "f.cpp", 3);
    EXPECT_EQ(seen.texts.size(), 1u);
}

TEST_F(AssertDialog, WithoutAPresenterNothingIsShownAndWorkGoesOn) {
    setAssertPresenter(nullptr);
    assertFailed("x", "f.cpp", 1);
    // The scripted presenter is put back only after the call, so nothing can have been recorded
    // while none was set.
    setAssertPresenter(scripted);
    EXPECT_TRUE(seen.texts.empty());
}

TEST_F(AssertDialog, MeshChecksReportAndCarryOn) {
    MVQevMesh mesh;
    MVArray<uint32_t> groups;
    // An empty mesh makes this call report one failed check, with the text "false", and return.
    mesh.computeSmoothingGroups(groups);
    ASSERT_EQ(seen.texts.size(), 1u);
    EXPECT_NE(seen.texts[0].find("[line: 467]\n\nfalse\n"), std::string::npos);

    mesh.vertices.resize(3, MVVec3());
    for (int s : {0, 1, 2, -1})
        mesh.faceIndices.add(s);
    mesh.hardEdges.resize(3, true);
    MVArray<int32_t> perm;
    for (int s : {1, 2, 0, 3})
        perm.add(s);
    // The corners [0,1,2,-1] are taken through perm [1,2,0,3] to [1,2,0,-1]. A second report
    // comes, yet the permutation is still applied.
    mesh.permuteCorners(perm);
    ASSERT_EQ(seen.texts.size(), 2u);
    EXPECT_NE(seen.texts[1].find("[line: 629]\n\nfalse\n"), std::string::npos);
    EXPECT_EQ(mesh.faceIndices.at(0), 1); // the corners were still permuted
    EXPECT_EQ(mesh.faceIndices.at(2), 0);
}

} // namespace

// A layer name becomes a file name that stays inside the default project
// folder, whatever the artist typed.
#include "LayerFileName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* layer;
    const char* file;
};

TEST(LayerFileName, KeepsOrdinaryNamesAndMakesTheRestSafe) {
    const NameCase cases[] = {
        {"Head", "Head"},
        {"Head copy 2.1", "Head copy 2.1"},
        {"\xC4rmel", "\xC4rmel"}, // bytes above 0x7F are the code page's letters
        {"", ""},
        {"a/b\\c", "a_b_c"},
        {"..\\..\\Windows\\evil", ".._.._Windows_evil"},
        {"C:\\x", "C__x"},
        {"a<b>c:d\"e|f?g*h", "a_b_c_d_e_f_g_h"},
        {"tab\there\x1F", "tab_here_"},
        {".", ""},
        {"..", ""},
        {"...", "___"},
        // Windows drops trailing blanks and dots, list readers trim blanks:
        // the name must come back as it was written.
        {"Head ", "Head_"},
        {"Head.", "Head_"},
        {"Head . ", "Head___"},
        {" Head", " Head"},
        {"CON", "_CON"},
        {"con.txt", "_con.txt"},
        {"Lpt9 ", "Lpt9_"},
        {"CON.", "CON_"},
        {"COM0", "COM0"},
        {"CONSOLE", "CONSOLE"},
        {"nul .x", "_nul .x"},
        {"CONOUT$", "_CONOUT$"},
    };
    for (const NameCase& c : cases)
        EXPECT_STREQ(layerFileName(c.layer).text(), c.file) << c.layer;
    EXPECT_STREQ(layerFileName(TextString()).text(), "");
}

} // namespace

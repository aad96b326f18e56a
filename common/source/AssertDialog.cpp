/*
 * Forwards failed checks to a presenter installed with setAssertPresenter and remembers the
 * messages the user answered with Cancel. assertFailed builds the box text from file, line,
 * message and the three button hints, and shows it only when a presenter exists and the message is
 * not already on the ignore list. That list lives in a function-local static until
 * clearAssertIgnoreList frees it.
 */
#include "AssertDialog.h"

#include "MVArray.h"
#include "TextString.h"

namespace {

AssertPresenter presenter = nullptr;

MVArray<TextString>& ignoreList() {
    static MVArray<TextString> list;
    return list;
}

bool isSilenced(const char* message) {
    const MVArray<TextString>& list = ignoreList();
    for (const TextString* t = list.data(); t != list.dataEnd(); ++t)
        if (compareNoCaseN(t->text(), message, 0) == 0)
            return true;
    return false;
}

TextString boxText(const char* message, const char* file, int line) {
    TextString text = TextString::format("An assert occured in [file: %s] - [line: %d]\n\n",
                                         file ? file : "", line);
    text.append(message ? message : "<no message>");
    text.append(TextString::format(
        "\n\n%s\n%s\n%s",
        "Click on \"Cancel\" to ignore the assert and never ask again this assert",
        "Click on \"Try again\" to debug the assert",
        "Click on \"Continue\" to ignore the assert this time only"));
    return text;
}

} // namespace

AssertPresenter setAssertPresenter(AssertPresenter next) {
    AssertPresenter previous = presenter;
    presenter = next;
    return previous;
}

const char* assertBoxTitle() {
    return "Assert!!!";
}

void assertFailed(const char* message, const char* file, int line) {
    if (!presenter || isSilenced(message))
        return;
    const TextString text = boxText(message, file, line);
    // Only Cancel adds the message to the list; Try Again and Continue return, so the box comes
    // back next time.
    if (presenter(text.text(), assertBoxTitle()) != AssertButton::Cancel)
        return;
    MVArray<TextString>& list = ignoreList();
    if (list.isEmpty())
        list.reserve(300);
    list.add(TextString(message));
}

void clearAssertIgnoreList() {
    ignoreList().freeMemory();
}

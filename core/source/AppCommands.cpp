/*
 * Turns an application's command key into a program path and parameters, and follows its installer
 * through two files in the application's folder. planCommand looks up the command, splits it at
 * its first double quote, checks that the program stays inside the folder and builds the path
 * under appFile. For an install, awaitInstallVerdict polls the install log through readInstallLog:
 * a missing log means keep waiting, an empty one means success and appends the key to the install
 * list, and any text is the installer's message. installListHolds later scans that list line by
 * line for the key.
 */
#include "AppCommands.h"

#include "ConfigFile.h"
#include "FileOpen.h"
#include "FileWrappers.h"
#include "HubBuffers.h"
#include "SharedFolders.h"

#include <cstdio>
#include <string>

// QevAppInstall also returns this text when a log left from an earlier run cannot be removed
// before the installer starts.
const char* const kInstallTimeoutMessage =
    "An error occurred during installation.\n"
    "One possible cause could be unsufficient permissions in target application installation "
    "folder.\n"
    "Please run Ardune as an administrator and try again to install the Qev application!";

const char* const kInstallNotStartedMessage =
    "The installer of the Qev application could not be started.\n"
    "It may be missing from the application's folder, or its start as an administrator was "
    "declined.";

// The returned pointer refers into app, so it stays valid only while app does; the count 0 makes
// each compare cover the whole key.
const TextString* commandForKey(const QevAppInfo& app, const TextString& key) {
    if (compareNoCaseN(key.text(), "LOCATE_COMMAND", 0) == 0)
        return &app.locateCommand;
    if (compareNoCaseN(key.text(), "INIT_COMMAND", 0) == 0)
        return &app.initCommand;
    if (compareNoCaseN(key.text(), "EDIT_COMMAND", 0) == 0)
        return &app.editCommand;
    return nullptr;
}

// Example: for setup.exe "a b" /q the quote sits at index 10, so program is "setup.exe " with its
// trailing blank and parameters is "a b" /q with the quote kept.
CommandParts splitCommand(const TextString& command) {
    CommandParts parts;
    const int quote = command.findFirstOf("\"");
    if (quote < 0) {
        parts.program = command;
        return parts;
    }
    // A quote first leaves no program at all; the shell is then given the
    // application's folder, which it refuses to start.
    if (quote > 0)
        parts.program = command.substring(0, quote);
    // The parameters begin with the quote itself, so the shell receives them quoted exactly as the
    // description file wrote them.
    parts.parameters = command.substring(quote, -1);
    return parts;
}

bool isProgramNameInsideFolder(const TextString& program) {
    // An empty program contains none of these characters, so it passes this test.
    return program.findFirstOf("/\\:") < 0 && program.find("..", false) < 0;
}

// programPath is built even when startable is false, so a caller must check both exists and
// startable before handing the path to a shell.
CommandStart planCommand(const QevAppInfo& app, const TextString& key) {
    CommandStart start;
    const TextString* command = commandForKey(app, key);
    if (!command || command->isEmpty())
        return start;
    start.exists = true;
    CommandParts parts = splitCommand(*command);
    start.startable = isProgramNameInsideFolder(parts.program);
    start.programPath = appFile(app.id, parts.program);
    start.parameters = parts.parameters;
    return start;
}

InstallFiles installFilesFor(const TextString& appId) {
    return InstallFiles{appFile(appId, kInstallLogFile), appFile(appId, kInstallListFile)};
}

InstallLogState readInstallLog(const TextString& log, char* buffer, int size) {
    FILE* file = openShared(log.text(), "rb");
    if (!file)
        return InstallLogState::Missing;
    // A length of 0 or below counts as an empty log and therefore as a successful install, without
    // reading anything.
    const int64_t length = fileLength64(file);
    if (length <= 0) {
        fclose(file);
        return InstallLogState::Empty;
    }
    if (buffer && size >= 1) {
        // Only what fits is read, however long the log; a log that shrank
        // meanwhile ends the text after what was there.
        const int64_t room = static_cast<int64_t>(size) - 1;
        // Example: with size 64 and a 1000-byte log, room is 63, so 63 bytes are read and the NUL
        // lands at index 63.
        const size_t wanted = static_cast<size_t>(length < room ? length : room);
        const size_t got = fread(buffer, 1, wanted, file);
        // got never exceeds wanted, which is at most size - 1, so the NUL always stays inside the
        // buffer.
        buffer[got] = '\0';
    }
    fclose(file);
    return InstallLogState::Message;
}

bool appendInstallKey(const TextString& list, const TextString& key) {
    FILE* file = openShared(list.text(), "ab");
    if (!file)
        return false;
    // A null key still writes a line holding only LF.
    std::string line(key.text() ? key.text() : "");
    line += '\n';
    bool ok = fwrite(line.data(), 1, line.size(), file) == line.size();
    // Buffered bytes reach the file only when it is closed, so a failing fclose also means the key
    // may not have been recorded.
    if (fclose(file) != 0)
        ok = false;
    return ok;
}

float awaitInstallVerdict(const InstallFiles& files, const TextString& key, char* buffer, int size,
                          SleepHook sleep) {
    // With 300 tries 100 ms apart, the wait lasts about 30 seconds plus the time taken by the
    // reads.
    for (int attempt = 0; attempt < kInstallTries; ++attempt) {
        switch (readInstallLog(files.log, buffer, size)) {
        case InstallLogState::Message:
            // readInstallLog has already copied the installer's message into the buffer, and 1.0
            // reports it as a failure text.
            return 1.0f;
        case InstallLogState::Empty:
            // A failed append is not Ardune's to hear about: the installer
            // said it succeeded, the list just will not show it.
            appendInstallKey(files.list, key);
            return 0.0f;
        case InstallLogState::Missing:
            // The sleep also follows the last try that finds no log, just before the time-out
            // message is written.
            sleep(kInstallTryIntervalMs);
            break;
        }
    }
    returnText(kInstallTimeoutMessage, buffer, size);
    return 1.0f;
}

namespace {

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The line [begin, end) is a prefix of key, ASCII case ignored.
bool keyStartsWith(const TextString& key, const char* begin, const char* end) {
    const size_t length = static_cast<size_t>(end - begin);
    // A key shorter than the line cannot start with it, and this test also keeps the loop from
    // reading past the key's bytes.
    if (static_cast<size_t>(key.length()) < length)
        return false;
    const unsigned char* k = reinterpret_cast<const unsigned char*>(key.text());
    const unsigned char* line = reinterpret_cast<const unsigned char*>(begin);
    // Both bytes go through caseTable, so letters that differ only in ASCII case compare equal.
    for (size_t i = 0; i < length; ++i)
        if (caseTable[k[i]] != caseTable[line[i]])
            return false;
    return true;
}

} // namespace

// The list is matched by prefix: a recorded line "AB" also matches the key "ABC". Example: the
// bytes "  abc \r\nxyz" with the key "ABCDEF" give the trimmed line "abc", which matches.
bool installListHolds(const char* bytes, size_t size, const TextString& key) {
    const char* p = bytes;
    const char* const end = bytes + size;
    while (p < end) {
        // Runs of CR and LF are skipped here, so CRLF endings and empty lines never form a line of
        // their own.
        while (p < end && isLineEnd(*p))
            ++p;
        const char* lineEnd = p;
        while (lineEnd < end && !isLineEnd(*lineEnd))
            ++lineEnd;
        const char* first = p;
        const char* last = lineEnd;
        while (last > first && isBlankOrTab(last[-1]))
            --last;
        while (first < last && isBlankOrTab(*first))
            ++first;
        // A line made only of blanks and tabs trims to nothing and is skipped, so it cannot match
        // every key.
        if (first < last && keyStartsWith(key, first, last))
            return true;
        p = lineEnd;
    }
    return false;
}

bool isInstallRecorded(const TextString& list, const TextString& key) {
    std::string bytes;
    // A list that cannot be read gives false. An empty one never enters the scan loop and also
    // gives false.
    return readWholeFile(list, bytes) && installListHolds(bytes.data(), bytes.size(), key);
}

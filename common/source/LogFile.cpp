#include "LogFile.h"

#include "Clock.h"
#include "DiskServer.h"
#include "FileOpen.h"
#include "TextMode.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

namespace {

// One log per process, used by one thread.
struct LogState {
    TextString path;
    bool started = false;
    int64_t startMs = 0;
    int indentLevel = 0;
    TextString indentText;
};

LogState& state() {
    static LogState log;
    return log;
}

void setIndentLevel(int64_t level) {
    if (level > INT32_MAX)
        level = INT32_MAX;
    if (level < INT32_MIN)
        level = INT32_MIN;
    state().indentLevel = static_cast<int>(level);
    // No line holds more blanks than this, however deep the level.
    const int64_t blanks = 2 * level;
    state().indentText.fill(static_cast<int>(blanks < kMaxLogLineChars ? blanks : kMaxLogLineChars),
                            ' ');
}

// Creates or empties the log file.
void touchLogFile() {
    if (FILE* file = openShared(state().path.text(), "w"))
        fclose(file);
}

// Appends at most `room` - 1 characters of text to the line at `used`.
int appendBounded(char* line, int used, int room, const char* text) {
    if (!text)
        return used;
    while (used < room - 1 && *text)
        line[used++] = *text++;
    line[used] = '\0';
    return used;
}

} // namespace

void setLogFilePath(const TextString& path) {
    state().path = path;
}

const TextString& logFilePath() {
    return state().path;
}

void initLog() {
    LogState& log = state();
    log.started = true;
    log.startMs = clockMs();
    if (log.path.isEmpty()) {
        TextString folder;
        // Without a readable current folder there is no place to log to.
        if (MVDiskServer::getCurrentDirectory(folder))
            log.path = folder + "/LogFile.txt";
    }
    touchLogFile();
}

void clearLog() {
    touchLogFile();
}

void logPrintf(const char* format, ...) {
    const LogState& log = state();
    // Before initLog the clock has not started: such lines show 0.0.
    const double seconds =
        log.started ? static_cast<double>(clockMs() - log.startMs) / 1000.0 : 0.0;

    char line[kMaxLogLineChars + 1];
    int used = snprintf(line, sizeof line, "%.1fs: ", seconds);
    if (used < 0)
        used = 0;
    if (used > kMaxLogLineChars)
        used = kMaxLogLineChars;
    used = appendBounded(line, used, sizeof line, log.indentText.text());
    if (format && used < kMaxLogLineChars) {
        va_list args;
        va_start(args, format);
        // vsnprintf cuts what does not fit and always ends with NUL inside.
        const int message =
            vsnprintf(line + used, sizeof line - static_cast<size_t>(used), format, args);
        va_end(args);
        if (message > 0)
            used += message < kMaxLogLineChars - used ? message : kMaxLogLineChars - used;
    }

    FILE* file = openShared(log.path.text(), "a");
    if (!file)
        return;
    try {
        std::string bytes;
        appendTextModeBytes(bytes, line, static_cast<size_t>(used));
        bytes += "\r\n";
        fwrite(bytes.data(), 1, bytes.size(), file);
    } catch (const std::bad_alloc&) {
        // The log never stops its caller: the line is lost.
    }
    fclose(file);
}

void logIndent(int n) {
    setIndentLevel(int64_t{state().indentLevel} + n);
}

void logUnindent(int n) {
    const int64_t level = int64_t{state().indentLevel} - n;
    setIndentLevel(level < 0 ? 0 : level);
}

void setLogIndent(int n) {
    setIndentLevel(n < 0 ? 0 : n);
}

int logIndentLevel() {
    return state().indentLevel;
}

LogScope::~LogScope() {
    end();
}

void LogScope::begin(int n) {
    if (active_)
        return;
    logIndent(n);
    active_ = true;
    indentAmount_ = n;
    endText_.release();
}

void LogScope::begin(const TextString& beginText, const TextString& endText, int n) {
    if (active_)
        return;
    if (!beginText.isEmpty())
        logPrintf("%s", beginText.text());
    logIndent(n);
    active_ = true;
    indentAmount_ = n;
    endText_ = endText;
}

void LogScope::end() {
    if (!active_)
        return;
    logUnindent(indentAmount_);
    if (!endText_.isEmpty())
        logPrintf("%s", endText_.text());
    active_ = false;
    indentAmount_ = 0;
    endText_.release();
}

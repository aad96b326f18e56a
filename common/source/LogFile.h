// The process's timed log: one line per event, each written to disk (opened,
// appended, closed) before logPrintf returns, so a failed run can be
// followed afterwards and another program may read or delete the file
// between lines. A line is "<seconds>s: " (one decimal, since initLog), the
// indentation and the message, at most kMaxLogLineChars characters, ended by
// CR LF. The log never reports a failure: a line that cannot be written is
// lost.
#pragma once

#include "TextString.h"

constexpr int kMaxLogLineChars = 2047;

void setLogFilePath(const TextString& path);
const TextString& logFilePath();

// Restarts the clock and empties the file; without a path set it logs to
// "LogFile.txt" in the current folder.
void initLog();
// Empties the file; the clock is not touched.
void clearLog();

// The format is always a literal of the caller's: outside text (a path, a
// layer name) travels only as an argument of "%s". A longer line is cut.
void logPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Indentation of the following lines, two blanks per level. logIndent has
// no lower bound; the other two stop at 0. A level below 1 indents nothing.
void logIndent(int n);
void logUnindent(int n);
void setLogIndent(int n);
int logIndentLevel();

// Indents the log for its own lifetime, with optional lines at its begin
// and end.
class LogScope {
  public:
    LogScope() = default;
    ~LogScope();
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

    // Nothing when already begun.
    void begin(int n);
    void begin(const TextString& beginText, const TextString& endText, int n);
    // Nothing when not begun.
    void end();

  private:
    bool active_ = false;
    int indentAmount_ = 0;
    TextString endText_;
};

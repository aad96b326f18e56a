// Running an application's commands and following its installer: which
// command a key names, what program and parameters it starts, how the
// installer's verdict is read from the install log, and the install list.
// Nothing here starts a program or sleeps by itself: the exports hand in
// the shell and the sleep, so every rule is tested in every build.
#pragma once

#include "AppRegistry.h"
#include "TextString.h"

constexpr const char* kInstallLogFile = "Qev_InstallLog.txt";
constexpr const char* kInstallListFile = "Qev_InstallList.txt";

// The installer's verdict is polled this many times, this far apart.
constexpr int kInstallTries = 300;
constexpr int kInstallTryIntervalMs = 100;

// What QevAppInstall gives Ardune when no installer ever answered.
extern const char* const kInstallTimeoutMessage;
// What it gives when the shell could not start the installer at all (no
// init command, a missing program, a declined elevation).
extern const char* const kInstallNotStartedMessage;

// The locate, init or edit command of app chosen by key ("LOCATE_COMMAND",
// "INIT_COMMAND", "EDIT_COMMAND", ASCII case ignored over the whole key);
// null when the key names none of them.
const TextString* commandForKey(const QevAppInfo& app, const TextString& key);

// A command split at its first double quote: the program before it, kept
// as it stands (a blank before the quote stays part of the name), and the
// parameters from the quote on. Without a quote it is all program and the
// parameters are the null text.
struct CommandParts {
    TextString program;
    TextString parameters;
};
CommandParts splitCommand(const TextString& command);

// A program name from a description file names a file inside its
// application's own folder: no path separator, no drive or stream colon
// and no "..".
bool isProgramNameInsideFolder(const TextString& program);

// How one command is to be started.
struct CommandStart {
    bool exists = false;    // the key names a command and it is not empty
    bool startable = false; // its program stays inside the application's folder
    TextString programPath; // <appsFolder>\<id>\<program>
    TextString parameters;
};
CommandStart planCommand(const QevAppInfo& app, const TextString& key);

// The install files of one application: <appsFolder>\<id>\...
struct InstallFiles {
    TextString log;
    TextString list;
};
InstallFiles installFilesFor(const TextString& appId);

// One look at the install log.
enum class InstallLogState {
    Missing, // it cannot be opened (yet)
    Empty,   // it opens and holds nothing (or its size cannot be told): installed
    Message, // it holds the installer's message, copied into the buffer
};
// A message is copied as raw bytes, at most size - 1 of them, and ended by
// a NUL; a null buffer or a size below 1 receives nothing.
InstallLogState readInstallLog(const TextString& log, char* buffer, int size);

// Appends the key and one LF to the install list, creating it when missing.
// False when the list cannot be opened or written.
bool appendInstallKey(const TextString& list, const TextString& key);

using SleepHook = void (*)(int milliseconds);

// Polls the install log after the installer was handed to the shell: the
// first try at once, then kInstallTries tries in all with `sleep`
// (kInstallTryIntervalMs) after each that finds no log. An empty log
// records the key in the install list and gives 0.0; a message or the
// time-out message goes into the buffer and gives 1.0.
float awaitInstallVerdict(const InstallFiles& files, const TextString& key, char* buffer, int size,
                          SleepHook sleep);

// True when a line of the install list, trimmed of blanks and tabs (and
// line ends), is a prefix of key, ASCII case ignored. Empty lines never match.
bool installListHolds(const char* bytes, size_t size, const TextString& key);
// The same over the list file; a missing or empty list holds nothing.
bool isInstallRecorded(const TextString& list, const TextString& key);

// Steps of the action that belong to shared routines of the product: the
// shared folders, the log, the disk utilities and the return of the layer
// to the hub.
//
// MINIMAL STAND-INS: every function here does just what the action needs,
// with what the common library offers so far. Each comment names the shared
// routine that replaces it; the action only calls through this header.
#pragma once

#include "TextString.h"

#include <vector>

// defaultProjectFolder: "C:\Users\Public\Marovek\QevProjects\Default".
TextString projectFolder();
// defaultProjectFile: projectFolder(), a backslash and the name.
TextString projectFile(const TextString& name);

// setLogFilePath(defaultProjectFile("Qev_PhotoshopPlugin.txt")), then
// initLog(): the log file is emptied and its clock restarted.
void startActionLog();
// logPrintf: appends one line, "<seconds>s: " and the message, CR LF. Outside
// text only ever travels as a "%s" argument.
void actionLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// g_logFilePath.
const TextString& actionLogPath();

// MVDiskServer::getCurrentDirectory, setCurrentDirectory and isDirectory.
TextString currentFolder();
bool setCurrentFolder(const TextString& path);
bool isFolder(const TextString& path);
// MVDiskServer::findFiles(list, pattern, folder, 0, 0): the full path of
// every entry, file or folder, that the pattern names inside folder.
std::vector<TextString> folderEntries(const TextString& folder, const TextString& pattern);

// The return of the layer to the hub. The list of entries becomes an MVArray
// of TextString there.
using ObjectNames = std::vector<TextString>;
// Notes whether Ardune sent this layer (its ".prevAD2PS.obj" copy exists).
void detectReturnToHub(const TextString& objFileName);
void loadPhotoshopSettings();
// Converts each entry's OBJ and hands the work back to Ardune; true when all
// of it was done. Stand-in: true when every entry's OBJ exists.
bool exportObjectsToHub(const ObjectNames& entries);

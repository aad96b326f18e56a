// What the programs and the plug-in on the target-application side need
// before they act: where the exchange files of "Qevmark" are, the project
// folder Ardune named, and the target application's executable. Also the
// path builders only that side uses, and the quoting of command-line paths.
#pragma once

#include "TextString.h"

struct TargetAppSettings {
    TextString projectPathFile; // <hub>\Qev_ProjectPath.txt
    TextString objectPathFile;  // <hub>\Qev_ObjectPath.txt
    TextString objectListFile;  // <hub>\Qev_ObjectList.txt
    TextString projectFolder;   // as readProjectFolder gives it
    TextString appExePath;      // the application's "PATH", unquoted; empty when missing
    bool isLoaded = false;
    TextString commandFile; // 3ds Max only: <apps>\Max\comA2M.dat
};

// The one record of this process (or plug-in module).
TargetAppSettings& targetAppSettings();

// Fills the record for Photoshop. Every field is overwritten; nothing is
// reported: a missing file leaves its field empty.
void loadPhotoshopSettings();

// The same for 3ds Max, with the command file that its sender writes for
// the script inside 3ds Max.
void loadMaxSettings();

// The part every loader shares: the three exchange file paths, and the
// project folder, created (one level) when it does not exist yet.
void loadExchangeSettings(TargetAppSettings& settings);

// Ardune's project folder from its project path file: the text without one
// trailing LF or CR. Empty when the file cannot be read whole as a small
// text file (missing, over 4096 bytes, or holding a CR LF pair).
TextString readProjectFolder(const TextString& projectPathFile);

TextString hubApplicationFile(); // <hub>\Qev_Application.txt
TextString hubProjectPathFile(); // <hub>\Qev_ProjectPath.txt
// <apps>\name; callers append a sub-path that starts with '/'.
TextString appsFolderFile(const TextString& name);

// Ardune's executable path from the hub's "Qev_Config.txt", with up to two
// pairs of surrounding double quotes removed; empty when file or key is
// missing.
TextString readHubPath();

// wrap + text + wrap: a path passed as one quoted argument.
TextString surroundWith(const TextString& text, const TextString& wrap);

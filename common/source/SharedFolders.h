// The shared folder tree under the fixed root "C:\Users\Public\Marovek" and
// the builders of the paths of its files. The folder texts are built once
// when the module loads and never change; none ends with a separator.
#pragma once

#include "TextString.h"

const TextString& rootFolder();           // C:\Users\Public\Marovek
const TextString& pathSeparator();        // the backslash the builders join with
const TextString& appsFolder();           // <root>\QevApps
const TextString& hubFolder();            // <root>\Qevmark
const TextString& projectsFolder();       // <root>\QevProjects
const TextString& defaultProjectFolder(); // <root>\QevProjects\Default

// A double quote, the text, a double quote.
TextString quoteText(const TextString& text);
// Without its first and last byte when the text starts and ends with a
// double quote (one quote alone gives the null text); else a copy.
TextString unquoteText(const TextString& text);

TextString hubObjectPathFile();             // <hub>\Qev_ObjectPath.txt
TextString hubObjectListFile();             // <hub>\Qev_ObjectList.txt
TextString hubFile(const TextString& name); // <hub>\name
TextString defaultProjectFile(const TextString& name);
TextString appFile(const TextString& id, const TextString& name); // <apps>\id\name

// The executable path stored quoted under "PATH" in an application's
// "Qev_Config.txt"; found (may be null) as the settings reader sets it.
TextString readAppPath(const TextString& id, bool* found);
// Stores the path quoted; true when the file was written.
bool writeAppPath(const TextString& id, const TextString& path);
// The same for Ardune's path in the hub's "Qev_Config.txt".
bool writeHubPath(const TextString& path);

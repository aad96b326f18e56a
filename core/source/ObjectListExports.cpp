// The object list that Ardune keeps and walks, the object and project paths
// it exchanges through "Qevmark", and the texture of the first object.
#include "AtomicFile.h"
#include "ConfigFile.h"
#include "ExportGuard.h"
#include "FileOpen.h"
#include "HubBuffers.h"
#include "HubEntryPoint.h"
#include "ModuleState.h"
#include "ObjectList.h"
#include "QevTexturePath.h"
#include "SharedFolders.h"
#include "SmallFiles.h"
#include "TargetAppSettings.h"

#include <string>

namespace {

// The whole content, or nothing: the old file stays when any step fails.
bool replaceWhole(const TextString& path, const std::string& bytes) {
    AtomicFileWriter writer(path);
    // commit runs only after write returned true, so a write that failed is never committed.
    return writer.write(bytes.data(), bytes.size()) && writer.commit();
}

float reloadObjectList() {
    // The list is emptied before the read, so the result is only what readObjectList added. The
    // float result is the new entry count, and readObjectList's own outcome is not checked.
    ObjectEntries& list = moduleState().objectList;
    list.clear();
    readObjectList(hubObjectListFile(), list);
    return static_cast<float>(list.size());
}

} // namespace

// Mode "wb" creates the list file or cuts it to zero bytes. The export returns 1.0 only when both
// the open and the close succeed.
QEV_HUB_EXPORT(ClearQevObjectList) {
    return guardedExport(0.0f, [&] {
        FILE* file = openShared(hubObjectListFile().text(), "wb");
        if (!file)
            return 0.0f;
        return fclose(file) == 0 ? 1.0f : 0.0f;
    });
}

// Appends the entry and a newline at the end of the list file; mode "ab" creates a missing file.
// The result is 0.0 whether or not the file opened.
QEV_HUB_EXPORT(AddQevObjectToList) {
    return guardedExport(0.0f, [&] {
        const TextString entry = argumentText(text);
        if (FILE* file = openShared(hubObjectListFile().text(), "ab")) {
            fwrite(entry.text() ? entry.text() : "", 1, static_cast<size_t>(entry.length()), file);
            fputc('\n', file);
            fclose(file);
        }
        return 0.0f;
    });
}

// Puts the entry in front of the existing list, unlike AddQevObjectToList, which appends. For
// example, entry "a" and old content "b\nc\n" give "a\nb\nc\n", written with replaceWhole.
QEV_HUB_EXPORT(AddQevObject) {
    return guardedExport(0.0f, [&] {
        const TextString entry = argumentText(text);
        std::string old;
        // A missing list is not created here.
        if (!readWholeFile(hubObjectListFile(), old))
            return 0.0f;
        std::string bytes(entry.text() ? entry.text() : "");
        bytes += '\n';
        bytes += old;
        return replaceWhole(hubObjectListFile(), bytes) ? 1.0f : 0.0f;
    });
}

// Moves the first entry of the list file into the object path file and writes the remaining
// entries back. The result is 1.0 only when both replacements succeed.
QEV_HUB_EXPORT(ExtractQevObject) {
    return guardedExport(0.0f, [&] {
        std::string list;
        if (!readWholeFile(hubObjectListFile(), list))
            return 0.0f;
        TextString entry;
        std::string rest;
        if (!takeFirstObject(list, entry, rest))
            return 0.0f;
        // The path first: when it cannot be written the entry stays in the
        // list, and Ardune, told 0.0, never takes an old path for this one.
        const std::string path(entry.text() ? entry.text() : "");
        if (!replaceWhole(hubObjectPathFile(), path))
            return 0.0f;
        // The rest is written only after the path file holds the entry.
        return replaceWhole(hubObjectListFile(), rest) ? 1.0f : 0.0f;
    });
}

QEV_HUB_EXPORT(ReadQevObjectList) {
    // Loads the list file into moduleState's list, which GetQevObjectPath then reads, and returns
    // the entry count.
    return guardedExport(0.0f, [&] { return reloadObjectList(); });
}

// Reads the list loaded by the last ReadQevObjectList, not the file. An index that indexFromNumber
// rejects leaves buffer1 as it was. The result is always 0.0.
QEV_HUB_EXPORT(GetQevObjectPath) {
    return guardedExport(0.0f, [&] {
        const ObjectEntries& list = moduleState().objectList;
        int index = 0;
        if (indexFromNumber(number, static_cast<int>(list.size()), index))
            returnText(list[static_cast<size_t>(index)], buffer1, size1);
        return 0.0f;
    });
}

QEV_HUB_EXPORT(ReleaseQevObjectList) {
    return guardedExport(0.0f, [&] {
        // Swapping with an empty vector also gives back the list's capacity, which clear alone
        // would keep.
        ObjectEntries().swap(moduleState().objectList);
        return 0.0f;
    });
}

QEV_HUB_EXPORT(GetFirstObjectTextureFileName) {
    return guardedExport(-1.0f, [&] {
        // This check guarantees that front() below sees at least one entry, since the reload
        // leaves the list empty exactly when it returns 0.
        if (reloadObjectList() == 0.0f)
            return -1.0f;
        TextString texture;
        // The mesh path is the first entry with ".qev" appended.
        const TextString mesh = moduleState().objectList.front() + TextString(".qev");
        if (!readQevTexturePath(mesh, texture) || texture.isEmpty())
            return -1.0f;
        // Backslashes become forward slashes, so "tex\a.png" is returned as "tex/a.png".
        texture.replaceChars("\\", '/');
        returnText(texture, buffer1, size1);
        return 0.0f;
    });
}

QEV_HUB_EXPORT(ReadQevProjectPath) {
    return guardedExport(0.0f, [&] {
        TextString text;
        // The result of readTextFile is not checked. An empty folder from projectFolderFromText
        // leaves buffer1 as it was.
        readTextFile(hubProjectPathFile(), text);
        const TextString folder = projectFolderFromText(text);
        if (!folder.isEmpty())
            returnText(folder, buffer1, size1);
        return 0.0f;
    });
}

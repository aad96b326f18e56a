// The Modo test host as a program: loads a plug-in module and recognizes or
// loads a file with it, as Modo does when a file is opened.
//   ModoHost MODULE recognize FILE
//   ModoHost MODULE load FILE
//   ModoHost MODULE edit FILE COUNT DX DY DZ
// "edit" plays the artist of the round trip: opens the file with the loader,
// moves the group of its first COUNT points by (DX, DY, DZ), keeps the UVs
// and saves the mesh over the same file with the saver.
// Prints the result code, the module's log and the scene built; the exit
// code is 0 when the call succeeded, 1 when it failed, 2 on wrong usage.
#include "ModoHost.h"
#include "ModoModuleFile.h"
#include "ModoSceneText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The artist's edit: the first count points of the first mesh move by the
// offset; nothing else changes. The mesh is selected for the save.
bool moveGroup(ModoScene& scene, const char* const* args) {
    const std::vector<LxItemId> meshes = scene.itemsOfType("mesh");
    if (meshes.empty())
        return false;
    ModoMesh& mesh = scene.mesh(meshes[0]);
    const unsigned count = std::min<unsigned>(strtoul(args[0], nullptr, 10), mesh.pointCount());
    const float offset[3] = {strtof(args[1], nullptr), strtof(args[2], nullptr),
                             strtof(args[3], nullptr)};
    for (unsigned point = 0; point < count; ++point)
        for (int axis = 0; axis < 3; ++axis)
            mesh.points[point][axis] += offset[axis];
    printf("moved %u of %u points\n", count, mesh.pointCount());
    scene.itemSelection = {meshes[0]};
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool edit = argc == 8 && std::string(argv[2]) == "edit";
    if (argc != 4 && !edit) {
        fprintf(stderr, "usage: ModoHost MODULE recognize|load FILE\n"
                        "       ModoHost MODULE edit FILE COUNT DX DY DZ\n");
        return 2;
    }
    const std::string command = argv[2];
    ModoModuleFile file(argv[1]);
    if (!file.entry()) {
        printf("no module entry in %s\n", argv[1]);
        return 1;
    }
    LxResult result = kLxFailed;
    ModoScene scene;
    {
        ModoHost host(file.entry());
        if (command == "recognize") {
            std::string type;
            result = host.recognize(argv[3], &type);
            printf("recognize 0x%08X %s\n", result, type.c_str());
        } else if (command == "load") {
            result = host.load(argv[3], scene);
            printf("load 0x%08X\n", result);
        } else if (edit) {
            result = host.load(argv[3], scene);
            printf("load 0x%08X\n", result);
            if (!lxFailed(result)) {
                result = moveGroup(scene, argv + 4) ? host.save(scene, argv[3]) : kLxFailed;
                printf("save 0x%08X\n", result);
            }
        } else {
            return 2;
        }
        for (const std::string& line : host.logLines())
            printf("log %s\n", line.c_str());
    }
    if (!edit)
        fputs(describeScene(scene).c_str(), stdout);
    fflush(stdout);
    return lxFailed(result) ? 1 : 0;
}

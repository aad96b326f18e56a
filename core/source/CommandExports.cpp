// The command exports: starting a program or an application's command
// through the shell, and the install protocol with its installer.
#include "AppCommands.h"
#include "ExportGuard.h"
#include "HubBuffers.h"
#include "HubEntryPoint.h"
#include "ModuleState.h"
#include "SharedFolders.h"
#include "SmallFiles.h"

namespace {

using Launcher = bool (*)(const TextString& path, const TextString& parameters);

enum class CommandRun { NoCommand, NotStarted, HandedToShell };

CommandRun startAppCommand(const QevAppInfo& app, const TextString& key, Launcher launch) {
    const CommandStart start = planCommand(app, key);
    if (!start.exists)
        return CommandRun::NoCommand;
    if (start.startable && launch(start.programPath, start.parameters))
        return CommandRun::HandedToShell;
    return CommandRun::NotStarted;
}

// 0.0 once a command was handed on, whether or not the shell started it;
// -1.0 when the key, the index or the command names nothing.
float runAppCommand(const char* key, double number, Launcher launch) {
    const QevAppInfo* app = appForNumber(moduleState().appTable, number);
    if (!app)
        return -1.0f;
    return startAppCommand(*app, argumentText(key), launch) == CommandRun::NoCommand ? -1.0f : 0.0f;
}

} // namespace

QEV_HUB_EXPORT(OpenQevApplication) {
    return guardedExport(0.0f, [&] {
        launchFile(argumentText(text), bufferText(buffer1, size1));
        return 0.0f;
    });
}

QEV_HUB_EXPORT(CallQevAppCommand) {
    return guardedExport(-1.0f, [&] { return runAppCommand(text, number, launchFile); });
}

QEV_HUB_EXPORT(CallQevAppCommandAsAdmin) {
    return guardedExport(-1.0f, [&] { return runAppCommand(text, number, launchFileAsAdmin); });
}

QEV_HUB_EXPORT(QevAppInstall) {
    return guardedExport(1.0f, [&] {
        const QevAppInfo* app = appForNumber(moduleState().appTable, number);
        if (!app)
            return 1.0f;
        const InstallFiles files = installFilesFor(app->id);
        deleteFile(files.log);
        // A verdict left from an earlier run that cannot be removed would be
        // read as this run's: report the failure instead of starting.
        if (readInstallLog(files.log, nullptr, 0) != InstallLogState::Missing) {
            returnText(kInstallTimeoutMessage, buffer1, size1);
            return 1.0f;
        }
        // The installer needs administrator rights to write into the
        // application's own folders. One that never started writes no
        // verdict: waiting for it would only hold Ardune.
        if (startAppCommand(*app, TextString("INIT_COMMAND"), launchFileAsAdmin) !=
            CommandRun::HandedToShell) {
            returnText(kInstallNotStartedMessage, buffer1, size1);
            return 1.0f;
        }
        return awaitInstallVerdict(files, argumentText(text), buffer1, size1, sleepMs);
    });
}

QEV_HUB_EXPORT(QevAppIsInstalled) {
    return guardedExport(0.0f, [&] {
        const QevAppInfo* app = appForNumber(moduleState().appTable, number);
        if (!app)
            return 0.0f;
        return isInstallRecorded(installFilesFor(app->id).list, argumentText(text)) ? 1.0f : 0.0f;
    });
}

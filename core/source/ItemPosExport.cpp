// SetItemPos: moves one of Ardune's interface items next to another. The
// work is Ardune's own tables' (HubItemTree); nothing here calls Windows.
#include "ExportGuard.h"
#include "HubBuffers.h"
#include "HubEntryPoint.h"
#include "HubItemTree.h"

QEV_HUB_EXPORT(SetItemPos) {
    return guardedExport(-1.0f, [&] {
        return setItemPos(argumentText(text), number, bufferText(buffer1, size1), context);
    });
}

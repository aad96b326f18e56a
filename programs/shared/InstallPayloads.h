// The files that the installers copy from their application's folder under
// "QevApps" (appFile), as paths below that folder, and who makes each one.
//
// scripts/check-dist.sh reads this header to check an install tree, so an
// installer takes every name it copies from here, and each payload stays
// one line of exactly this form:
//   constexpr InstallPayload kName{"<application id>", "<path>", PayloadKind::<kind>};
#pragma once

enum class PayloadKind {
    Pe32,       // a 32-bit deliverable of ours, in every install tree
    Pe64,       // a 64-bit deliverable of ours, in every install tree
    AppOwnFile, // the application's own script or data; a deployment puts it in
};

struct InstallPayload {
    const char* appId;
    const char* path;
    PayloadKind kind;
};

// clang-format off
constexpr InstallPayload kMaxStartupMacro{"Max", "Macro_Qev.ms", PayloadKind::AppOwnFile};
constexpr InstallPayload kCinema4DReturnScript{"Cinema4D", "QevmarkFromCinema4D.csc", PayloadKind::AppOwnFile};
constexpr InstallPayload kMayaStartupScript{"Maya", "QevScript.mel", PayloadKind::AppOwnFile};
constexpr InstallPayload kPhotoshopPlugIn32{"Photoshop", "QevPlugIn.8li", PayloadKind::Pe32};
constexpr InstallPayload kPhotoshopPlugIn64{"Photoshop", "QevPlugIn64.8li", PayloadKind::Pe64};
constexpr InstallPayload kModoConfig{"Modo", "Qev_Cat401.cfg", PayloadKind::AppOwnFile};
// The one Modo build that is shipped: 64-bit Modo 401 to 500.
constexpr InstallPayload kModoPlugIn{"Modo", "Modo401 - 64bits/qevio.lx", PayloadKind::Pe64};
// clang-format on

/* The action suites an automation plug-in uses to ask Photoshop for
 * properties and to play events: descriptors (key/value records),
 * references (what a request is about) and the action control. Only the
 * operations the plug-in calls are declared. */
#ifndef PS_ACTION_SUITES_H
#define PS_ACTION_SUITES_H

#include "PsHandleSuite.h"
#include "PsPluginBasics.h"

typedef struct PsDescriptorData* PsActionDescriptor;
typedef struct PsReferenceData* PsActionReference;

typedef PsFourCC PsKeyID;
typedef PsFourCC PsTypeID;
typedef PsFourCC PsClassID;
typedef PsFourCC PsEnumTypeID;
typedef PsFourCC PsEnumID;

/* How Play shows the event's dialog. */
typedef int32_t PsDialogOptions;
enum { kPsDialogDisplay = 0, kPsDialogDontDisplay = 1, kPsDialogSilent = 2 };

#define kPsActionDescriptorSuite "df135115-c769-11d0-8079-00c04fd7ec47"
#define kPsActionDescriptorSuiteVersion 3
#define kPsActionControlSuite "bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee"
#define kPsActionControlSuiteVersion 2
#define kPsActionReferenceSuite "df135117-c769-11d0-8079-00c04fd7ec47"
#define kPsActionReferenceSuiteVersion 3

typedef struct PsActionDescriptorSuite {
    PsError(PS_API* Make)(PsActionDescriptor* descriptor);
    PsError(PS_API* Free)(PsActionDescriptor descriptor);
    PsError(PS_API* HasKey)(PsActionDescriptor descriptor, PsKeyID key, PsBool* hasKey);
    PsError(PS_API* GetType)(PsActionDescriptor descriptor, PsKeyID key, PsTypeID* type);
    PsError(PS_API* PutInteger)(PsActionDescriptor descriptor, PsKeyID key, int32_t value);
    /* The descriptor refers to the handle's bytes (a path and its NUL). */
    PsError(PS_API* PutAlias)(PsActionDescriptor descriptor, PsKeyID key, PsHandle alias);
    /* The length of the text without its NUL. */
    PsError(PS_API* GetStringLength)(PsActionDescriptor descriptor, PsKeyID key, uint32_t* length);
    /* Copies the text and its NUL; maxLength counts the NUL. */
    PsError(PS_API* GetString)(PsActionDescriptor descriptor, PsKeyID key, char* text,
                               uint32_t maxLength);
} PsActionDescriptorSuite;

typedef struct PsActionControlSuite {
    /* Plays an event; *result receives a descriptor the caller frees, or null. */
    PsError(PS_API* Play)(PsActionDescriptor* result, PsTypeID event, PsActionDescriptor descriptor,
                          PsDialogOptions options);
    /* Answers a request; *result receives a descriptor the caller frees. */
    PsError(PS_API* Get)(PsActionDescriptor* result, PsActionReference reference);
    PsError(PS_API* StringIDToTypeID)(const char* stringID, PsTypeID* typeID);
} PsActionControlSuite;

typedef struct PsActionReferenceSuite {
    PsError(PS_API* Make)(PsActionReference* reference);
    PsError(PS_API* Free)(PsActionReference reference);
    PsError(PS_API* PutProperty)(PsActionReference reference, PsClassID desiredClass, PsKeyID key);
    PsError(PS_API* PutEnumerated)(PsActionReference reference, PsClassID desiredClass,
                                   PsEnumTypeID type, PsEnumID value);
} PsActionReferenceSuite;

/* Keys, classes, types and enumerations of the requests the plug-in makes. */
#define kPsKeyName ((PsKeyID)'Nm  ')
#define kPsKeyFileReference ((PsKeyID)'FilR')
#define kPsClassProperty ((PsClassID)'Prpr')
#define kPsClassLayer ((PsClassID)'Lyr ')
#define kPsTypeOrdinal ((PsEnumTypeID)'Ordn')
#define kPsEnumTarget ((PsEnumID)'Trgt')
#define kPsTypeText ((PsTypeID)'TEXT')

#endif

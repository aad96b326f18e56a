/* What an automation plug-in receives from Photoshop at its entry: the
 * message data with the basic suite, through which every other suite is
 * acquired. Only the members and operations the plug-in uses are declared;
 * the host's own header can take this file's place. */
#ifndef PS_PLUGIN_BASICS_H
#define PS_PLUGIN_BASICS_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define PS_API __cdecl
#else
#define PS_API
#endif

/* Four-character codes are 32-bit values written as 'abcd' (first character
 * in the most significant byte). */
typedef uint32_t PsFourCC;

/* A 32-bit error code: 0 is success. */
typedef int32_t PsError;
typedef int32_t PsBool;

enum {
    kPsNoError = 0,
    kPsErrMemory = -108,   /* a handle could not be allocated */
    kPsErrNilHandle = -109 /* a handle gave no memory to write to */
};
#define kPsErrParameter ((PsError)0x5061726D) /* 'Parm' */

typedef struct PsBasicSuite {
    /* Fills *suite with the suite registered under name in that version. */
    PsError(PS_API* AcquireSuite)(const char* name, int32_t version, const void** suite);
    PsError(PS_API* ReleaseSuite)(const char* name, int32_t version);
    /* Nonzero when the two tokens (caller or selector texts) are equal. */
    PsBool(PS_API* IsEqual)(const char* token1, const char* token2);
} PsBasicSuite;

/* The message data every entry call carries, whatever its selector. */
typedef struct PsMessageData {
    PsBasicSuite* basic;
} PsMessageData;

/* The automation entry: caller and selector are NUL-terminated texts,
 * message points to the message data. */
typedef PsError(PS_API* PsAutomationEntry)(const char* caller, const char* selector, void* message);

#define kPsCallerPhotoshop "PS Photoshop"
#define kPsSelectorDoIt "Do It"

#endif

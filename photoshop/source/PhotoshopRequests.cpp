/*
 * Makes the two requests, reading the target layer's name and playing the export3DModel event.
 * Each one gets every suite it uses first, then chains its steps so the first nonzero error skips
 * the rest, and frees what it made on every path. Helpers read a text key, copy text into a new
 * handle, and put an integer under a key looked up by its string ID.
 */
#include "PhotoshopRequests.h"

#include "HostSuites.h"

#include <cstring>

namespace {

// Room for 255 characters and the NUL.
constexpr uint32_t kNameBufferSize = 256;

// Copies the descriptor's name into name (kNameBufferSize bytes) when it
// holds one as text.
PsError readName(const PsActionDescriptorSuite& descriptors, PsActionDescriptor result,
                 char* name) {
    PsBool hasName = 0;
    PsError error = descriptors.HasKey(result, kPsKeyName, &hasName);
    // A missing name is not an error: the zero code comes back and name stays as the caller left
    // it.
    if (error != kPsNoError || !hasName)
        return error;
    PsTypeID type = 0;
    error = descriptors.GetType(result, kPsKeyName, &type);
    // A name of another type also returns the zero code without touching name.
    if (error != kPsNoError || type != kPsTypeText)
        return error;
    uint32_t length = 0;
    error = descriptors.GetStringLength(result, kPsKeyName, &length);
    if (error != kPsNoError)
        return error;
    // A name of 256 or more characters would not fit with its NUL, so it is rejected with 'Parm'
    // rather than cut.
    if (length >= kNameBufferSize)
        return kPsErrParameter;
    error = descriptors.GetString(result, kPsKeyName, name, kNameBufferSize);
    // Ends the buffer with a NUL whatever GetString copied.
    name[kNameBufferSize - 1] = '\0';
    return error;
}

// A new handle holding text and its NUL.
PsError makeTextHandle(const PsHandleSuite& handles, const char* text, PsHandle& handle) {
    const size_t size = strlen(text) + 1;
    // The handle's size is an int32_t, so the text and its NUL may not exceed 0x7FFFFFFF bytes.
    if (size > 0x7FFFFFFF)
        return kPsErrParameter;
    handle = handles.New(static_cast<int32_t>(size));
    if (!handle)
        return kPsErrMemory;
    char* address = nullptr;
    PsBool oldLock = 0;
    handles.SetLock(handle, 1, &address, &oldLock);
    const bool locked = address != nullptr;
    // Copying needs the locked address. A handle with no bytes is still unlocked and reported as
    // kPsErrNilHandle, and the caller still disposes of it.
    if (locked)
        memcpy(address, text, size);
    char* unlocked = nullptr;
    handles.SetLock(handle, 0, &unlocked, &oldLock);
    return locked ? kPsNoError : kPsErrNilHandle;
}

PsError putIntegerByName(const PsActionControlSuite& control,
                         const PsActionDescriptorSuite& descriptors, PsActionDescriptor descriptor,
                         const char* keyName, int32_t value) {
    PsTypeID key = 0;
    // The key's ID is looked up from its string form on every call.
    const PsError error = control.StringIDToTypeID(keyName, &key);
    if (error != kPsNoError)
        return error;
    return descriptors.PutInteger(descriptor, key, value);
}

} // namespace

TextString targetLayerName() {
    // Every suite first: none may turn out missing while something is held.
    const PsActionReferenceSuite& references = referenceSuite();
    const PsActionControlSuite& control = controlSuite();
    const PsActionDescriptorSuite& descriptors = descriptorSuite();

    // Starts empty, so a failed request leaves no stale bytes behind.
    char name[kNameBufferSize] = "";
    PsActionReference reference = nullptr;
    PsActionDescriptor result = nullptr;
    PsError error = references.Make(&reference);
    if (error == kPsNoError)
        error = references.PutProperty(reference, kPsClassProperty, kPsKeyName);
    if (error == kPsNoError)
        error = references.PutEnumerated(reference, kPsClassLayer, kPsTypeOrdinal, kPsEnumTarget);
    if (error == kPsNoError)
        error = control.Get(&result, reference);
    // A successful Get with a null result leaves name empty.
    if (error == kPsNoError && result)
        error = readName(descriptors, result, name);
    if (reference)
        references.Free(reference);
    if (result)
        descriptors.Free(result);
    // Any error empties name, including readName's 'Parm' or a failed GetString that wrote part of
    // it.
    if (error != kPsNoError)
        name[0] = '\0';
    return TextString(name);
}

PsError exportLayerAs3DModel(const char* objPath, int32_t formatChoice) {
    const PsActionDescriptorSuite& descriptors = descriptorSuite();
    const PsHandleSuite& handles = handleSuite();
    const PsActionControlSuite& control = controlSuite();

    PsActionDescriptor descriptor = nullptr;
    PsActionDescriptor result = nullptr;
    PsHandle alias = nullptr;
    PsTypeID event = 0;
    PsError error = descriptors.Make(&descriptor);
    if (error == kPsNoError)
        error = makeTextHandle(handles, objPath ? objPath : "", alias);
    if (error == kPsNoError)
        error = descriptors.PutAlias(descriptor, kPsKeyFileReference, alias);
    if (error == kPsNoError)
        error = putIntegerByName(control, descriptors, descriptor, "keyEcmaChoice", 1);
    if (error == kPsNoError)
        error = putIntegerByName(control, descriptors, descriptor, "keyFormatChoice", formatChoice);
    if (error == kPsNoError)
        error = control.StringIDToTypeID("export3DModel", &event);
    if (error == kPsNoError)
        error = control.Play(&result, event, descriptor, kPsDialogSilent);
    // The result, the descriptor and the handle are each freed only if made, whichever step
    // failed; a result from a failed Play is freed too.
    if (result)
        descriptors.Free(result);
    if (descriptor)
        descriptors.Free(descriptor);
    if (alias)
        handles.Dispose(alias);
    return error;
}

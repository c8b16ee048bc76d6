// Late-bound automation: an object made from a class name and a type library
// file, its members called by name through IDispatch in the user's default
// locale. Texts cross as automation strings, UTF-16 as they are. Needs OLE
// initialised on the calling thread.
#pragma once

#include <string_view>

#include "win/handles.h"

namespace automation {

// `text` as an automation string; the empty text is the null string.
handles::UniqueBstr ToBstr(std::wstring_view text);

// Makes `value` hold `text` as an automation string (VT_BSTR).
void SetText(handles::UniqueVariant& value, std::wstring_view text);

// Makes `value` hold a 32-bit integer (VT_I4).
void SetInt(handles::UniqueVariant& value, int number);

// Creates an object of `className`: from its entry in the type library
// `libraryFile` when the name is no "{class id}" and the file is given,
// otherwise (or when that fails) from the registered program or class id;
// then starts it with OleRun. A library named without a folder is taken
// from the system folder only, never searched for; it is loaded without
// being registered, whatever its name. On success the slot's previous object is released and
// the new one kept there; on failure the slot is left alone.
HRESULT CreateObject(std::wstring_view className, std::wstring_view libraryFile,
                     handles::ComPtr<IDispatch>* slot);

// Calls method `name` with `args` (in the order the method lists them).
// `result` may be null.
HRESULT Call(IDispatch* object, std::wstring_view name, const VARIANT* args, unsigned count, VARIANT* result);

// Calls method `name` and takes its result as an object: empty when the call
// fails or gives no object.
handles::ComPtr<IDispatch> CallForObject(IDispatch* object, std::wstring_view name, const VARIANT* args,
                                         unsigned count);

// Writes property `name`.
HRESULT PutProperty(IDispatch* object, std::wstring_view name, const VARIANT& value);

}  // namespace automation

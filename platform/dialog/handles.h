// Handles of the system's window objects, opaque above the framework: only the framework's own
// code on each system knows the window, icon, paint context or menu behind one.
#pragma once

struct WindowObject;
using WindowHandle = WindowObject*;  // a dialog's window or one of its controls

struct IconObject;
using HICON = const IconObject*;

struct DeviceContextObject;
using HDC = DeviceContextObject*;

struct MenuObject;
using MenuHandle = MenuObject*;

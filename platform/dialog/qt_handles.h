// The Qt objects behind the framework's handles, for the Qt build's own code and its tests.
#pragma once

#include "platform/dialog/dialog.h"
#include "platform/dialog/handles.h"

#include <QDialog>
#include <QWidget>

class QIcon;
class QPainter;

inline QWidget* QtWidget(WindowHandle handle) { return reinterpret_cast<QWidget*>(handle); }
inline WindowHandle HandleOf(QWidget* widget) { return reinterpret_cast<WindowHandle>(widget); }

inline QWidget* QtDlgItem(const CDialog& dialog, int id) { return QtWidget(dialog.GetDlgItem(id)); }
// The dialog's window while it exists; nullptr otherwise.
inline QDialog* QtWindow(const CDialog& dialog)
{
    return static_cast<QDialog*>(QtWidget(dialog.GetSafeHwnd()));
}

inline const QIcon* QtIcon(HICON icon) { return reinterpret_cast<const QIcon*>(icon); }
inline HICON IconHandle(const QIcon* icon) { return reinterpret_cast<HICON>(icon); }

inline QPainter* QtPainter(HDC dc) { return reinterpret_cast<QPainter*>(dc); }
inline HDC DcHandle(QPainter* painter) { return reinterpret_cast<HDC>(painter); }

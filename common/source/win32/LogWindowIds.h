// Resource and command ids of the log window; shared with LogWindow.rc.
#pragma once

#define IDR_LOG_WINDOW_MENU 102
#define IDC_LOG_WINDOW_EDIT 101
#define IDM_LOG_WINDOW_EXIT 40001
#define IDM_LOG_WINDOW_OPEN 40002
#define IDM_LOG_WINDOW_SAVE 40003
#define IDM_LOG_WINDOW_CLEAR 40004

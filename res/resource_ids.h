// Numeric ids of the application's resources and commands. One table for the
// whole program: the shell routes commands by these numbers, and the resource
// tables (strings, menus, toolbar, icons) are keyed by them. Each id has one
// value used by every table and by the framework's own commands (About, Exit),
// so that a command id means the same thing everywhere.
#pragma once

// Toolbar commands, handled by the view.
constexpr unsigned ID_PAGE_FIRST = 32771;
constexpr unsigned ID_PAGE_PREV = 32773;
constexpr unsigned ID_PAGE_LAST = 32774;
constexpr unsigned ID_PAGE_NEXT = 32775;
constexpr unsigned ID_ZOOM_IN = 32777;
constexpr unsigned ID_ZOOM_OUT = 32778;
// Fit to window, from the keyboard; handled by the view.
constexpr unsigned ID_ZOOM_FIT = 32779;
// The view's other commands have ids of their own range, made from their names
// (shell/view_keys.h: CommandIdOf).

// The main frame's own commands, from the keyboard and the system menu.
constexpr unsigned ID_GO_TO_PAGE = 32782;         // focus the page number entry
constexpr unsigned ID_FILE_NEXT = 32783;          // the next image file of the folder
constexpr unsigned ID_FILE_PREV = 32784;          // the previous image file of the folder
constexpr unsigned ID_VIEW_FULL_SCREEN = 32785;   // full screen on or off
constexpr unsigned ID_LEAVE_FULL_SCREEN = 32786;  // back from full screen; nothing otherwise
constexpr unsigned ID_VIEW_THUMBNAILS = 32787;    // the thumbnails pane shown or hidden
constexpr unsigned ID_FILE_OPEN = 57601;          // the file dialog
constexpr unsigned ID_FILE_PRINT = 57607;         // the print dialog
constexpr unsigned ID_FILE_EXPORT = 32795;        // pages written to TIFF, PDF or PNG
constexpr unsigned ID_FILE_SAVE_COPY = 57611;     // the whole file saved as stored
constexpr unsigned ID_EDIT_COPY = 57634;          // the page shown on the clipboard

// Application commands.
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;

// The document template: its string, the main frame's menu, the application
// icon and the toolbar all share this id.
constexpr unsigned IDR_MAINFRAME = 128;

// Menus for the object-server roles (open editing and in-place activation).
// Nothing shows them; they are kept so the tables stay complete.
constexpr unsigned IDR_TavikViewTYPE_SRVR_EMB = 6;
constexpr unsigned IDR_TavikViewTYPE_SRVR_IP = 4;

// The About box.
constexpr unsigned IDD_ABOUTBOX = 100;

// The document icon group (the second icon of the executable).
constexpr unsigned IDI_DOCUMENT = 130;

// Strings. IDP_OLE_INIT_FAILED shares its number with IDD_ABOUTBOX: strings and
// dialogs are separate tables.
constexpr unsigned IDP_OLE_INIT_FAILED = 100;
constexpr unsigned AFX_IDS_APP_TITLE = 57344;
constexpr unsigned AFX_IDS_IDLEMESSAGE = 57345;
constexpr unsigned AFX_IDS_APP_TITLE_EMBEDDING = 57347;
constexpr unsigned AFX_IDS_OBJ_TITLE_INPLACE = 57349;
constexpr unsigned AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
constexpr unsigned AFX_IDP_UNREG_DONE = 61707;
constexpr unsigned AFX_IDP_UNREG_FAILURE = 61708;
constexpr unsigned AFX_IDP_FAILED_TO_AUTO_REGISTER = 61834;

// Child window ids of the main frame's bars.
constexpr unsigned AFX_IDW_TOOLBAR = 59392;
constexpr unsigned AFX_IDW_REBAR = 59396;

// Window commands of the frame's own system menu. The values follow the usual
// system-command numbering (multiples of 16 from 0xF000), so they never collide
// with the application's commands above.
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr unsigned SC_MAXIMIZE = 0xF030;
constexpr unsigned SC_CLOSE = 0xF060;
constexpr unsigned SC_RESTORE = 0xF120;

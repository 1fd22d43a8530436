// The application's icons from the Qt resource system.
#pragma once

#include <QIcon>

// Icon group `id`: IDR_MAINFRAME (the application) or IDI_DOCUMENT (the
// document type), each with images of 256, 48, 32, 24 and 16 pixels. A null
// icon for any other id.
QIcon LoadIconResource(unsigned id);

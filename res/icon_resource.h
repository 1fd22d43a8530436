// The application's icons from the Qt resource system.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// Icon group `id`: IDR_MAINFRAME (the application) or IDI_DOCUMENT (the
// document type), each with images of 256, 48, 32, 24 and 16 pixels. A null
// icon for any other id.
QIcon LoadIconResource(unsigned id);

// A PNG picture of the resources, read by Qt's built-in PNG reader alone. Asked
// without a format, Qt's reader would first load every image-format plugin
// installed to let each inspect the file, which costs a start-up tens of
// milliseconds and several megabytes. A null image when it cannot be read.
QImage LoadPngResource(const QString& path);

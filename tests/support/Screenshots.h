#pragma once

#include <QSize>
#include <QString>

namespace Testing {

// Pictures of pages for a reviewer, taken when OSTREL_SCREENSHOTS names a folder: the phone family
// (OSTREL_DEVICE_FAMILY=Windows.Mobile) in portrait and landscape, the desktop at a desktop size.

// The folder OSTREL_SCREENSHOTS names; empty when no pictures are asked for.
QString screenshotFolder();
// Adds the column "size" and one row per window size of the device family.
void addScreenshotRows();
// "<folder>/pages-<name>-<width>x<height>.png"; empty when no folder is named.
QString screenshotPath(const QString &name, QSize size);

} // namespace Testing

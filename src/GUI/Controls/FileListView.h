#pragma once

#include "GUI/Controls/FileItemsControl.h"

namespace Corvane::GUI::Controls {

// The list presentation of a pane's items: one row per item with its picture, name, size and date.
class FileListView : public FileItemsControl {
    Q_OBJECT
public:
    explicit FileListView(QQuickItem *parent = nullptr) : FileItemsControl(parent) {}
};

} // namespace Corvane::GUI::Controls

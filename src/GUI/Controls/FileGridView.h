#pragma once

#include "GUI/Controls/FileItemsControl.h"

namespace Corvane::GUI::Controls {

// The grid presentation of a pane's items: one tile per item with its picture and name.
class FileGridView : public FileItemsControl {
    Q_OBJECT
public:
    explicit FileGridView(QQuickItem *parent = nullptr) : FileItemsControl(parent) {}
};

} // namespace Corvane::GUI::Controls
